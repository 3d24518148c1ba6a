// Where the game keeps its files: progress, logs. An explicit folder (the
// app's --data-dir) wins; otherwise $XDG_DATA_HOME/answer-arena, and
// ~/.local/share/answer-arena when XDG_DATA_HOME is unset or not absolute.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class DataFolder {
 public:
  static constexpr const char* kAppFolderName = "answer-arena";

  // Pure: the folder from the given values (empty means unset). Falls back to
  // the current folder's "answer-arena" when neither XDG_DATA_HOME nor HOME
  // helps, so a result is always produced.
  static std::filesystem::path resolve(std::string_view overrideDir, std::string_view xdgDataHome,
                                       std::string_view home);
  // The same, reading XDG_DATA_HOME and HOME from the environment.
  static std::filesystem::path resolve(std::string_view overrideDir = {});

  // Creates the folder (and its parents) when missing and checks that files
  // can be made in it. On failure returns false and says why in `error`.
  static bool ensureWritable(const std::filesystem::path& folder, std::string* error);
};

}  // namespace engine
