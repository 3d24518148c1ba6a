// The settings store opened on a file of arbitrary bytes: it must read what it
// can or move the file aside and start fresh, then take a write.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/store/settings_store.h"
#include "fuzz/fuzz_support.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  silenceLog();
  // In memory where the system has a RAM disk: SQLite syncs every commit.
  static const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  static const fs::path folder = base / ("aa_store_fuzz_" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(folder, ec);  // the file and whatever was moved aside last time
  fs::create_directories(folder, ec);
  {
    std::ofstream out(folder / engine::SettingsStore::kFileName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::SettingsStore store;
  store.openFolder(folder);
  (void)store.getInt("GameStage", 1);
  (void)store.getString("today");
  store.setInt("GameStage", 7);
  store.setString("today", "2026-12-25");
  store.close();
  return 0;
}
