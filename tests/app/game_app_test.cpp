// A headless run: it keeps the player's progress in the folder it is given.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/game_app.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "tests/engine/store/temp_folder.h"

namespace {

TEST(GameAppTest, AHeadlessRunOpensTheStoreInTheDataFolder) {
  engine::test::TempFolder temp;  // a folder of its own: checkouts may run their tests at once
  auto folder = temp / "data";
  app::Options options;
  options.headless = true;
  options.frames = 3;
  options.dataDir = folder.string();
  engine::LogCapture log;
  EXPECT_EQ(app::run(options), 0);
  EXPECT_TRUE(std::filesystem::exists(folder / engine::SettingsStore::kFileName));
}

}  // namespace
