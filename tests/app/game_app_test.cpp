// A headless run: it keeps the player's progress in the folder it is given.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/game_app.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"

namespace {

TEST(GameAppTest, AHeadlessRunOpensTheStoreInTheDataFolder) {
  auto folder = std::filesystem::temp_directory_path() / "aa_app_data_dir";
  std::filesystem::remove_all(folder);
  app::Options options;
  options.headless = true;
  options.frames = 3;
  options.dataDir = folder.string();
  engine::LogCapture log;
  EXPECT_EQ(app::run(options), 0);
  EXPECT_TRUE(std::filesystem::exists(folder / engine::SettingsStore::kFileName));
  std::filesystem::remove_all(folder);
}

}  // namespace
