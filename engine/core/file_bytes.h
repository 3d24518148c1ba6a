// A whole file read into memory in one piece at its size, with no slack from
// growing a buffer as it is read (fonts are megabytes each).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

// Nothing when the file cannot be opened or read to its end.
std::optional<std::vector<uint8_t>> readFileBytes(const std::filesystem::path& path);

}  // namespace engine
