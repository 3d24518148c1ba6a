// The screens between levels on the shipped screen root, over a match
// controller whose mode (a test mode from tests/fixtures/ui_screens) only
// counts what it is asked: the main screen's build and start, the in-play
// overlay, the top bar's gold, and the fail screen's restart and skip with
// the simulated ads SDK.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/ads_components.h"
#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/anim/anim_registry.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/render/render_components.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "match/match_components.h"
#include "match/match_hooks.h"
#include "match/qrn_game.h"
#include "match/qrn_game_tra.h"
#include "match/qrn_mode.h"
#include "match/stage_cache.h"
#include "tests/ads/ads_test_scene.h"
#include "ui/ui_components_game.h"
#include "ui/ui_fail.h"
#include "ui/ui_main.h"
#include "ui/ui_manager.h"
#include "ui/ui_match_hooks.h"
#include "ui/ui_play.h"
#include "ui/ui_prompt.h"
#include "ui/ui_top.h"

namespace {

using UIID = UI_Config::UIID;

struct ModeCalls {
  int init = 0, start = 0;
};
ModeCalls calls;

// A mode that builds nothing: it counts its builds and starts, and a lost
// match goes straight to the end screen.
class Screens_TestMode : public Qrn_Mode {
 public:
  void Init() override { ++calls.init; }
  void OnGame_Start() override { ++calls.start; }
  void OnGame_Win() override { MatchHooks::ShowWin(); }
  void OnGame_Fail() override { MatchHooks::ShowFail(); }
  void OnDestroyMode() override { scene().destroy(&node()); }
};

LevelData Level(int32_t level, int32_t mode) {
  LevelData d;
  d.level = level;
  d.mode = mode;
  return d;
}

std::filesystem::path Assets() { return std::filesystem::path(AA_SOURCE_DIR) / "assets"; }

class GameScreensTest : public ::testing::Test {
 protected:
  virtual std::vector<std::string> AdOverrides() const { return {}; }

  void SetUp() override {
    engine::registerRenderComponents();
    engine::registerAnimModule();
    RegisterUiComponents_Game();
    RegisterAdsComponents();  // the main screen carries the house-ad banner
    RegisterMatchComponents();
    engine::ComponentRegistry::global().add<Screens_TestMode>("Screens_TestMode");
    calls = {};
    MatchHooks::Reset();
    ConnectUiMatchHooks();

    world = std::make_unique<AdsTestScene>(AdsTestScene::Defaults(AdOverrides()));
    world->scene.addSystem<engine::TweenSystem>();
    advert = &world->Start();
    config = UI_Config::instance;
    // Stages 1 and 2 play mode 1 (which has an overlay), stage 3 mode 2 (which has none).
    UI_Config::levelConfigDic[4].levels = {Level(1, 1), Level(2, 1), Level(3, 2)};

    auto source = engine::loadTemplate("Prefabs/UI/UIRoot");
    ASSERT_NE(source, nullptr);
    root = engine::instantiate(world->scene, source.get());
    // The modes and their overlays come from the fixtures from here on.
    engine::Resources::setSharedRoot(std::filesystem::path(AA_SOURCE_DIR) / "tests/fixtures/ui_screens");
    engine::Node* match = world->scene.createNode("Match");
    match->addComponent<Qrn_GameTra>()->m_Mode_Tra = world->scene.createNode("Mode", match);
    game = match->addComponent<Qrn_Game>();

    // The loading screen fills and opens the main screen, which builds stage 1.
    ASSERT_TRUE(world->RunUntil([this] { return IsOpen(UIID::UI_Main); }, 4));
  }
  void TearDown() override {
    engine::Resources::setSharedRoot(Assets());
    engine::Resources::shared().clearCache();
    MatchHooks::Reset();
  }

  engine::Node* Ui(UIID id) const { return UIManager::GetUi(id); }
  bool IsOpen(UIID id) const { return UIManager::instance && Ui(id)->activeInHierarchy(); }
  template <class Screen>
  Screen* Get(UIID id) const {
    return Ui(id)->getComponent<Screen>();
  }
  static bool Shown(const engine::Handle<engine::Node>& obj) { return obj && obj->activeInHierarchy(); }
  static void Press(const engine::Handle<engine::Node>& obj) {
    ASSERT_TRUE(Shown(obj)) << "the button is not showing";
    obj->getComponent<engine::Button>()->click();
  }
  void Run(float seconds) { world->Run(seconds); }
  StageCache& Cache() const { return *config->stageCache; }
  size_t Overlays() const {
    size_t n = 0;
    for (const auto& child : Get<UI_Play>(UIID::UI_Play)->m_UI_Tra->children()) n += !child->isMarkedForDestruction();
    return n;
  }

