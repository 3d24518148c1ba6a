// The screens between levels on the shipped screen root, over a match
// controller whose mode (a test mode from tests/fixtures/ui_screens) only
// counts what it is asked: the main screen's build and start, the in-play
// overlay, the top bar's gold, and the fail screen's restart and skip with
// the simulated ads SDK, the shop with its gift draw, and the settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/ads_components.h"
#include "ads/ui_ads.h"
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
#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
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
#include "ui/ui_open_gift.h"
#include "ui/ui_match_hooks.h"
#include "ui/ui_play.h"
#include "ui/ui_prompt.h"
#include "ui/ui_setting.h"
#include "ui/ui_shop.h"
#include "ui/ui_shop_item.h"
#include "ui/ui_top.h"

namespace {

using UIID = UI_Config::UIID;

// The counts live outside the mode so that they outlast a mode that is destroyed and built again.
// SetUp clears them for each test.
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
  // Both endings go directly to the match hooks, which ConnectUiMatchHooks ties to the screens.
  void OnGame_Win() override { MatchHooks::ShowWin(); }
  void OnGame_Fail() override { MatchHooks::ShowFail(); }
  // The mode removes its whole node, not just this component.
  void OnDestroyMode() override { scene().destroy(&node()); }
};

// Only the stage number and the mode are set; the other fields keep their defaults.
LevelData Level(int32_t level, int32_t mode) {
  LevelData d;
  d.level = level;
  d.mode = mode;
  return d;
}

std::filesystem::path Assets() { return std::filesystem::path(AA_SOURCE_DIR) / "assets"; }

// Each test starts on the main screen with stage 1 built once. SetUp loads the shipped screen
// root, then points the shared resources at the fixtures, so the screens are real while modes and
// overlays are test ones. Time moves only when a test calls Run or RunUntil, which makes the waits
// below exact steps of simulated time.
class GameScreensTest : public ::testing::Test {
 protected:
  // Settings for the simulated ads SDK. SetUp makes the call, not the constructor, so the override
  // of a derived fixture takes effect.
  virtual std::vector<std::string> AdOverrides() const { return {}; }

  // Component types must be registered before the templates that name them are instantiated, so
  // all registration comes first.
  void SetUp() override {
    engine::registerRenderComponents();
    engine::registerAnimModule();
    RegisterUiComponents_Game();
    RegisterAdsComponents();  // the main screen carries the house-ad banner
    RegisterMatchComponents();
    // Registered under its name so that a template can refer to it like a shipped component.
    engine::ComponentRegistry::global().add<Screens_TestMode>("Screens_TestMode");
    calls = {};
    // The hooks are global. They are cleared first so that nothing from an earlier test remains,
    // then connected to the screens.
    MatchHooks::Reset();
    ConnectUiMatchHooks();

    world = std::make_unique<AdsTestScene>(AdsTestScene::Defaults(AdOverrides()));
    world->scene.addSystem<engine::TweenSystem>();
    advert = &world->Start();
    config = UI_Config::instance;
    // Stages 1 and 2 play mode 1 (which has an overlay), stage 3 mode 2 (which has none).
    UI_Config::levelConfigDic[4].levels = {Level(1, 1), Level(2, 1), Level(3, 2)};

    // This must be loaded while the shared root still points at the shipped assets, because the
    // root changes to the fixtures just below.
    auto source = engine::loadTemplate("Prefabs/UI/UIRoot");
    ASSERT_NE(source, nullptr);
    root = engine::instantiate(world->scene, source.get());
    // The modes and their overlays come from the fixtures from here on.
    engine::Resources::setSharedRoot(std::filesystem::path(AA_SOURCE_DIR) / "tests/fixtures/ui_screens");
    engine::Node* match = world->scene.createNode("Match");
    // The node that holds the modes is set before Qrn_Game is added to the same node.
    match->addComponent<Qrn_GameTra>()->m_Mode_Tra = world->scene.createNode("Mode", match);
    game = match->addComponent<Qrn_Game>();

    // The loading screen fills and opens the main screen, which builds stage 1.
    ASSERT_TRUE(world->RunUntil([this] { return IsOpen(UIID::UI_Main); }, 4));
  }
  // Shared root, resource cache and hooks outlive the test, so they are put back here. Otherwise
  // the next test would load its screen root from the fixtures folder or find cached fixtures.
  void TearDown() override {
    engine::Resources::setSharedRoot(Assets());
    engine::Resources::shared().clearCache();
    MatchHooks::Reset();
  }

