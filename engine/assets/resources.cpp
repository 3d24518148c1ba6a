/*
 * Finds and reads files under a root folder, and caches loaded resources by type and path. Raw
 * reads go from readBytes to locate, which tries the given extensions in turn. Typed loads go
 * through loadErased, which answers from the cache or else runs the loader registered for the type
 * and stores its result. Each such store is followed by trim, which drops the least recently used
 * idle entries of that type when it has a limit. The loader and limit tables are static, so all
 * instances share them.
 */
#include "engine/assets/resources.h"

#include <fstream>
#include <sstream>

#include "engine/core/file_bytes.h"
#include "engine/core/log.h"

namespace engine {

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

// Never destroyed: its cache holds templates whose objects' destructors reach
// other statics, and the order of destruction at exit is not ours to choose.
Resources& Resources::shared() {
  static Resources* instance = new Resources(std::filesystem::path(AA_SOURCE_DIR) / "assets");
  return *instance;
}

void Resources::setSharedRoot(std::filesystem::path root) { shared().setRoot(std::move(root)); }

void Resources::setRoot(std::filesystem::path root) {
  // The cache is keyed by path without the root, so entries from the old folder would otherwise
  // answer for files in the new one. Holders of a resource keep theirs through their own
  // shared_ptr.
  root_ = std::move(root);
  cache_.clear();
  contentFault_.clear();
}

std::map<std::type_index, size_t>& Resources::cacheLimits() {
  static std::map<std::type_index, size_t> limits;
  return limits;
}

std::map<std::type_index, Resources::ErasedLoader>& Resources::loaders() {
  // Built on the first call, so code running during static initialization can already add to it,
  // whatever the order of the source files.
  static std::map<std::type_index, ErasedLoader> table;
  return table;
}

bool Resources::isSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos || path.find(':') != std::string_view::npos)
    return false;
  size_t start = 0;
  // The bound includes path.size() so that a trailing slash is caught: for "fx/" the second round
  // starts at 3, finds an empty part and refuses the path. "fx/rain" passes, while "fx//rain" and
  // "../rain" do not.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part == ".." || part == "." || part.empty()) return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

std::optional<std::filesystem::path> Resources::locate(std::string_view path,
                                                       std::initializer_list<std::string_view> extensions) const {
  if (!isSafePath(path)) return std::nullopt;
  // Order decides when several files match: with ".json" before ".txt", the JSON file wins.
  for (std::string_view ext : extensions) {
    std::filesystem::path candidate = root_ / (std::string(path) + std::string(ext));
    // The error_code overload does not throw; a file system error simply counts as no match.
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::vector<uint8_t>> Resources::readBytes(std::string_view path,
                                                         std::initializer_list<std::string_view> extensions) const {
  // locate makes the same test, but its empty result could not tell a refused path from a missing
  // file in the log.
  if (!isSafePath(path)) {
    log::warn("resource path \"%.*s\" refused: it must be relative and stay inside the assets folder",
              static_cast<int>(path.size()), path.data());
    return std::nullopt;
  }
  auto file = locate(path, extensions);
  if (!file) {
    log::warn("resource \"%.*s\" not found under %s", static_cast<int>(path.size()), path.data(),
              root_.string().c_str());
    return std::nullopt;
  }
  auto bytes = readFileBytes(*file);
  if (!bytes) log::warn("resource \"%s\" cannot be read", file->string().c_str());
  return bytes;
}

std::optional<std::string> Resources::readText(std::string_view path) const {
  auto bytes = readBytes(path, {".json", ".txt", ""});
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::shared_ptr<const void> Resources::loadErased(std::type_index type, std::string_view path) {
  auto key = std::make_pair(type, std::string(path));
  if (auto it = cache_.find(key); it != cache_.end()) {
    // The counter serves as a clock for trim: a larger lastUse means a more recent request.
    it->second.lastUse = ++uses_;
    return it->second.resource;
  }
  auto loader = loaders().find(type);
  if (loader == loaders().end()) {
    log::error("no loader is registered for resources of type %s (asked for \"%.*s\")", type.name(),
               static_cast<int>(path.size()), path.data());
    return nullptr;
  }
  // A loader may call back in here for the resources it refers to. Meeting a key whose load is
  // still running means a cycle, which would otherwise recurse without end.
  if (loading_[key]) {
    log::error("resource \"%.*s\" refers to itself through its own references", static_cast<int>(path.size()),
               path.data());
    return nullptr;
  }
  loading_[key] = true;
  std::shared_ptr<const void> loaded = loader->second(*this, path);
  loading_.erase(key);
  // A null result is stored as well, so later requests get null from the cache without running the
  // loader again.
  cache_[key] = {loaded, ++uses_};
  // The local pointer still holds the new resource, so its use count is above one and trim cannot
  // drop it here.
  trim(type);
  return loaded;
}

size_t Resources::cachedCount(std::type_index type) const {
  size_t n = 0;
  // Failed loads, cached as null, are counted too.
  for (const auto& [key, value] : cache_) n += key.first == type;
  return n;
}

void Resources::trim(std::type_index type) {
  auto limit = cacheLimits().find(type);
  if (limit == cacheLimits().end()) return;
  // Only resources nobody holds are dropped: one in use would load a second copy.
  // A failed load stays: its log line is said once.
  auto unused = [](const Cached& c) { return c.resource && c.resource.use_count() == 1; };
  size_t idle = 0;
  for (const auto& [key, value] : cache_) idle += key.first == type && unused(value);
  // With a limit of 2 and idle entries last used at 4, 7 and 9, the one at 4 goes. While idle
  // exceeds the limit at least one entry qualifies, so the search finds one to erase.
  while (idle > limit->second) {
    auto oldest = cache_.end();
    for (auto it = cache_.begin(); it != cache_.end(); ++it)
      if (it->first.first == type && unused(it->second) &&
          (oldest == cache_.end() || it->second.lastUse < oldest->second.lastUse))
        oldest = it;
    cache_.erase(oldest);
    --idle;
  }
}

std::string Resources::pathOf(const void* resource) const {
  if (!resource) return {};
  // Searches by address through the whole cache; a resource that is not in it gives an empty path.
  for (const auto& [key, value] : cache_)
    if (value.resource.get() == resource) return key.second;
  return {};
}

}  // namespace engine
