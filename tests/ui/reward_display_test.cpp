// The reward display on the shipped screen root and coin template: amounts
// with unit letters, and the coin flight that credits the gold 0.7 s after
// each call, not at all once the match controller is gone.
#include <gtest/gtest.h>

#include <filesystem>

#include "ads/ads_components.h"
#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/anim/anim_registry.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/scene.h"
#include "engine/render/render_components.h"
#include "engine/store/settings_store.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/text.h"
#include "match/match_components.h"
#include "match/match_hooks.h"
#include "match/qrn_game.h"
#include "ui/add_item_anim.h"
#include "ui/reward_display.h"
#include "ui/ui_components_game.h"
#include "ui/ui_manager.h"
#include "ui/ui_match_hooks.h"
#include "ui/ui_top.h"

namespace {

using UIID = UI_Config::UIID;
// The tests count time in these frames of 1/60 s: 41 frames are 0.683 s and 43 are 0.717 s, one on
// each side of the 0.7 s delay.
constexpr float kRewardFrame = 1.0f / 60;

// The amount stays text all the way into the award, which is what lets a test pass one that is not
// a number, such as "12x".
AwardData Gold(const char* num) {
  AwardData d;
  d.SetAwardData(0, 0, num);
  return d;
}

// The controller sits on its own node, apart from the screen root, so a test can destroy it while
// the scene, the top bar and the coins live on.
class RewardDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Resources::setSharedRoot(std::filesystem::path(AA_SOURCE_DIR) / "assets");
    engine::registerRenderComponents();
    engine::registerAnimModule();
    RegisterUiComponents_Game();
    RegisterAdsComponents();
    RegisterMatchComponents();
    UserData::Bind(&store);
    // The hooks are static and outlive a test, so they are cleared before the UI ones are
    // connected; the other way round the reset would come after the connection.
    MatchHooks::Reset();
    ConnectUiMatchHooks();
    scene.addSystem<engine::TweenSystem>();
    ASSERT_TRUE(scene.createNode("Config")->addComponent<UI_Config>()->IsLoadedDone());
    auto source = engine::loadTemplate("Prefabs/UI/UIRoot");
    ASSERT_NE(source, nullptr);
    root = engine::instantiate(scene, source.get());
    match = scene.createNode("Match");
    game = match->addComponent<Qrn_Game>();
    game->m_UIAddAnim_Prefabs = {engine::loadTemplate("Prefabs/Effects/AddItem_Gold")};
    // The manager opens the loading screen in its first frames, so the frames run before that
    // screen is closed; closing it earlier would come before its opening.
    Step(2);
    UIManager::CloseUIByID(UIID::UI_Loading);
    UIManager::OpenUI(UIID::UI_Top, UIID::UI_None);
    ASSERT_NE(UI_Top::instance, nullptr);
    // Every expected total counts from these 100: with a reward of 250 the gold becomes 350.
    UserData::SetGold(100);
  }
  void TearDown() override {
    MatchHooks::Reset();
    engine::Resources::shared().clearCache();
    UserData::Bind(nullptr);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene.step(kRewardFrame);
  }
  // Counts the coins still in flight. A coin that has removed itself can still hang in the tree,
  // so those marked for destruction are left out.
  size_t Coins() const {
    size_t n = 0;
    for (auto* coin : root->getComponentsInChildren<AddItem_Anim>())
      n += !coin->isMarkedForDestruction();
    return n;
  }

  engine::SettingsStore store;
  engine::Scene scene{21};
  engine::Node* root = nullptr;
  engine::Node* match = nullptr;
  Qrn_Game* game = nullptr;
};

TEST_F(RewardDisplayTest, AnAmountIsShownWithUnitLetters) {
  engine::Node* label = scene.createNode("Amount");
  auto* text = label->addComponent<engine::Text>();
  struct Case {
    const char* num;
    const char* shown;
  };
  // 12345 is 12.345 thousand and must read 12.34K, so the third decimal is dropped and not rounded
  // up to 12.35. An amount below 1000 keeps its digits without a letter, and zero still shows a 0.
  for (const Case& c : {Case{"12345", "12.34K"}, Case{"999", "999"}, Case{"0", "0"}}) {
    game->OnShowAward(nullptr, label, Gold(c.num));
    EXPECT_EQ(text->text, c.shown) << c.num;
  }
}

TEST_F(RewardDisplayTest, FiveToNineCoinsFlyToTheGoldIconAndTheGoldComesSevenTenthsLater) {
  game->OnAddAwardAnim(Gold("250"), {300, 900, 0});
  // Counted before any frame runs, so the coins must exist as soon as the call returns. Their
  // number may vary, hence a range.
  size_t coins = Coins();
  EXPECT_GE(coins, 5u);
  EXPECT_LE(coins, 9u);
  Step(41);  // 0.68 s
  EXPECT_EQ(UserData::GetGold(), 100);
  // 43 frames make 0.717 s, just past the delay.
  Step(2);
  EXPECT_EQ(UserData::GetGold(), 350);
  EXPECT_EQ(UI_Top::instance->m_GoldNum_Text->text, "350");
  Step(20);  // the coins land 0.9 s after their first frame and remove themselves
  EXPECT_EQ(Coins(), 0u);
}

TEST_F(RewardDisplayTest, TwoFlightsEachCreditTheirOwnAmountOnTheirOwnTime) {
  game->OnAddAwardAnim(Gold("250"), {300, 900, 0});
  Step(18);  // 0.3 s
  game->OnAddAwardAnim(Gold("1000"), {300, 900, 0});
  // The first flight is now 18 + 25 = 43 frames old and the second only 25 (0.42 s), so just the
  // first 250 may have arrived. A delay shared by both flights would show up here.
  Step(25);  // 0.72 s after the first
  EXPECT_EQ(UserData::GetGold(), 350);
  Step(18);  // 0.72 s after the second
  EXPECT_EQ(UserData::GetGold(), 1350);
}

TEST_F(RewardDisplayTest, NoGoldIsCreditedOnceTheControllerIsGoneAndABrokenAmountCreditsNothing) {
  game->OnAddAwardAnim(Gold("250"), {300, 900, 0});
  Step(10);
  // Only 10 frames (0.17 s) have passed, so the credit is still pending when its controller goes.
  // The 60 frames that follow carry the time well past 0.7 s.
  scene.destroy(match);
  Step(60);
  EXPECT_EQ(UserData::GetGold(), 100);

  // `match` and `game` belonged to the destroyed node, so the second half works on a new node and
  // controller.
  engine::Node* again = scene.createNode("Match");
  Qrn_Game* second = again->addComponent<Qrn_Game>();
  second->OnAddAwardAnim(Gold("12x"), {300, 900, 0});  // no coin template: the flight still runs
  Step(60);
  // The leading 12 of "12x" must not be credited either: the total stays at exactly 100.
  EXPECT_EQ(UserData::GetGold(), 100);
}

}  // namespace