  engine::Node* Ui(UIID id) const { return UIManager::GetUi(id); }
  // SetUp polls this while the screens are still loading, so the manager's instance is checked
  // before it is used. A screen counts as open only if its parents are active too.
  bool IsOpen(UIID id) const { return UIManager::instance && Ui(id)->activeInHierarchy(); }
  template <class Screen>
  Screen* Get(UIID id) const {
    // There is no null check: the caller must ask for the component type that sits on that
    // screen's node.
    return Ui(id)->getComponent<Screen>();
  }
  // A handle becomes false once its node is destroyed, so a destroyed node simply counts as not
  // shown.
  static bool Shown(const engine::Handle<engine::Node>& obj) { return obj && obj->activeInHierarchy(); }
  static void Press(const engine::Handle<engine::Node>& obj) {
    // A failed ASSERT leaves only this helper. The test is marked as failed but carries on after
    // the call.
    ASSERT_TRUE(Shown(obj)) << "the button is not showing";
    obj->getComponent<engine::Button>()->click();
  }
  void Run(float seconds) { world->Run(seconds); }
  StageCache& Cache() const { return *config->stageCache; }
  size_t Overlays() const {
    size_t n = 0;
    // A destroyed node stays among the children until the scene steps, so nodes already marked are
    // not counted.
    for (const auto& child : Get<UI_Play>(UIID::UI_Play)->m_UI_Tra->children()) n += !child->isMarkedForDestruction();
    return n;
  }

  // Plays stage 1 to a loss: the fail screen opens.
  void Lose() {
    // The main screen must be open, or its start button is not showing. The loss then passes from
    // the game to the mode and through the hook to the fail screen within the same call, so no
    // time has to run before the check.
    Press(Get<UI_Main>(UIID::UI_Main)->m_StartGame_Btn_Obj);
    game->OnGame_Fail();
    ASSERT_TRUE(IsOpen(UIID::UI_Fail));
  }

  // This owns the scene. The plain pointers below are borrowed and must not be used after it is
  // gone.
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
  // The one build came from the main screen opening at the end of SetUp.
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
  // The overlay must hang in the play screen's container, not merely exist somewhere in the scene.
  EXPECT_EQ(play->modeUIObj->parent(), play->m_UI_Tra.get());
  EXPECT_EQ(play->modeUIObj->localPosition(), engine::Vec3::zero());
  // Opening the play screen again must not stack a second overlay. Overlays() ignores one that is
  // about to go, and after a short run the plain child count has to agree.
  UIManager::OpenUI(UIID::UI_Play, UIID::UI_None);
  EXPECT_EQ(Overlays(), 1u);
  Run(0.05f);
  EXPECT_EQ(play->m_UI_Tra->childCount(), 1u);
}

// The shop opened from the main screen, on the shipped tables: 12 balls (ball
// 1 owned from the start) and 10 hats.
class ShopTest : public GameScreensTest {
 protected:
  // The base SetUp must come first, as it opens the main screen whose shop button is pressed here.
  // In the award call type 1 means hat and 10 is the item, so no ball is held back from the draw.
  void SetUp() override {
    GameScreensTest::SetUp();
    UserData::SetRecentPassAward(1, 10, 0);  // a hat: out of the balls' way
    Press(Get<UI_Main>(UIID::UI_Main)->m_Shop_Btn_Obj);
    ASSERT_TRUE(IsOpen(UIID::UI_Shop));
    shop = Get<UI_Shop>(UIID::UI_Shop);
  }
  // Finds an entry by its place in the list, hidden ones included; EntryOf finds one by item id.
  UI_Shop_Item* Entry(size_t i) const { return shop->m_ItemList_Tra->child(i)->getComponent<UI_Shop_Item>(); }
  // Hidden entries are skipped, since a tab with fewer items leaves some unused. The result is
  // null when no visible entry has the id, and callers use it unchecked.
  UI_Shop_Item* EntryOf(int32_t id) const {
    for (const auto& child : shop->m_ItemList_Tra->children())
      if (auto* item = child->getComponent<UI_Shop_Item>(); item && child->activeSelf() && item->id == id) return item;
    return nullptr;
  }
  size_t ShownEntries() const {
    size_t n = 0;
    // Only the entry's own active flag counts, so the result does not depend on whether the shop
    // is open.
    for (const auto& child : shop->m_ItemList_Tra->children()) n += child->activeSelf();
    return n;
  }
  static bool Marked(const UI_Shop_Item* item) { return Shown(item->m_ClickImg_Obj); }
  static std::string Amount(const engine::Handle<engine::Node>& button) {
    // The amount is the text on the button's second child.
    return button->child(1)->getComponent<engine::Text>()->text;
  }
  bool Interactable(const engine::Handle<engine::Node>& button) const {
    return button->getComponent<engine::Button>()->interactable;
  }
  // Buys one lotto and plays the reveal through to the gift's button.
  void BuyAndReveal() {
    Press(shop->m_GoldLotto_Btn_Obj);
    ASSERT_TRUE(IsOpen(UIID::UI_OpenGift));
    // The gift shows first and the award takes its place after about a second. Only then is the
    // button there to press.
    Run(1.1f);
    Press(Get<UI_OpenGift>(UIID::UI_OpenGift)->m_Draw_Btn_Obj);
  }

