// Data-folder resolution and creation.
#include "engine/store/data_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

// The first usable value wins. The override is taken as it is, while the other choices get the app
// folder name appended: a home of /home/u gives /home/u/.local/share/answer-arena.
fs::path DataFolder::resolve(std::string_view overrideDir, std::string_view xdgDataHome,
                             std::string_view home) {
  if (!overrideDir.empty()) return fs::path(overrideDir);
  // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
  if (!xdgDataHome.empty() && xdgDataHome.front() == '/') {
    return fs::path(xdgDataHome) / kAppFolderName;
  }
  if (!home.empty()) return fs::path(home) / ".local" / "share" / kAppFolderName;
  return fs::path(kAppFolderName);
}

fs::path DataFolder::resolve(std::string_view overrideDir) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // getenv returns null for an unset variable, and a string_view must not be built from null, so
  // unset becomes empty.
  return resolve(overrideDir, xdg ? xdg : "", home ? home : "");
}

bool DataFolder::ensureWritable(const fs::path& folder, std::string* error) {
  std::error_code ec;
  if (!fs::exists(folder, ec)) {
    fs::create_directories(folder, ec);
    if (ec) {
      if (error) *error = "cannot create folder: " + ec.message();
      return false;
    }
  }
  // Catches a plain file already standing at the path, which the existence test above lets
  // through.
  if (!fs::is_directory(folder, ec)) {
    if (error) *error = "not a folder";
    return false;
  }
  // Making a file in a folder needs both write and search permission on it.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    if (error) *error = std::string("cannot write: ") + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace engine
