// The match controller: building the stage's mode (kept for the same mode,
// replaced for another), the state guards around win and fail, the restart,
// and the reports through MatchHooks.
#include <gtest/gtest.h>

#include <vector>

#include "data/static_data.h"
#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/assets/component_registry.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "match/match_hooks.h"
#include "match/qrn_game.h"
#include "match/qrn_game_tra.h"
#include "match/qrn_mode.h"
#include "match/stage_cache.h"
#include "match_fixture.h"

namespace {

// Drives Qrn_Game through whole matches and checks what reaches the mode, the stage cache and the
// outside hooks. Init builds a mode object from a fixture template, and the mode on it counts its
// callbacks in a file-level struct. The hooks append each report to a list of strings, so the
// order of reports can be compared too. SetUp replaces the level table with four short stages, and
// a test picks its stage through UserData or by winning its way forward. Init has to come before
// OnStartGame, and a win or fail counts only in a started match.
struct ModeCalls {
  int init = 0, start = 0, win = 0, fail = 0, destroyed = 0;
};
// The mode is built from a template inside Init, so no test holds one beforehand. Counts at file
// level can be read without it and outlast a destroyed mode.
ModeCalls calls;

class Test_Mode : public Qrn_Mode {
 public:
  void Init() override { ++calls.init; }
  void OnGame_Start() override { ++calls.start; }
  void OnGame_Win() override { ++calls.win; }
  void OnGame_Fail() override { ++calls.fail; }
  // Removes its own node. The removal waits for the end of the frame, so the old mode is still in
  // the scene while Init puts its successor in place.
  void OnDestroyMode() override {
    ++calls.destroyed;
    scene().destroy(&node());
  }
};

LevelData Level(int32_t level, int32_t mode) {
  LevelData d;
  d.level = level;
  d.mode = mode;
  return d;
}

class QrnGameTest : public match_test::MatchFixture {
 protected:
  void SetUp() override {
    engine::ComponentRegistry::global().add<Test_Mode>("Test_Mode");
    calls = {};
    MatchHooks::Reset();
    MatchHooks& h = MatchHooks::Get();
    h.levelStart = [this](int32_t stage) { reports.push_back("start " + std::to_string(stage)); };
    h.levelFail = [this](int32_t stage) { reports.push_back("fail " + std::to_string(stage)); };
    h.showInterstitial = [this](float v) { reports.push_back("ad " + std::to_string(static_cast<int>(v))); };
    UserData::Bind(&store);
    config = scene.createNode("Config")->addComponent<UI_Config>();
    ASSERT_TRUE(config->IsLoadedDone()) << UI_Config::BootError();
    // Stages 1 and 2 play mode 1, stage 3 mode 2, stage 4 mode 3 (no template).
    UI_Config::levelConfigDic[4].levels = {Level(1, 1), Level(2, 1), Level(3, 2), Level(4, 3)};
    // Switched only after UI_Config has loaded from the shipped assets. From here on, mode
    // templates are looked up among the fixtures.
    engine::Resources::setSharedRoot(match_test::FixturesRoot());

    engine::Node* root = scene.createNode("Game");
    tra = root->addComponent<Qrn_GameTra>();
    tra->m_Mode_Tra = scene.createNode("ModeTra", root);
    tra->m_Mode_Tra->setPosition({5, 0, 5});  // the mode object still lands on the origin
    game = root->addComponent<Qrn_Game>();
  }
  // The resource root, the hooks and the bound store are shared by the whole process. The hook
  // lambdas capture this fixture and the store is its member, so both must be let go before it is
  // destroyed.
  void TearDown() override {
    engine::Resources::setSharedRoot(match_test::AssetsRoot());
    MatchHooks::Reset();
    UserData::Bind(nullptr);
  }
  // Plays the stage to a win and stores it, as the win screen does.
  void WinStage() {
    game->OnStartGame();
    game->OnGame_Win();
    config->stageCache->OnGame_Win();
  }