  UI_Shop* shop = nullptr;
};

TEST_F(ShopTest, TheTabsListEveryItemOwnedInColourOrAsASilhouetteAndTappingAnOwnedOneWearsIt) {
  EXPECT_TRUE(IsOpen(UIID::UI_Main)) << "the shop opens over the main screen";
  EXPECT_TRUE(IsOpen(UIID::UI_Top));
  ASSERT_EQ(ShownEntries(), 12u);
  // Despite its name, unlockNum counts the items not yet owned: 12 balls less the starting one
  // gives 11.
  EXPECT_EQ(shop->unlockNum, 11);
  UI_Shop_Item* first = Entry(0);
  EXPECT_TRUE(first->isUnlock);
  EXPECT_TRUE(Marked(first)) << "the starting ball is worn";
  EXPECT_EQ(first->m_Item_Img->color, engine::Rgba::white());
  // Background 1 belongs to owned items and background 0 to locked ones.
  EXPECT_EQ(first->node().getComponent<engine::UiImage>()->sprite, shop->m_ItemBG_Sprites[1]);
  UI_Shop_Item* locked = Entry(1);
  EXPECT_FALSE(locked->isUnlock);
  EXPECT_EQ(locked->m_Item_Img->color, (engine::Rgba{0, 0, 0, 1}));
  EXPECT_EQ(locked->node().getComponent<engine::UiImage>()->sprite, shop->m_ItemBG_Sprites[0]);

  Press(engine::Handle<engine::Node>(&locked->node()));  // a silhouette
  // Tapping an item that is not owned changes neither the stored choice nor the mark.
  EXPECT_EQ(UserData::GetRecentBall(), 1);
  EXPECT_TRUE(Marked(first));

  // This writes to the stored data behind the shop's back, so the shop is opened again to rebuild
  // its entries.
  UserData::SetBallNum(7, 1);
  UIManager::OpenUI(UIID::UI_Shop, UIID::UI_None);
  Run(0.05f);
  Press(engine::Handle<engine::Node>(&EntryOf(7)->node()));
  EXPECT_EQ(UserData::GetRecentBall(), 7);
  EXPECT_TRUE(Marked(EntryOf(7)));
  EXPECT_FALSE(Marked(first)) << "one worn mark per tab";

  Press(shop->m_Hat_Btn_Obj);
  EXPECT_EQ(ShownEntries(), 10u) << "the two entries no hat needs are hidden";
  // No hat is owned, and the hat set as the pass award counts as not owned as well, so all 10
  // remain.
  EXPECT_EQ(shop->unlockNum, 10);
  EXPECT_FALSE(Shown(shop->m_Title_Objs[0]));
  EXPECT_TRUE(Shown(shop->m_Title_Objs[1]));
  // Sprite 0 marks the selected tab and sprite 1 the other one.
  EXPECT_EQ(shop->m_Hat_Btn_Obj->getComponent<engine::UiImage>()->sprite, shop->m_Btn_Sprites[0]);
  EXPECT_EQ(shop->m_Ball_Btn_Obj->getComponent<engine::UiImage>()->sprite, shop->m_Btn_Sprites[1]);
  EXPECT_EQ(Entry(0)->type, 1);

  // The tab survives closing; closing leaves the main screen with the same level.
  Press(shop->m_Close_Btn_Obj);
  EXPECT_FALSE(IsOpen(UIID::UI_Shop));
  EXPECT_TRUE(IsOpen(UIID::UI_Main));
  // Closing the shop must not make the main screen build the stage again.
  EXPECT_EQ(calls.init, 1);
  Press(Get<UI_Main>(UIID::UI_Main)->m_Shop_Btn_Obj);
  EXPECT_EQ(shop->type, 1);
  EXPECT_EQ(ShownEntries(), 10u);
}

