// A headless run keeps the player's progress in the folder it is given; a
// window's first frame is already the game's first screen, whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "app/game_app.h"
#include "engine/core/log.h"
#include "engine/render/image.h"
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

// The first frame drawn is the loading screen with its pictures: not a frame of
// bare sky before it, nor one with stand-ins where the pictures go.
TEST(GameAppTest, TheWindowsFirstFrameIsTheWholeLoadingScreen) {
  engine::test::TempFolder temp;
  app::Options options;
  options.frames = 1;
  options.screenshot = (temp / "first.png").string();
  options.dataDir = (temp / "data").string();
  engine::LogCapture log;
  ASSERT_EQ(app::run(options), 0);
  std::optional<engine::Image> shot = engine::Image::loadPng(options.screenshot);
  ASSERT_TRUE(shot);
  const engine::Image& frame = *shot;
  ASSERT_EQ(frame.width, 540);
  const uint8_t* background = frame.pixel(20, 20);
  const uint8_t* smiley = frame.pixel(270, 320);  // the face's middle, a third of the way down
  EXPECT_LT(background[2], 120) << "the loading screen's dark blue, not the sky";
  EXPECT_GT(smiley[0], 180) << "the yellow face is drawn";
  EXPECT_LT(smiley[2], 140);
}

}  // namespace
