// Resources by path without extension under the assets folder
// ("Config/TrapConfig" is assets/Config/TrapConfig.json). Typed resources
// (templates, pictures, clips) are made by loaders that their modules
// register, and cached by path; a failed load is cached too, so a missing file
// is reported once. A type may bound its cache: past the bound, the least
// recently loaded entries that nothing else holds any more are dropped.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Resources {
 public:
  explicit Resources(std::filesystem::path root);

  // The process-wide instance the game loads through; the app sets its root.
  static Resources& shared();
  static void setSharedRoot(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }
  void setRoot(std::filesystem::path root);

  // A resource path is relative, uses "/" and never leaves the assets folder.
  static bool isSafePath(std::string_view path);
  // The file for `path` with the first of `extensions` that exists ("" means
  // the path as given), or nothing.
  std::optional<std::filesystem::path> locate(std::string_view path,
                                              std::initializer_list<std::string_view> extensions) const;
  // Text resources: .json, then .txt, then the bare path. Logs a missing file.
  std::optional<std::string> readText(std::string_view path) const;
  std::optional<std::vector<uint8_t>> readBytes(std::string_view path,
                                                std::initializer_list<std::string_view> extensions) const;

  template <class T>
  using Loader = std::function<std::shared_ptr<T>(Resources&, std::string_view path)>;

  template <class T>
  static void registerLoader(Loader<T> loader) {
    loaders()[std::type_index(typeid(T))] = [loader = std::move(loader)](Resources& r, std::string_view p) {
      return std::static_pointer_cast<void>(loader(r, p));
    };
  }

  // Keeps at most `entries` resources of type T that are not in use elsewhere,
  // besides the one loaded last (those in use always stay cached, however many).
  template <class T>
  static void limitCache(size_t entries) {
    cacheLimits()[std::type_index(typeid(T))] = entries;
  }

  // The cached resource, loaded on first use; nullptr when it cannot be loaded.
  template <class T>
  std::shared_ptr<const T> load(std::string_view path) {
    return std::static_pointer_cast<const T>(loadErased(std::type_index(typeid(T)), path));
  }
  // The path a cached resource was loaded from ("" when unknown).
  std::string pathOf(const void* resource) const;
  // Drops every cached resource (the next load reads the files again).
  void clearCache() { cache_.clear(); }
  // Resources of that type in the cache.
  template <class T>
  size_t cachedCount() const {
    return cachedCount(std::type_index(typeid(T)));
  }

  // Content that exists but cannot be used (a broken object template) is a
  // fault the game cannot play on: loaders report it here, and the app stops
  // on the first one. Empty while all is well; a new root starts clean.
  void reportContentFault(const std::string& message) {
    if (contentFault_.empty()) contentFault_ = message;
  }
  const std::string& contentFault() const { return contentFault_; }

 private:
  using ErasedLoader = std::function<std::shared_ptr<void>(Resources&, std::string_view)>;
  struct Cached {
    std::shared_ptr<const void> resource;
    uint64_t lastUse = 0;
  };
  static std::map<std::type_index, ErasedLoader>& loaders();
  static std::map<std::type_index, size_t>& cacheLimits();
  std::shared_ptr<const void> loadErased(std::type_index type, std::string_view path);
  size_t cachedCount(std::type_index type) const;
  void trim(std::type_index type);

  std::filesystem::path root_;
  std::map<std::pair<std::type_index, std::string>, Cached> cache_;
  uint64_t uses_ = 0;
  std::map<std::pair<std::type_index, std::string>, bool> loading_;  // guards against template cycles
  std::string contentFault_;
};

}  // namespace engine