TEST_F(ShopTest, EachLottoOfATabCostsAThousandMoreAndItsGiftIsOwnedAndWornBeforeTheReveal) {
  // A lotto costs 1000 times one more than the draws already made on its tab. The two ball draws
  // take 1000 and 2000, and the first hat draw 1000 again, so the gold goes 10000, 9000, 7000,
  // 6000.
  UserData::SetGold(10000);
  UIManager::OpenUI(UIID::UI_Shop, UIID::UI_None);
  EXPECT_EQ(Amount(shop->m_GoldLotto_Btn_Obj), "1K");
  EXPECT_EQ(Amount(shop->m_ADsAddGold_Btn_Obj), "+5K");

  Press(shop->m_GoldLotto_Btn_Obj);
  EXPECT_EQ(UserData::GetGold(), 9000);
  EXPECT_EQ(UserData::GetLottoNum(0), 1);
  auto* gift = Get<UI_OpenGift>(UIID::UI_OpenGift);
  ASSERT_TRUE(IsOpen(UIID::UI_OpenGift));
  int32_t drawn = gift->awardID;
  ASSERT_NE(UI_Config::GetBallData(drawn), nullptr);
  EXPECT_NE(drawn, 1) << "an owned ball is never drawn";
  // The gift is stored at the moment of purchase, so leaving during the reveal cannot lose it.
  EXPECT_TRUE(UserData::IsHasBall(drawn)) << "granted before the reveal";
  EXPECT_EQ(UserData::GetRecentBall(), drawn);
  EXPECT_TRUE(Shown(gift->m_Gift_Obj));
  EXPECT_FALSE(Shown(gift->m_Draw_Btn_Obj));
  // A second tap while the gift is on screen buys nothing.
  shop->OnClick_GoldLotto_Btn();
  EXPECT_EQ(UserData::GetGold(), 9000);
  EXPECT_EQ(UserData::GetLottoNum(0), 1);
  // After 0.6 s the opening animation is showing; another 0.5 s brings the award in place of the
  // gift.
  Run(0.6f);
  EXPECT_TRUE(Shown(gift->m_OpenAnim_Obj));
  Run(0.5f);
  EXPECT_FALSE(Shown(gift->m_Gift_Obj));
  EXPECT_TRUE(Shown(gift->m_Award_Obj));
  Press(gift->m_Draw_Btn_Obj);
  EXPECT_FALSE(IsOpen(UIID::UI_OpenGift));
  EXPECT_TRUE(EntryOf(drawn)->isUnlock);
  EXPECT_TRUE(Marked(EntryOf(drawn)));
  EXPECT_FALSE(Marked(Entry(0)));
  // One of the 11 missing balls is now owned, which leaves 10.
  EXPECT_EQ(shop->unlockNum, 10);
  EXPECT_EQ(Amount(shop->m_GoldLotto_Btn_Obj), "2K");

  BuyAndReveal();
  EXPECT_EQ(UserData::GetGold(), 7000);
  EXPECT_EQ(Amount(shop->m_GoldLotto_Btn_Obj), "3K");
  // The price label has to change with the tab, since it depends on that tab's draws.
  Press(shop->m_Hat_Btn_Obj);
  EXPECT_EQ(Amount(shop->m_GoldLotto_Btn_Obj), "1K") << "each tab counts its own draws";
  BuyAndReveal();
  EXPECT_EQ(UserData::GetGold(), 6000);
  EXPECT_EQ(UserData::GetLottoNum(1), 1);
  EXPECT_EQ(UserData::GetLottoNum(0), 2);
}

TEST_F(ShopTest, ALottoThatCannotBePaidOrHasNothingToDrawTakesNothing) {
  // One gold short of the first price of 1000, the largest amount that must still be refused.
  UserData::SetGold(999);
  Press(shop->m_GoldLotto_Btn_Obj);
  EXPECT_EQ(UserData::GetGold(), 999);
  EXPECT_EQ(UserData::GetLottoNum(0), 0);
  EXPECT_FALSE(IsOpen(UIID::UI_OpenGift));
  ASSERT_TRUE(IsOpen(UIID::UI_Prompt));
  EXPECT_EQ(Get<UI_Prompt>(UIID::UI_Prompt)->m_Prompt_Info_Text->text, config->GetTxt("txt_prompt_info_0"));

  // Every ball but the pass award's target owned: it counts as not owned, yet
  // the lotto cannot draw it, so it takes no gold.
  UserData::SetGold(100000);
  // Ball 12 is left out so that the only ball still missing is the one reserved as the pass award.
  for (const BallData& ball : UI_Config::ballConfig.balls)
    if (ball.id != 12) UserData::SetBallNum(ball.id, 1);
  UserData::SetRecentPassAward(0, 12, 40);
  // Pressing the tab rebuilds the list and the button from the data just stored.
  Press(shop->m_Ball_Btn_Obj);
  // The count of missing balls is not the count of drawable ones. Here it is 1 while nothing can
  // be drawn, so the purchase must not be decided by unlockNum alone.
  EXPECT_EQ(shop->unlockNum, 1);
  EXPECT_FALSE(Interactable(shop->m_GoldLotto_Btn_Obj));
  // The button is disabled, so the handler is called directly to show that it refuses by itself.
  shop->OnClick_GoldLotto_Btn();
  EXPECT_EQ(UserData::GetGold(), 100000);
  EXPECT_EQ(UserData::GetLottoNum(0), 0);
  EXPECT_FALSE(IsOpen(UIID::UI_OpenGift));
  EXPECT_FALSE(UserData::IsHasBall(12));

  UserData::SetBallNum(12, 1);  // everything owned
  Press(shop->m_Ball_Btn_Obj);
  EXPECT_EQ(shop->unlockNum, 0);
  shop->OnClick_GoldLotto_Btn();
  EXPECT_EQ(UserData::GetGold(), 100000);
  EXPECT_FALSE(IsOpen(UIID::UI_OpenGift));
}

