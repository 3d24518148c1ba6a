// The play flow through the real game scene. With `--play` it presses start
// when the main screen opens, presses restart on the fail screen after a
// loss, and after a win (while the screens after a win are not built)
// records the stage and starts the next one from the main screen. In a
// player's run it presses nothing and only stands in after a win.
#include <gtest/gtest.h>

#include "app/game_world.h"
#include "app/play_flow.h"
#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/store/settings_store.h"
#include "match/match_hooks.h"
#include "match/qrn_game.h"
#include "engine/ui/button.h"
#include "ui/ui_main.h"
#include "ui/ui_manager.h"

namespace {

using UIID = UI_Config::UIID;

bool IsOpen(UIID id) {
  engine::Node* obj = UIManager::instance ? UIManager::GetUi(id) : nullptr;
  return obj && obj->activeInHierarchy();
}

TEST(PlayFlowTest, PlaysThroughTheMainAndFailScreensAndStandsInForTheWinScreens) {
  engine::Resources::setSharedRoot(std::filesystem::path(AA_SOURCE_DIR) / "assets");
  app::registerAllComponents();
  engine::SettingsStore store;
  UserData::Bind(&store);
  {
    engine::Scene scene(7);
    app::WorldServices services;
    services.unattended = true;  // an interstitial after the loss closes itself
    app::installSystems(scene, nullptr, services);
    std::string error;
    ASSERT_NE(app::loadGameScene(scene, &error), nullptr) << error;
    scene.createNode("Play")->addComponent<PlayFlow>();
    auto runUntil = [&scene](auto done, float limit) {
      for (float t = 0; t < limit && !done(); t += 1 / 60.0f) scene.step(1 / 60.0f);
      return done();
    };
    auto playing = [] { return Qrn_Game::instance && Qrn_Game::instance->gameState == GameState::Playing; };

    // Loading, then the main screen, whose start the flow presses.
    ASSERT_TRUE(runUntil(playing, 4));
    EXPECT_TRUE(IsOpen(UIID::UI_Play));
    EXPECT_FALSE(IsOpen(UIID::UI_Main));
    EXPECT_EQ(UserData::GetGameStage(), 1);

    // A loss opens the real fail screen; its restart is pressed once it shows.
    Qrn_Game::instance->OnGame_Fail();
    ASSERT_TRUE(runUntil([] { return IsOpen(UIID::UI_Fail); }, 10));
    ASSERT_TRUE(runUntil(playing, 10));
    EXPECT_FALSE(IsOpen(UIID::UI_Fail));
    EXPECT_EQ(UserData::GetGameStage(), 1) << "a restart replays the stage";

    // A win: the stage is recorded and the next one starts from the main screen.
    Qrn_Game::instance->OnGame_Win();
    ASSERT_TRUE(runUntil([] { return Qrn_Game::instance->gameState != GameState::Win; }, 10));
    ASSERT_TRUE(runUntil(playing, 4));
    // Stage 2, or a later one while its mode has no template in this build.
    EXPECT_GE(UserData::GetGameStage(), 2);
    EXPECT_FALSE(IsOpen(UIID::UI_Rank)) << "the placeholder ranking screen is passed over";
  }
  MatchHooks::Reset();
  UserData::Bind(nullptr);
}

TEST(PlayFlowTest, InAPlayersRunAWonLevelLeadsBackToTheMainScreenAndNothingIsPressedForThem) {
  engine::Resources::setSharedRoot(std::filesystem::path(AA_SOURCE_DIR) / "assets");
  app::registerAllComponents();
  engine::SettingsStore store;
  UserData::Bind(&store);
  {
    engine::Scene scene(7);
    app::WorldServices services;
    services.unattended = true;
    app::installSystems(scene, nullptr, services);
    std::string error;
    ASSERT_NE(app::loadGameScene(scene, &error), nullptr) << error;
    scene.createNode("Play")->addComponent<PlayFlow>()->pressButtons = false;
    auto runUntil = [&scene](auto done, float limit) {
      for (float t = 0; t < limit && !done(); t += 1 / 60.0f) scene.step(1 / 60.0f);
      return done();
    };
    auto playing = [] { return Qrn_Game::instance && Qrn_Game::instance->gameState == GameState::Playing; };
    auto pressStart = [] {
      engine::Node* main = UIManager::GetUi(UIID::UI_Main);
      auto* screen = main ? main->getComponent<UI_Main>() : nullptr;
      engine::Node* start = screen ? screen->m_StartGame_Btn_Obj.get() : nullptr;
      auto* button = start ? start->getComponent<engine::Button>() : nullptr;
      ASSERT_NE(button, nullptr);
      button->click();
    };

    ASSERT_TRUE(runUntil([] { return IsOpen(UIID::UI_Main); }, 4));
    EXPECT_FALSE(runUntil(playing, 2)) << "the player presses start, not the flow";
    pressStart();
    ASSERT_TRUE(runUntil(playing, 1));

    Qrn_Game::instance->OnGame_Win();
    ASSERT_TRUE(runUntil([] { return IsOpen(UIID::UI_Main); }, 10)) << "a win never strands the player";
    EXPECT_FALSE(IsOpen(UIID::UI_Rank));
    EXPECT_GE(UserData::GetGameStage(), 2);
    EXPECT_FALSE(runUntil(playing, 2));

    pressStart();
    ASSERT_TRUE(runUntil(playing, 1));
    Qrn_Game::instance->OnGame_Fail();
    ASSERT_TRUE(runUntil([] { return IsOpen(UIID::UI_Fail); }, 10));
    EXPECT_FALSE(runUntil(playing, 4)) << "the fail screen waits for the player";
    EXPECT_TRUE(IsOpen(UIID::UI_Fail));
  }
  MatchHooks::Reset();
  UserData::Bind(nullptr);
}

}  // namespace
