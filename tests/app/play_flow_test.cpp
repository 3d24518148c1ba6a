// The play flow through the real game scene. With `--play` it presses start
// when the main screen opens, presses restart on the fail screen after a
// loss, and after a win (while the screens after a win are not built)
// records the stage and starts the next one from the main screen. In a
// player's run it presses nothing and only stands in after a win.
#include <gtest/gtest.h>

#include <memory>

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

// The real game scene with a play flow in it; `pressButtons` as the run sets it.
class PlayFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Resources::setSharedRoot(std::filesystem::path(AA_SOURCE_DIR) / "assets");
    app::registerAllComponents();
    UserData::Bind(&store);
    scene = std::make_unique<engine::Scene>(7);
    app::WorldServices services;
    services.unattended = true;  // an interstitial after the loss closes itself
    app::installSystems(*scene, nullptr, services);
    std::string error;
    ASSERT_NE(app::loadGameScene(*scene, &error), nullptr) << error;
  }
  void TearDown() override {
    scene.reset();
    MatchHooks::Reset();
    UserData::Bind(nullptr);
  }

  PlayFlow& AddFlow(bool pressButtons) {
    auto* flow = scene->createNode("Play")->addComponent<PlayFlow>();
    flow->pressButtons = pressButtons;
    return *flow;
  }
  template <class Done>
  bool RunUntil(Done done, float limit) {
    for (float t = 0; t < limit && !done(); t += 1 / 60.0f) scene->step(1 / 60.0f);
    return done();
  }
  static bool Playing() { return Qrn_Game::instance && Qrn_Game::instance->gameState == GameState::Playing; }
  static void PressStart() {
    engine::Node* main = UIManager::GetUi(UIID::UI_Main);
    auto* screen = main ? main->getComponent<UI_Main>() : nullptr;
    engine::Node* start = screen ? screen->m_StartGame_Btn_Obj.get() : nullptr;
    auto* button = start ? start->getComponent<engine::Button>() : nullptr;
    ASSERT_NE(button, nullptr);
    button->click();
  }

  engine::SettingsStore store;
  std::unique_ptr<engine::Scene> scene;
};

TEST_F(PlayFlowTest, PlaysThroughTheMainAndFailScreensAndStandsInForTheWinScreens) {
  AddFlow(true);

  // Loading, then the main screen, whose start the flow presses.
  ASSERT_TRUE(RunUntil(Playing, 4));
  EXPECT_TRUE(IsOpen(UIID::UI_Play));
  EXPECT_FALSE(IsOpen(UIID::UI_Main));
  EXPECT_EQ(UserData::GetGameStage(), 1);

  // A loss opens the real fail screen; its restart is pressed once it shows.
  Qrn_Game::instance->OnGame_Fail();
  ASSERT_TRUE(RunUntil([] { return IsOpen(UIID::UI_Fail); }, 10));
  ASSERT_TRUE(RunUntil(Playing, 10));
  EXPECT_FALSE(IsOpen(UIID::UI_Fail));
  EXPECT_EQ(UserData::GetGameStage(), 1) << "a restart replays the stage";

  // A win: the stage is recorded and the next one starts from the main screen.
  Qrn_Game::instance->OnGame_Win();
  ASSERT_TRUE(RunUntil([] { return Qrn_Game::instance->gameState != GameState::Win; }, 10));
  ASSERT_TRUE(RunUntil(Playing, 4));
  EXPECT_GE(UserData::GetGameStage(), 2);
  EXPECT_FALSE(IsOpen(UIID::UI_Rank)) << "the placeholder ranking screen is passed over";
}

TEST_F(PlayFlowTest, InAPlayersRunAWonLevelLeadsBackToTheMainScreenAndNothingIsPressedForThem) {
  AddFlow(false);

  ASSERT_TRUE(RunUntil([] { return IsOpen(UIID::UI_Main); }, 4));
  EXPECT_FALSE(RunUntil(Playing, 2)) << "the player presses start, not the flow";
  PressStart();
  ASSERT_TRUE(RunUntil(Playing, 1));

  Qrn_Game::instance->OnGame_Win();
  ASSERT_TRUE(RunUntil([] { return IsOpen(UIID::UI_Main); }, 10)) << "a win never strands the player";
  EXPECT_FALSE(IsOpen(UIID::UI_Rank));
  EXPECT_GE(UserData::GetGameStage(), 2);
  EXPECT_FALSE(RunUntil(Playing, 2));

  PressStart();
  ASSERT_TRUE(RunUntil(Playing, 1));
  Qrn_Game::instance->OnGame_Fail();
  ASSERT_TRUE(RunUntil([] { return IsOpen(UIID::UI_Fail); }, 10));
  EXPECT_FALSE(RunUntil(Playing, 4)) << "the fail screen waits for the player";
  EXPECT_TRUE(IsOpen(UIID::UI_Fail));
}

}  // namespace
