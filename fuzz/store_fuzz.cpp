// The settings store opened on a file of arbitrary bytes: it must read what it
// can or move the file aside and start fresh, then take a write.
//
// Each input is one open of a real file (the store renames and checks files
// itself), so the cost is kept down around it: the file sits on a RAM disk
// where there is one, SQLite is set up once for a single thread, and only the
// files the last input left are removed. The VFS stays the default one: the
// lock-free "unix-none" would be cheaper, but it has no shared memory, so the
// store would run without its write-ahead log, a path the game never takes.
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <cstdlib>
#include <fstream>

#include "engine/store/settings_store.h"
#include "fuzz/fuzz_support.h"

namespace fs = std::filesystem;

namespace {

const fs::path& folder() {
  static const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  static const fs::path path = base / ("aa_store_fuzz_" + std::to_string(::getpid()));
  return path;
}

void removeWithCompanions(const fs::path& file) {
  std::error_code ec;
  fs::remove(file, ec);
  for (const char* companion : engine::SettingsStore::kCompanions) fs::remove(file.string() + companion, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silenceLog();
  sqlite3_config(SQLITE_CONFIG_SINGLETHREAD);
  sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  sqlite3_initialize();
  std::error_code ec;
  fs::remove_all(folder(), ec);
  fs::create_directories(folder(), ec);
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(folder(), ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path file = folder() / engine::SettingsStore::kFileName;
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::SettingsStore store;
  store.openFolder(folder());
  (void)store.getInt("GameStage", 1);
  (void)store.getString("today");
  store.setInt("GameStage", 7);
  const fs::path aside = store.movedAsideTo();
  store.close();
  removeWithCompanions(file);
  if (!aside.empty()) removeWithCompanions(aside);
  return 0;
}