TEST_F(ShopTest, TheDrawFollowsTheRunningWeightsAndNeverGivesThePassTargetOrAWeightOfZero) {
  // Builds a small table entry with just the fields the draw needs: id, weight and picture.
  auto item = [](int32_t id, int32_t odds) {
    BallData b;
    b.id = id;
    b.odds = odds;
    b.sprite = "Sprites/Balls/ball_0" + std::to_string(id);
    return b;
  };
  // The small table makes the sums easy to follow. Ball 1 is owned, ball 4 has weight 0 and ball 6
  // becomes the pass award, so balls 2, 3 and 5 remain.
  UI_Config::ballConfig.balls = {item(1, 50), item(2, 10), item(3, 30), item(4, 0), item(5, 60), item(6, 25)};
  UserData::SetBallNum(1, 1);
  UserData::SetRecentPassAward(0, 6, 0);
  auto dic = UI_OpenGift::Candidates(0);
  // Each pair holds an id and the sum of the weights so far: 10, then 10 + 30 = 40, then 40 + 60 =
  // 100.
  EXPECT_EQ(dic, (std::vector<std::pair<int32_t, int32_t>>{{2, 10}, {3, 40}, {5, 100}}));
  struct Case {
    int32_t r, id;
  };
  // The draw takes the first id whose sum is greater than r. So 9 still gives ball 2 and 10 gives
  // ball 3, 39 gives ball 3 and 40 gives ball 5; 99 is the highest value that can come up.
  for (Case c : {Case{0, 2}, Case{9, 2}, Case{10, 3}, Case{39, 3}, Case{40, 5}, Case{99, 5}})
    EXPECT_EQ(UI_Config::GetDicKey(c.r, dic), c.id) << "r = " << c.r;

  // Many draws: only the candidates, roughly by weight.
  std::map<int32_t, int> seen;
  // Draw only picks an id and leaves granting to Grant, so the candidates are the same for all
  // 2000 draws.
  for (int i = 0; i < 2000; ++i) ++seen[UI_OpenGift::Draw(0)];
  EXPECT_EQ(seen.size(), 3u);
  // Ball 5 has weight 60 of 100 and ball 2 has 10 of 100. The tolerances leave room for chance.
  EXPECT_NEAR(seen[5] / 2000.0, 0.6, 0.05);
  EXPECT_NEAR(seen[2] / 2000.0, 0.1, 0.03);
  // Grant reports failure both for the "no item" id and for one missing from the table, and the
  // latter must not be stored as owned.
  EXPECT_FALSE(UI_OpenGift::Grant(0, UI_OpenGift::kNoItem));
  EXPECT_FALSE(UI_OpenGift::Grant(0, 77)) << "an id not in the table";
  EXPECT_FALSE(UserData::IsHasBall(77));
}

TEST_F(ShopTest, AnAdvertsGoldIsPaidOnceEvenWhenTheShopWasLeftBeforeTheReward) {
  UserData::SetGold(100);
  ASSERT_TRUE(advert->IsRewardReady());
  Press(shop->m_ADsAddGold_Btn_Obj);
  ASSERT_NE(world->sdk().session(), nullptr) << "the advert is on screen";
  // The advert has to run for a while before its close button works; pressClose() reports whether
  // it did.
  Run(1.1f);
  ASSERT_TRUE(world->sdk().pressClose());
  Run(0.6f);  // the reward half a second after the close, then the coins fly
  // The reward has come by now, but the gold is added only when the coins arrive, so the stored
  // amount is unchanged.
  EXPECT_EQ(UserData::GetGold(), 100);
  Run(0.8f);
  EXPECT_EQ(UserData::GetGold(), 5100);

  Run(3);  // the next advert has loaded
  ASSERT_TRUE(advert->IsRewardReady());
  Press(shop->m_ADsAddGold_Btn_Obj);
  Run(1.1f);
  ASSERT_TRUE(world->sdk().pressClose());
  // The shop closes within the half second between the advert's end and its reward, so the payment
  // must not depend on the shop being open.
  Press(shop->m_Close_Btn_Obj);  // gone before the reward comes
  Run(2);
  // The second advert adds another 5000 to the 5100, once and not twice.
  EXPECT_EQ(UserData::GetGold(), 10100);
}