  // Plays stage 1 to a loss: the fail screen opens.
  void Lose() {
    Press(Get<UI_Main>(UIID::UI_Main)->m_StartGame_Btn_Obj);
    game->OnGame_Fail();
    ASSERT_TRUE(IsOpen(UIID::UI_Fail));
  }

  std::unique_ptr<AdsTestScene> world;
  GameAdvert* advert = nullptr;
  UI_Config* config = nullptr;
  engine::Node* root = nullptr;
  Qrn_Game* game = nullptr;
};

TEST_F(GameScreensTest, TheMainScreenBuildsTheStageOnceAndStartHandsOverToThePlayOverlay) {
  auto* main = Get<UI_Main>(UIID::UI_Main);
  EXPECT_FALSE(IsOpen(UIID::UI_Loading));
  EXPECT_TRUE(IsOpen(UIID::UI_Top)) << "the main screen shows the gold";
  EXPECT_EQ(calls.init, 1);
  EXPECT_EQ(main->m_Level_Text->text, "Level 1");
  EXPECT_EQ(game->gameState, GameState::Start);
  // Opening it again before play builds nothing new.
  UIManager::OpenUI(UIID::UI_Main, UIID::UI_None);
  EXPECT_EQ(calls.init, 1);

  Press(main->m_StartGame_Btn_Obj);
  EXPECT_EQ(game->gameState, GameState::Playing);
  EXPECT_EQ(calls.start, 1);
  EXPECT_FALSE(IsOpen(UIID::UI_Main));
  EXPECT_TRUE(IsOpen(UIID::UI_Play));
  EXPECT_TRUE(IsOpen(UIID::UI_Top)) << "a companion stays open when its panel closes";
  EXPECT_EQ(UIManager::instance->curUIID, UIID::UI_Play);

  // Mode 1's overlay sits at the origin of the overlay container, once.
  auto* play = Get<UI_Play>(UIID::UI_Play);
  ASSERT_TRUE(play->modeUIObj);
  EXPECT_EQ(play->modeUIObj->parent(), play->m_UI_Tra.get());
  EXPECT_EQ(play->modeUIObj->localPosition(), engine::Vec3::zero());
  UIManager::OpenUI(UIID::UI_Play, UIID::UI_None);
  EXPECT_EQ(Overlays(), 1u);
  Run(0.05f);
  EXPECT_EQ(play->m_UI_Tra->childCount(), 1u);
}

TEST_F(GameScreensTest, TheShopButtonIsNoDeadEndWhileTheShopIsNotBuilt) {
  Press(Get<UI_Main>(UIID::UI_Main)->m_Shop_Btn_Obj);
  ASSERT_TRUE(IsOpen(UIID::UI_Shop));
  Ui(UIID::UI_Shop)->getComponent<engine::Button>()->click();  // a tap anywhere on it
  EXPECT_FALSE(IsOpen(UIID::UI_Shop));
  EXPECT_TRUE(IsOpen(UIID::UI_Main));
  EXPECT_EQ(calls.init, 1) << "going back builds no second level";
}

TEST_F(GameScreensTest, AModeWithoutAnOverlayTemplatePlaysWithAnEmptyOverlay) {
  Cache().OnGame_Win();
  Cache().OnGame_Win();  // stage 3: mode 2
  game->OnStartGame();   // the level built for stage 1 is left behind
  UIManager::OpenUI(UIID::UI_Main, UIID::UI_None);
  ASSERT_EQ(Cache().modeid, 2);
  Press(Get<UI_Main>(UIID::UI_Main)->m_StartGame_Btn_Obj);
  EXPECT_TRUE(IsOpen(UIID::UI_Play));
  EXPECT_FALSE(Get<UI_Play>(UIID::UI_Play)->modeUIObj);
  EXPECT_EQ(Overlays(), 0u);
}

TEST_F(GameScreensTest, TheTopBarShowsTheGoldWithUnitLettersAndGuardsEveryDebit) {
  auto* top = Get<UI_Top>(UIID::UI_Top);
  ASSERT_EQ(UI_Top::instance, top);
  UserData::SetGold(12345);
  UIManager::OpenUI(UIID::UI_Top, UIID::UI_None);
  EXPECT_EQ(top->m_GoldNum_Text->text, "12.34K");

  EXPECT_TRUE(top->OnSubGold(12345)) << "exactly enough";
  EXPECT_EQ(UserData::GetGold(), 0);
  EXPECT_EQ(top->m_GoldNum_Text->text, "0");
  EXPECT_FALSE(IsOpen(UIID::UI_Prompt));

  top->OnAddGold(999);
  EXPECT_EQ(top->m_GoldNum_Text->text, "999");
  EXPECT_FALSE(top->OnSubGold(1000));
  EXPECT_EQ(UserData::GetGold(), 999) << "a short purchase takes nothing";
  EXPECT_EQ(top->m_GoldNum_Text->text, "999");
  ASSERT_TRUE(IsOpen(UIID::UI_Prompt));
  EXPECT_EQ(Get<UI_Prompt>(UIID::UI_Prompt)->m_Prompt_Info_Text->text, config->GetTxt("txt_prompt_info_0"));
}

TEST_F(GameScreensTest, ALossOpensTheFailScreenWhoseRestartShowsAfterASecondAndReplaysTheStage) {
  UserData::SetGold(50);
  Lose();
  auto* fail = Get<UI_Fail>(UIID::UI_Fail);
  EXPECT_FALSE(IsOpen(UIID::UI_Play)) << "the fail screen closes the in-play overlay";
  EXPECT_TRUE(Shown(fail->m_SkipLevel_Btn_Obj));
  EXPECT_FALSE(Shown(fail->m_Restart_Btn_Obj));
  Run(0.9f);
  EXPECT_FALSE(Shown(fail->m_Restart_Btn_Obj));
  Run(0.15f);
  EXPECT_TRUE(Shown(fail->m_Restart_Btn_Obj));

  Press(fail->m_Restart_Btn_Obj);
  EXPECT_FALSE(IsOpen(UIID::UI_Fail));
  EXPECT_TRUE(IsOpen(UIID::UI_Main));
  EXPECT_TRUE(IsOpen(UIID::UI_CutTo));
  EXPECT_EQ(root->children().back().get(), Ui(UIID::UI_CutTo)) << "the transition covers the main screen";
  EXPECT_EQ(calls.init, 2) << "the same stage is built again";
  EXPECT_EQ(UserData::GetGameStage(), 1);
  EXPECT_EQ(Cache().levelData.level, 1);
  EXPECT_EQ(UserData::GetGold(), 50);

  // A second loss opens the screen afresh: the restart hides again.
  Run(1.2f);
  Lose();
  EXPECT_FALSE(Shown(fail->m_Restart_Btn_Obj));
}

TEST_F(GameScreensTest, TheSkipAdvertsRewardPlaysTheNextStageWithoutGold) {
  UserData::SetGold(50);
  Lose();
  ASSERT_TRUE(advert->IsRewardReady());
  Press(Get<UI_Fail>(UIID::UI_Fail)->m_SkipLevel_Btn_Obj);
  ASSERT_NE(world->sdk().session(), nullptr) << "the advert is on screen";
  Run(1.1f);
  ASSERT_TRUE(world->sdk().pressClose());
  EXPECT_TRUE(IsOpen(UIID::UI_Fail)) << "the reward comes half a second after the close";
  Run(0.6f);
  EXPECT_FALSE(IsOpen(UIID::UI_Fail));
  EXPECT_TRUE(IsOpen(UIID::UI_Main));
  EXPECT_TRUE(IsOpen(UIID::UI_CutTo));
  EXPECT_EQ(UserData::GetGameStage(), 2);
  EXPECT_EQ(Cache().levelData.level, 2);
  EXPECT_EQ(calls.init, 2);
  EXPECT_EQ(UserData::GetGold(), 50);
}

TEST_F(GameScreensTest, ASkipRewardThatArrivesAfterTheScreenWasLeftSkipsNothing) {
  Lose();
  Press(Get<UI_Fail>(UIID::UI_Fail)->m_SkipLevel_Btn_Obj);
  Run(1.1f);
  ASSERT_TRUE(world->sdk().pressClose());
  Run(0.1f);
  Get<UI_Fail>(UIID::UI_Fail)->OnClick_Restart_Btn();  // back to the main screen before the payout
  Run(0.6f);
  EXPECT_EQ(UserData::GetGameStage(), 1);
  EXPECT_EQ(Cache().levelData.level, 1);
  EXPECT_EQ(calls.init, 2);
}

class GameScreensNoAdvertTest : public GameScreensTest {
 protected:
  std::vector<std::string> AdOverrides() const override { return {"fillRate=0"}; }
};

TEST_F(GameScreensNoAdvertTest, ASkipWithNoAdvertReadySaysSoAndLeavesTheFailScreen) {
  Lose();
  ASSERT_FALSE(advert->IsRewardReady());
  Press(Get<UI_Fail>(UIID::UI_Fail)->m_SkipLevel_Btn_Obj);
  EXPECT_EQ(world->sdk().session(), nullptr);
  EXPECT_TRUE(IsOpen(UIID::UI_Fail));
  ASSERT_TRUE(IsOpen(UIID::UI_Prompt));
  EXPECT_EQ(Get<UI_Prompt>(UIID::UI_Prompt)->m_Prompt_Info_Text->text, config->GetTxt("txt_prompt_info_1"));
  Run(2);
  EXPECT_TRUE(IsOpen(UIID::UI_Fail));
  EXPECT_EQ(UserData::GetGameStage(), 1);
}

}  // namespace
