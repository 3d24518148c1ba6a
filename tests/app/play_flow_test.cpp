// The play flow through the real game scene. With `--play` it presses start
// when the main screen opens, presses restart on the fail screen after a
// loss, and after a win presses on through the ranking, the pass award and
// the win screen's plain claim to the next stage. In a player's run it
// presses nothing.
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
#include "ui/ui_pass_award.h"
#include "ui/ui_rank.h"
#include "ui/ui_win.h"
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
  template <class Screen>
  static engine::Node* ButtonOf(UIID id, engine::Handle<engine::Node> Screen::*field) {
    engine::Node* obj = UIManager::GetUi(id);
    Screen* screen = obj ? obj->getComponent<Screen>() : nullptr;
    return screen ? (screen->*field).get() : nullptr;
  }
  template <class Screen>
  static bool Shown(UIID id, engine::Handle<engine::Node> Screen::*field) {
    engine::Node* button = ButtonOf(id, field);
    return button && button->activeInHierarchy();
  }
  template <class Screen>
  static void Press(UIID id, engine::Handle<engine::Node> Screen::*field) {
    ASSERT_TRUE(Shown(id, field));
    engine::Node* button = ButtonOf(id, field);
    button->getComponent<engine::Button>()->click();
  }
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

TEST_F(PlayFlowTest, PlaysThroughTheMainFailAndWinScreens) {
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

  // A win: through the ranking, the pass award and the plain claim, the
  // gold is paid and the next stage starts from the main screen.
  int32_t gold = UserData::GetGold();
  Qrn_Game::instance->OnGame_Win();
  ASSERT_TRUE(RunUntil([] { return IsOpen(UIID::UI_Rank); }, 10));
  ASSERT_TRUE(RunUntil(Playing, 12));
  EXPECT_EQ(UserData::GetGameStage(), 2);
  EXPECT_GT(UserData::GetGold(), gold);
  EXPECT_FALSE(IsOpen(UIID::UI_Rank) || IsOpen(UIID::UI_PassAward) || IsOpen(UIID::UI_Win));
}

TEST_F(PlayFlowTest, InAPlayersRunTheScreensAfterAWinWaitForThePlayerAndLeadBackToTheMainScreen) {
  AddFlow(false);

  ASSERT_TRUE(RunUntil([] { return IsOpen(UIID::UI_Main); }, 4));
  EXPECT_FALSE(RunUntil(Playing, 2)) << "the player presses start, not the flow";
  PressStart();
  ASSERT_TRUE(RunUntil(Playing, 1));

  Qrn_Game::instance->OnGame_Win();
  ASSERT_TRUE(RunUntil([] { return IsOpen(UIID::UI_Rank); }, 10));
  EXPECT_FALSE(RunUntil([] { return !IsOpen(UIID::UI_Rank); }, 4)) << "the ranking waits for the player";
  Press<UI_Rank>(UIID::UI_Rank, &UI_Rank::m_Close_Btn_Obj);
  ASSERT_TRUE(RunUntil([] { return Shown<UI_PassAward>(UIID::UI_PassAward, &UI_PassAward::m_Next_Btn_Obj); }, 2));
  Press<UI_PassAward>(UIID::UI_PassAward, &UI_PassAward::m_Next_Btn_Obj);
  // An interstitial may come first (it closes itself in this run).
  ASSERT_TRUE(RunUntil([] { return Shown<UI_Win>(UIID::UI_Win, &UI_Win::m_Draw_Btn_Obj); }, 15));
  EXPECT_FALSE(RunUntil([] { return !IsOpen(UIID::UI_Win); }, 2)) << "the win screen waits for the player";
  Press<UI_Win>(UIID::UI_Win, &UI_Win::m_Draw_Btn_Obj);
  ASSERT_TRUE(RunUntil([] { return IsOpen(UIID::UI_Main); }, 2)) << "a win never strands the player";
  EXPECT_EQ(UserData::GetGameStage(), 2);
  EXPECT_FALSE(RunUntil(Playing, 2));

  PressStart();
  ASSERT_TRUE(RunUntil(Playing, 1));
  Qrn_Game::instance->OnGame_Fail();
  ASSERT_TRUE(RunUntil([] { return IsOpen(UIID::UI_Fail); }, 10));
  EXPECT_FALSE(RunUntil(Playing, 4)) << "the fail screen waits for the player";
  EXPECT_TRUE(IsOpen(UIID::UI_Fail));
}

TEST_F(PlayFlowTest, AStageThatCannotBeBuiltStopsThePressesAndKeepsTheStoredStage) {
  // Stage 1's level list has lost its records (a misspelt member, say).
  int32_t list = UI_Config::GetLevelMode(1);
  UI_Config::levelConfigDic[list].levels.clear();
  int32_t recent = UserData::GetRecentLevel(list);
  engine::LogCapture log;
  AddFlow(true);
  EXPECT_FALSE(RunUntil(Playing, 3));
  EXPECT_EQ(UserData::GetGameStage(), 1) << "no stage number is burnt";
  EXPECT_EQ(UserData::GetRecentLevel(list), recent);
  EXPECT_TRUE(log.contains("stage 1 cannot be built"));
}

}  // namespace