TEST_F(GameScreensTest, TheSettingsButtonOpensSwitchesThatStoreAtOnceAndTwoTapsRestore) {
  // Sound on and shake off are set first, so that both looks of a switch are checked as soon as
  // the screen opens.
  UserData::OpenSound();
  UserData::CloseShake();
  Press(Get<UI_Main>(UIID::UI_Main)->m_Setting_Btn_Obj);
  ASSERT_TRUE(IsOpen(UIID::UI_Setting));
  EXPECT_TRUE(IsOpen(UIID::UI_Main)) << "it opens over the main screen";
  auto* setting = Get<UI_Setting>(UIID::UI_Setting);
  // Picks the sprite of the button itself or, with icon set, of its first child.
  auto sprite = [](const engine::Handle<engine::Node>& button, bool icon) {
    engine::Node* n = icon ? button->child(0) : button.get();
    return n->getComponent<engine::UiImage>()->sprite;
  };
  // In these sprite lists index 1 is the look for on and index 0 for off.
  EXPECT_EQ(sprite(setting->m_Sound_Btn_Obj, false), setting->m_Btn_Sprites[1]);
  EXPECT_EQ(sprite(setting->m_Sound_Btn_Obj, true), setting->m_Sound_Sprites[1]);
  EXPECT_EQ(sprite(setting->m_Shake_Btn_Obj, false), setting->m_Btn_Sprites[0]);
  EXPECT_EQ(sprite(setting->m_Shake_Btn_Obj, true), setting->m_Shake_Sprites[0]);

  Press(setting->m_Sound_Btn_Obj);
  EXPECT_FALSE(UserData::IsOpenSound());
  EXPECT_EQ(sprite(setting->m_Sound_Btn_Obj, false), setting->m_Btn_Sprites[0]);
  EXPECT_EQ(sprite(setting->m_Sound_Btn_Obj, true), setting->m_Sound_Sprites[0]);
  Press(setting->m_Sound_Btn_Obj);
  EXPECT_TRUE(UserData::IsOpenSound());
  EXPECT_EQ(sprite(setting->m_Sound_Btn_Obj, false), setting->m_Btn_Sprites[1]);
  EXPECT_EQ(sprite(setting->m_Sound_Btn_Obj, true), setting->m_Sound_Sprites[1]);
  Press(setting->m_Shake_Btn_Obj);
  EXPECT_TRUE(UserData::IsOpenShake());
  EXPECT_EQ(sprite(setting->m_Shake_Btn_Obj, true), setting->m_Shake_Sprites[1]);

  // Stored values changed elsewhere show at the next opening.
  Press(setting->m_Close_Btn_Obj);
  EXPECT_FALSE(IsOpen(UIID::UI_Setting));
  EXPECT_EQ(UIManager::instance->curUIID, UIID::UI_Main);
  // The value changes while the settings are closed, so the switch is right only if opening the
  // screen reads the store again.
  UserData::CloseSound();
  Press(Get<UI_Main>(UIID::UI_Main)->m_Setting_Btn_Obj);
  EXPECT_EQ(sprite(setting->m_Sound_Btn_Obj, false), setting->m_Btn_Sprites[0]);
}

