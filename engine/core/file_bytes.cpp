#include "engine/core/file_bytes.h"

#include <fstream>

namespace engine {

std::optional<std::vector<uint8_t>> readFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
  // A file still growing (or a pipe) may hold more than it said: take the rest too.
  for (char c; in.get(c);) bytes.push_back(static_cast<uint8_t>(c));
  return bytes;
}

}  // namespace engine