  engine::SettingsStore store;
  UI_Config* config = nullptr;
  Qrn_GameTra* tra = nullptr;
  Qrn_Game* game = nullptr;
  std::vector<std::string> reports;
};

TEST_F(QrnGameTest, TheModeObjectStaysForTheSameModeAndIsReplacedForAnother) {
  EXPECT_EQ(Qrn_Game::instance, game);
  game->Init();
  engine::Node* mode1 = game->modeObj.get();
  ASSERT_NE(mode1, nullptr);
  EXPECT_EQ(mode1->name(), "Mode_1");
  EXPECT_EQ(mode1->parent(), tra->m_Mode_Tra.get());
  EXPECT_EQ(mode1->position(), engine::Vec3::zero());
  EXPECT_EQ(calls.init, 1);
  game->Init();  // the main screen opened again before the start: no second build
  EXPECT_EQ(calls.init, 1);

  WinStage();
  EXPECT_EQ(reports.front(), "start 1");
  // The finished match lets Init run the mode again, so init rises to 2. The node stays the same
  // because stages 1 and 2 both use mode 1.
  game->Init();  // stage 2, mode 1 again
  EXPECT_EQ(game->modeObj.get(), mode1);
  EXPECT_EQ(calls.init, 2);
  EXPECT_EQ(calls.destroyed, 0);

  WinStage();
  game->Init();  // stage 3, mode 2
  EXPECT_EQ(calls.destroyed, 1);
  // Taken while the old node is only marked for removal. After the Step the handle turns empty,
  // which the raw pointer could not show.
  engine::Handle<engine::Node> oldMode(mode1);
  ASSERT_NE(game->modeObj.get(), nullptr);
  EXPECT_EQ(game->modeObj->name(), "Mode_2");
  EXPECT_EQ(calls.init, 3);
  Step();
  EXPECT_FALSE(oldMode);
  EXPECT_EQ(tra->m_Mode_Tra->childCount(), 1u);
  EXPECT_EQ(config->stageCache->stageid, 3);
}

TEST_F(QrnGameTest, WinAndFailActOnlyWhereTheyMakeSense) {
  struct Case {
    const char* name;
    std::vector<char> steps;  // S start, W win, P player reaches the finish (sets Win), F fail
    GameState state;
    int wins, fails;
  };
  const Case cases[] = {
      {"a fail while playing", {'S', 'F'}, GameState::Fail, 0, 1},
      {"a second fail", {'S', 'F', 'F'}, GameState::Fail, 0, 1},
      {"the opponent arrives after the player finished", {'S', 'P', 'F'}, GameState::Win, 0, 0},
      {"the final ball after the player finished", {'S', 'P', 'W'}, GameState::Win, 1, 0},
      {"a win after the fail", {'S', 'F', 'W'}, GameState::Fail, 0, 1},
      {"a second win", {'S', 'W', 'W'}, GameState::Win, 1, 0},
      {"a fail before the start", {'F'}, GameState::Start, 0, 0},
      {"a new match after a fail", {'S', 'F', 'S', 'W'}, GameState::Win, 1, 1},
  };
  game->Init();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls.win = calls.fail = 0;
    // The cases share one mode object and one controller, so the state and the two counts are put
    // back by hand before each.
    game->gameState = GameState::Start;
    for (char s : c.steps) {
      if (s == 'S') game->OnStartGame();
      if (s == 'W') game->OnGame_Win();
      // Changes the state without a call to the mode, which is why S, P, F ends with no wins
      // counted. A later W still reaches the mode once, while the second W of S, W, W does not,
      // although the state is Win before both.
      if (s == 'P') game->gameState = GameState::Win;
      if (s == 'F') game->OnGame_Fail();
    }
    EXPECT_EQ(game->gameState, c.state);
    EXPECT_EQ(calls.win, c.wins);
    EXPECT_EQ(calls.fail, c.fails);
  }
}

TEST_F(QrnGameTest, AFailIsReportedWithItsStageAndFeedsTheInterstitial) {
  UserData::SetGameStage(2);
  game->Init();
  game->OnStartGame();
  game->OnGame_Fail();
  // Comparing the whole list also fixes the order: the fail is reported before the interstitial is
  // asked for. The value is cut to a whole number by the lambda in SetUp.
  EXPECT_EQ(reports, (std::vector<std::string>{"start 2", "fail 2", "ad 100"}));
}

TEST_F(QrnGameTest, RestartResetsTheStageValuesAndInitialisesTheSameMode) {
  game->Init();
  engine::Node* mode = game->modeObj.get();
  game->OnStartGame();
  // Moves both values off their defaults so that the reset shows: the restart must bring 3 back to
  // 1 and 5 back to 0.
  config->stageCache->SetAwardAndSpeedVar(3, 5);
  game->OnGame_Fail();
  game->OnGame_Restart();
  EXPECT_EQ(game->modeObj.get(), mode);
  EXPECT_EQ(calls.init, 2);
  EXPECT_EQ(config->stageCache->awardVar, 1);
  EXPECT_EQ(config->stageCache->speedVar, 0);
  EXPECT_EQ(config->stageCache->levelid, 1);
  game->Init();  // the main screen opens after the restart: no second build
  EXPECT_EQ(calls.init, 2);
}

TEST_F(QrnGameTest, AMissingModeTemplateIsLoggedAndTheMatchStillRuns) {
  UserData::SetRecentLevel(4, 4);  // mode 3: no template among the fixtures
  engine::LogCapture log;
  game->Init();
  EXPECT_EQ(game->modeObj.get(), nullptr);
  EXPECT_TRUE(log.contains("Prefabs/Mode/Mode_3"));
  // There is no mode object to call here, so starting and failing must cope with a null modeObj
  // and still change the state.
  game->OnStartGame();
  game->OnGame_Fail();
  EXPECT_EQ(game->gameState, GameState::Fail);
}

TEST_F(QrnGameTest, UnconnectedSystemsAreNamedInTheLog) {
  // Drops the handlers from SetUp, so each report meets an unset hook and has to leave its name in
  // the log.
  MatchHooks::Reset();
  engine::LogCapture log;
  game->Init();
  game->OnStartGame();
  game->OnGame_Fail();
  MatchHooks::ShowWin();
  EXPECT_TRUE(log.contains("StatisticData.OnStatistic_LevelStart is not connected"));
  EXPECT_TRUE(log.contains("GameAdvert.IsShowInterstitial is not connected"));
  EXPECT_TRUE(log.contains("UIManager.ShowWin is not connected"));
}

}  // namespace