TEST_F(GameScreensTest, ChoosingALanguageStoresItAndRedrawsTheLabelsOnScreenAtOnce) {
  // SetUp left the shared root on the fixtures, so it goes back to the shipped assets before the
  // languages are loaded.
  engine::Resources::setSharedRoot(Assets());  // the language files
  UserData::SetLang(1);
  // SetLang only stores the number; LoadLang makes the texts follow it.
  config->LoadLang();
  Press(Get<UI_Main>(UIID::UI_Main)->m_Setting_Btn_Obj);
  auto* setting = Get<UI_Setting>(UIID::UI_Setting);
  engine::Dropdown* list = setting->m_Language_Dropdown.get();
  EXPECT_EQ(list->value(), 1);
  EXPECT_EQ(list->captionText->text, "English");
  list->show();
  ASSERT_TRUE(list->isExpanded());
  // The dropdown's value is the index of the entry, so child 3 stores language 3.
  list->listNode()->child(3)->getComponent<engine::Button>()->click();  // the fourth entry
  EXPECT_EQ(UserData::GetLang(), 3);
  EXPECT_EQ(config->GetTxt("txt_setting_title"), "Ajustes");
  engine::Node* title = Ui(UIID::UI_Setting)->findInDescendants("txt_setting_title");
  EXPECT_EQ(title->getComponent<engine::Text>()->text, "Ajustes");
  engine::Node* start = Get<UI_Main>(UIID::UI_Main)->m_StartGame_Btn_Obj->findInDescendants("txt_main_start");
  EXPECT_EQ(start->getComponent<engine::Text>()->text, "Toca para jugar") << "the screen beneath too";
  // Only active components are collected, so the banner found is one that is really showing.
  std::vector<HxAds::UIAds*> banners = Ui(UIID::UI_Main)->getComponentsInChildren<HxAds::UIAds>(false);
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(banners[0]->ctaText->text, "Jugar") << "the house advert's invitation beneath too";
  EXPECT_EQ(list->captionText->text, "Español");

  // Opening again shows the stored language without choosing it anew.
  UserData::SetLang(5);
  Press(setting->m_Close_Btn_Obj);
  Press(Get<UI_Main>(UIID::UI_Main)->m_Setting_Btn_Obj);
  EXPECT_EQ(list->value(), 5);
  EXPECT_EQ(config->GetTxt("txt_setting_title"), "Ajustes") << "showing is not choosing";
}

TEST_F(GameScreensTest, AModeWithoutAnOverlayTemplatePlaysWithAnEmptyOverlay) {
  // Each win moves on by one stage, from 1 to 2 and then to 3.
  Cache().OnGame_Win();
  Cache().OnGame_Win();  // stage 3: mode 2
  game->OnStartGame();   // the level built for stage 1 is left behind
  UIManager::OpenUI(UIID::UI_Main, UIID::UI_None);
  ASSERT_EQ(Cache().modeid, 2);
  Press(Get<UI_Main>(UIID::UI_Main)->m_StartGame_Btn_Obj);
  EXPECT_TRUE(IsOpen(UIID::UI_Play));
  // The fixtures hold no overlay for mode 2, so the handle stays empty and the play screen opens
  // all the same.
  EXPECT_FALSE(Get<UI_Play>(UIID::UI_Play)->modeUIObj);
  EXPECT_EQ(Overlays(), 0u);
}

TEST_F(GameScreensTest, TheTopBarShowsTheGoldWithUnitLettersAndGuardsEveryDebit) {
  auto* top = Get<UI_Top>(UIID::UI_Top);
  ASSERT_EQ(UI_Top::instance, top);
  UserData::SetGold(12345);
  UIManager::OpenUI(UIID::UI_Top, UIID::UI_None);
  // 12345 is 12.345 thousand; the display keeps two decimals and does not round up to 12.35.
  EXPECT_EQ(top->m_GoldNum_Text->text, "12.34K");

  // Paying with exactly all the gold is allowed and leaves 0, without the prompt for too little
  // gold.
  EXPECT_TRUE(top->OnSubGold(12345)) << "exactly enough";
  EXPECT_EQ(UserData::GetGold(), 0);
  EXPECT_EQ(top->m_GoldNum_Text->text, "0");
  EXPECT_FALSE(IsOpen(UIID::UI_Prompt));

  top->OnAddGold(999);
  EXPECT_EQ(top->m_GoldNum_Text->text, "999");
  // With 999 in hand a price of 1000 is refused as a whole: nothing is taken, the label stays and
  // the prompt opens.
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
  // The restart button waits one second: still hidden at 0.9 s, showing at 1.05 s.
  Run(0.9f);
  EXPECT_FALSE(Shown(fail->m_Restart_Btn_Obj));
  Run(0.15f);
  EXPECT_TRUE(Shown(fail->m_Restart_Btn_Obj));

  Press(fail->m_Restart_Btn_Obj);
  EXPECT_FALSE(IsOpen(UIID::UI_Fail));
  EXPECT_TRUE(IsOpen(UIID::UI_Main));
  EXPECT_TRUE(IsOpen(UIID::UI_CutTo));
  // Later children are drawn over earlier ones, so the transition must be the last child of the
  // root to cover the rest.
  EXPECT_EQ(root->children().back().get(), Ui(UIID::UI_CutTo)) << "the transition covers the main screen";
  // SetUp made the first build and the restart makes the second, with the stage number unchanged.
  EXPECT_EQ(calls.init, 2) << "the same stage is built again";
  EXPECT_EQ(UserData::GetGameStage(), 1);
  EXPECT_EQ(Cache().levelData.level, 1);
  EXPECT_EQ(UserData::GetGold(), 50);

  // A second loss opens the screen afresh: the restart hides again.
  Run(1.2f);
  Lose();
  // The button was showing when the screen closed, so opening it has to hide the button and start
  // the wait anew.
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
  // Closing the advert does not skip the stage yet; the screen changes only when the reward
  // arrives.
  EXPECT_TRUE(IsOpen(UIID::UI_Fail)) << "the reward comes half a second after the close";
  Run(0.6f);
  EXPECT_FALSE(IsOpen(UIID::UI_Fail));
  EXPECT_TRUE(IsOpen(UIID::UI_Main));
  EXPECT_TRUE(IsOpen(UIID::UI_CutTo));
  EXPECT_EQ(UserData::GetGameStage(), 2);
  EXPECT_EQ(Cache().levelData.level, 2);
  // The next stage is built once, on top of the build from SetUp.
  EXPECT_EQ(calls.init, 2);
  EXPECT_EQ(UserData::GetGold(), 50);
}

TEST_F(GameScreensTest, ATryAgainTappedWhileTheSkipPaysOutIsIgnoredAndTheStageIsSkipped) {
  Lose();
  // The restart button must be showing before the skip is tapped, or there would be nothing to tap
  // during the payout.
  Run(1.1f);  // the restart button shows
  auto* fail = Get<UI_Fail>(UIID::UI_Fail);
  Press(fail->m_SkipLevel_Btn_Obj);
  EXPECT_FALSE(fail->m_Restart_Btn_Obj->getComponent<engine::Button>()->isInteractable()) << "greyed while it pays out";
  Run(1.1f);
  ASSERT_TRUE(world->sdk().pressClose());
  Run(0.1f);
  // Both ways in are tried, the tap on the greyed button and the handler itself. If either
  // restarted the stage, the main screen would open now and again when the reward comes.
  Press(fail->m_Restart_Btn_Obj);  // "Try again" during the half-second payout wait
  fail->OnClick_Restart_Btn();     // however it gets there
  EXPECT_TRUE(IsOpen(UIID::UI_Fail));
  Run(0.6f);
  EXPECT_EQ(UserData::GetGameStage(), 2);
  EXPECT_EQ(Cache().levelData.level, 2);
  EXPECT_EQ(calls.init, 2) << "the main screen opened once";
}

TEST_F(GameScreensTest, ASkipAdvertLeftEarlyGivesTheButtonsBackWithTheStageUnchanged) {
  Lose();
  Run(1.1f);
  auto* fail = Get<UI_Fail>(UIID::UI_Fail);
  Press(fail->m_SkipLevel_Btn_Obj);
  Run(0.3f);
  // Leaving the advert this way earns no reward, unlike pressClose().
  world->sdk().backOut();
  // A reward may still come late for kLateRewardSeconds, so the fail screen can give up waiting
  // only after that time.
  Run(GameAdvert::kLateRewardSeconds + 0.5f);  // no late reward came
  EXPECT_FALSE(fail->IsWaitingForReward());
  EXPECT_EQ(UserData::GetGameStage(), 1);
  // The restart works again and replays stage 1, so the abandoned skip has left nothing blocked.
  Press(fail->m_Restart_Btn_Obj);
  EXPECT_TRUE(IsOpen(UIID::UI_Main));
  EXPECT_EQ(Cache().levelData.level, 1);
}

// The same screens with an SDK that never fills a request, so no advert becomes ready.
class GameScreensNoAdvertTest : public GameScreensTest {
 protected:
  std::vector<std::string> AdOverrides() const override { return {"fillRate=0"}; }
};

TEST_F(GameScreensNoAdvertTest, ASkipWithNoAdvertReadySaysSoAndLeavesTheFailScreen) {
  Lose();
  ASSERT_FALSE(advert->IsRewardReady());
  Press(Get<UI_Fail>(UIID::UI_Fail)->m_SkipLevel_Btn_Obj);
  // Without an advert ready no session may begin; the player gets a prompt with a different text
  // from the one for too little gold.
  EXPECT_EQ(world->sdk().session(), nullptr);
  EXPECT_TRUE(IsOpen(UIID::UI_Fail));
  ASSERT_TRUE(IsOpen(UIID::UI_Prompt));
  EXPECT_EQ(Get<UI_Prompt>(UIID::UI_Prompt)->m_Prompt_Info_Text->text, config->GetTxt("txt_prompt_info_1"));
  // Two more seconds pass to show that no reward arrives afterwards and moves the stage on.
  Run(2);
  EXPECT_TRUE(IsOpen(UIID::UI_Fail));
  EXPECT_EQ(UserData::GetGameStage(), 1);
}

}  // namespace
