// The three screens after a won level on the shipped screen root, over a
// match controller whose mode (from tests/fixtures/ui_screens) builds nothing:
// the ranking's climb and its counters, the pass award's progress, claim and
// skip, the win screen's gold, needle and payouts with the simulated ads SDK,
// and the whole loop back to the main screen with the next stage.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <algorithm>
#include <set>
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
#include "engine/store/settings_store.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/scrollbar.h"
#include "match/match_components.h"
#include "match/match_hooks.h"
#include "match/pending_win.h"
#include "match/qrn_game.h"
#include "match/qrn_game_tra.h"
#include "match/qrn_mode.h"
#include "match/stage_cache.h"
#include "tests/ads/ads_test_scene.h"
#include "ui/ui_components_game.h"
#include "ui/ui_main.h"
#include "ui/ui_manager.h"
#include "ui/ui_match_hooks.h"
#include "ui/ui_pass_award.h"
#include "ui/ui_prompt.h"
#include "ui/ui_rank.h"
#include "ui/ui_rank_item.h"
#include "ui/ui_text_anim.h"
#include "ui/ui_win.h"

namespace {

using UIID = UI_Config::UIID;

// A mode that builds nothing; a won match goes straight to the end screens.
class Screens_TestMode : public Qrn_Mode {
 public:
  // Both outcomes go straight to MatchHooks with no delay, so a test sees the first end screen in
  // the same call that wins the match.
  void OnGame_Win() override { MatchHooks::ShowWin(); }
  void OnGame_Fail() override { MatchHooks::ShowFail(); }
  // The component destroys the node it sits on, so the mode goes away as a whole instead of
  // leaving an empty node in the scene.
  void OnDestroyMode() override { scene().destroy(&node()); }
};

// The gold is passed as text because that is how a level stores it; the win screen turns it into a
// number, and the gold test feeds it malformed text too.
LevelData Level(int32_t level, int32_t mode, const char* gold) {
  LevelData d;
  d.level = level;
  d.mode = mode;
  d.passAwardNum = gold;
  return d;
}

// Each test runs over a world of its own: SetUp builds the scene, the ads SDK, the UI root and a
// match, and returns only once the main screen is open. The raw pointers below are handles into
// that world, which owns what they point to or outlives their use in the test.
class WinScreensTest : public ::testing::Test {
 protected:
  // SetUp calls this, not a constructor, so the virtual call reaches a derived fixture's override
  // and the SDK is already configured when it starts.
  virtual std::vector<std::string> AdOverrides() const { return {}; }

  void SetUp() override {
    engine::registerRenderComponents();
    engine::registerAnimModule();
    RegisterUiComponents_Game();
    RegisterAdsComponents();
    RegisterMatchComponents();
    engine::ComponentRegistry::global().add<Screens_TestMode>("Screens_TestMode");
    // Cleared before connecting, so hooks set by an earlier test in the same process cannot answer
    // this one's win.
    MatchHooks::Reset();
    ConnectUiMatchHooks();

    world = std::make_unique<AdsTestScene>(AdsTestScene::Defaults(AdOverrides()));
    world->scene.addSystem<engine::TweenSystem>();
    advert = &world->Start();
    config = UI_Config::instance;
    // Stages 1 to 3 pay 100, 40 and 50 before the multiplier. The loop test adds up exactly these,
    // so changing one here changes its expected total.
    UI_Config::levelConfigDic[4].levels = {Level(1, 1, "100"), Level(2, 1, "40"), Level(3, 2, "50")};

    auto source = engine::loadTemplate("Prefabs/UI/UIRoot");
    ASSERT_NE(source, nullptr);
    // The root's template is loaded before the shared root moves to the fixtures on the next line;
    // in the other order the lookup would go to the fixture folder.
    root = engine::instantiate(world->scene, source.get());
    engine::Resources::setSharedRoot(std::filesystem::path(AA_SOURCE_DIR) / "tests/fixtures/ui_screens");
    engine::Node* match = world->scene.createNode("Match");
    // The parent for the mode is in place before Qrn_Game is added, so it is there from that
    // component's first callback on.
    match->addComponent<Qrn_GameTra>()->m_Mode_Tra = world->scene.createNode("Mode", match);
    game = match->addComponent<Qrn_Game>();
    // Tests may press the start button or open a screen right away, because none begins before the
    // main screen is showing.
    ASSERT_TRUE(world->RunUntil([this] { return IsOpen(UIID::UI_Main); }, 4));
  }
  // The shared root and its cache outlive the fixture. Both are put back, or the next test would
  // load its UI root from the fixture folder or get templates cached from there.
  void TearDown() override {
    engine::Resources::setSharedRoot(std::filesystem::path(AA_SOURCE_DIR) / "assets");
    engine::Resources::shared().clearCache();
    MatchHooks::Reset();
  }

  engine::Node* Ui(UIID id) const { return UIManager::GetUi(id); }
  // The manager is checked first, so this is simply false while none exists, as in the first
  // frames RunUntil polls. The whole parent chain has to be active, not just the screen's own
  // node.
  bool IsOpen(UIID id) const { return UIManager::instance && Ui(id)->activeInHierarchy(); }
  template <class Screen>
  Screen* Get(UIID id) const {
    return Ui(id)->getComponent<Screen>();
  }
  UI_Rank* Rank() const { return Get<UI_Rank>(UIID::UI_Rank); }
  UI_PassAward* Pass() const { return Get<UI_PassAward>(UIID::UI_PassAward); }
  UI_Win* Win() const { return Get<UI_Win>(UIID::UI_Win); }
  static bool Shown(const engine::Handle<engine::Node>& obj) { return obj && obj->activeInHierarchy(); }
  // Only visibility is required, not that the button is interactable, so a test can tap a greyed
  // button and check that nothing happens. A failed assertion leaves this helper only; the calling
  // test is marked failed but carries on.
  static void Press(const engine::Handle<engine::Node>& obj) {
    ASSERT_TRUE(Shown(obj)) << "the button is not showing";
    obj->getComponent<engine::Button>()->click();
  }
  void Run(float seconds) { world->Run(seconds); }
  StageCache& Cache() const { return *config->stageCache; }

  // Starts stage 1 and wins it: the ranking opens.
  void WinLevel(float awardVar = 1) {
    // The order matters: the start button begins the match, then the multiplier is set, and then
    // the win is reported. No frame passes between the win and the check, so the ranking has to
    // open within the call.
    Press(Get<UI_Main>(UIID::UI_Main)->m_StartGame_Btn_Obj);
    Cache().SetAwardVar(awardVar);
    game->OnGame_Win();
    ASSERT_TRUE(IsOpen(UIID::UI_Rank));
  }
  // The win adds interstitial pressure, so an interstitial may come up over
  // the win screen (game time stands still under it): the player closes it.
  void CloseInterstitial() {
    const engine::AdSession* session = world->sdk().session();
    // With no advert up, or with a rewarded one, this does nothing, so it can be called after any
    // step that might have raised an interstitial.
    if (!session || session->format != engine::AdFormat::Interstitial) return;
    Run(0.6f);
    ASSERT_TRUE(world->sdk().pressClose());
    world->scene.step(kFrame);
  }
  // Opens the win screen for the level built now, with this multiplier.
  void OpenWin(const char* gold, float awardVar) {
    // Both values go directly into the cache, past the ranking and the pass award. They have to be
    // there before OpenUI, because the screen works out its gold while opening.
    Cache().levelData.passAwardNum = gold;
    Cache().awardVar = awardVar;
    UIManager::OpenUI(UIID::UI_Win, UIID::UI_None);
    CloseInterstitial();
  }

  std::unique_ptr<AdsTestScene> world;
  GameAdvert* advert = nullptr;
  UI_Config* config = nullptr;
  engine::Node* root = nullptr;
  Qrn_Game* game = nullptr;
};

// ------------------------------------------------------------------ ranking

TEST_F(WinScreensTest, TheRankingStoresTheClimbAtOnceFillsThePlacesPassedAndSlidesThePlayerUp) {
  // A first win: no stored rank, so the start rank 60000 to 60099.
  WinLevel();
  UI_Rank* rank = Rank();
  // The three draws are random, so ranges are checked: a start rank of 60000 to 60099, a climb of
  // 30 to 79 places and a score of 81 to 100. For example, rank 60040 with a climb of 50 is stored
  // as 59990.
  EXPECT_GE(rank->curRank, 60000);
  EXPECT_LT(rank->curRank, 60100);
  EXPECT_GE(rank->subRank, 30);
  EXPECT_LT(rank->subRank, 80);
  EXPECT_GE(rank->addScore, 81);
  EXPECT_LE(rank->addScore, 100);
  EXPECT_EQ(UserData::GetPlayerRank(), rank->curRank - rank->subRank) << "stored before anything is shown";
  EXPECT_EQ(UserData::GetPlayerScore(), rank->addScore);

  // subRank + 3 entries, from two places above the new rank down to the old one.
  std::vector<std::string> shown;
  // Inactive children are left out, as they are not entries the player sees. With 60040 and a
  // climb of 50 the list runs from #59988 to #60040, which is 53 entries, or 50 + 3.
  for (const auto& child : rank->m_Ranking_List_Tra->children())
    if (child->activeSelf()) shown.push_back(child->getComponent<UI_Rank_Item>()->m_Ranking_Text->text);
  ASSERT_EQ(shown.size(), static_cast<size_t>(rank->subRank + 3));
  EXPECT_EQ(shown.front(), "#" + std::to_string(rank->curRank - rank->subRank - 2));
  EXPECT_EQ(shown.back(), "#" + std::to_string(rank->curRank));
  // Names are drawn at random and may repeat, so the set only has to hold more than three
  // different ones, not one for each entry.
  std::set<std::string> names;
  for (const auto& child : rank->m_Ranking_List_Tra->children())
    if (child->activeSelf()) names.insert(child->getComponent<UI_Rank_Item>()->m_Name_Text->text);
  EXPECT_GT(names.size(), 3u) << "invented players draw their names anew";

  engine::Node* player = rank->m_PlayerRanking_Obj.get();
  EXPECT_EQ(player->getComponent<UI_Rank_Item>()->m_Ranking_Text->text, "#" + std::to_string(rank->curRank));
  EXPECT_EQ(player->position(), rank->m_PlayerPos_Tra_1->position());
  Run(1.0f);
  EXPECT_EQ(player->position(), rank->m_PlayerPos_Tra_1->position()) << "the slide waits 1.1 s";
  EXPECT_FALSE(rank->isValue);
  // This brings the total to 2.3 s: the 1.1 s wait plus 1.2 s, by which time the slide, the
  // scaling, the scroll and both counters have to be finished.
  Run(1.3f);
  EXPECT_NEAR(player->position().y, rank->m_PlayerPos_Tra_2->position().y, 0.5f);
  EXPECT_NEAR(player->localScale().x, 1.3f, 1e-3f);
  EXPECT_EQ(rank->curValue, 1.0f);
  EXPECT_EQ(rank->m_Ranking_ScrollRect->verticalScrollbar->value(), 1.0f) << "scrolled through to the new rank";
  // The space after "#" tells the two texts apart: the entry is first filled in as "#60040", while
  // the counter that runs up to the new rank writes its own prefix, "# ".
  EXPECT_EQ(player->getComponent<UI_Rank_Item>()->m_Ranking_Text->text,
            "# " + std::to_string(rank->curRank - rank->subRank));
  EXPECT_EQ(player->getComponent<UI_Rank_Item>()->m_Score_Text->text, std::to_string(rank->addScore));

  Press(rank->m_Close_Btn_Obj);
  EXPECT_FALSE(IsOpen(UIID::UI_Rank));
  EXPECT_TRUE(IsOpen(UIID::UI_PassAward));
}

TEST_F(WinScreensTest, TheRankingCanBeClosedAtOnceAndEveryWinClimbsAgainWithoutALowerBound) {
  // A climb is at least 30 and at most 79 places, so from rank 40 the stored result lies between
  // 10 and -39. Most draws therefore cross zero.
  UserData::SetPlayerRankAndScore(40, 500);
  WinLevel();
  int32_t climbed = Rank()->subRank;
  int32_t scored = Rank()->addScore;
  EXPECT_EQ(UserData::GetPlayerRank(), 40 - climbed) << "ranks of 0 and below are stored as they come";
  Press(Rank()->m_Close_Btn_Obj);  // before the animation
  EXPECT_TRUE(IsOpen(UIID::UI_PassAward));
  // This runs past the point where the slide would have ended, to show that nothing left over from
  // the closed ranking brings it back.
  Run(2.5f);
  EXPECT_FALSE(IsOpen(UIID::UI_Rank));

  // While a win is on record, opening the ranking shows that win's climb again and adds nothing.
  // Clearing the record is what makes the next opening a new climb.
  PendingWin::Clear();  // that win was paid; this is the next one
  UIManager::ShowWin();
  // The second climb starts from the stored rank even when that is zero or negative; such a rank
  // is not mistaken for a missing one, which would draw a new start near 60000.
  EXPECT_EQ(Rank()->curRank, 40 - climbed);
  EXPECT_EQ(UserData::GetPlayerRank(), 40 - climbed - Rank()->subRank);
  EXPECT_EQ(Rank()->curScore, 500 + scored);
  EXPECT_EQ(UserData::GetPlayerScore(), 500 + scored + Rank()->addScore);
}

TEST_F(WinScreensTest, ACounterShowsItsStartOnceAndThenStepsToItsEnd) {
  // After the start value, step i of 10 shows end * i / 10 with the fraction dropped, not a value
  // between start and end. So 500 to 590 goes on with 59, 118 and 177, and an end of -25 gives
  // -2.5, shown as -2 because the cut is toward zero.
  struct Case {
    float start, end;
    const char* prefix;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {500, 590, "", {"500", "59", "118", "177", "236", "295", "354", "413", "472", "531", "590"}},
      {60040, 59990, "# ", {"# 60040", "# 5999", "# 11998", "# 17997", "# 23996", "# 29995", "# 35994", "# 41993",
                            "# 47992", "# 53991", "# 59990"}},
      {10, -25, "", {"10", "-2", "-5", "-7", "-10", "-12", "-15", "-17", "-20", "-22", "-25"}},
  };
  for (const Case& c : cases) {
    engine::Node* node = world->scene.createNode("Counter");
    node->addComponent<engine::RectTransform>();
    auto* text = node->addComponent<engine::Text>();
    auto* counter = node->addComponent<UI_TextAnim>();
    counter->Init(c.start, c.end, c.prefix, 10, 0);
    // Init has already written the start value, so it is the first text recorded. After that a
    // text is added only when it changes, which makes the result independent of how many frames
    // each step lasts.
    std::vector<std::string> seen{text->text};
    for (int frame = 0; frame < 120; ++frame) {
      world->scene.step(kFrame);
      if (text->text != seen.back()) seen.push_back(text->text);
    }
    EXPECT_EQ(seen, c.expected) << c.start << " to " << c.end;
    EXPECT_FALSE(counter->isAnim);
    world->scene.destroy(node);
  }
}

// --------------------------------------------------------------- pass award

TEST_F(WinScreensTest, AStepThatCompletesTheTargetOffersTheClaimThenTheSkipAndKeepsItUntilDecided) {
  // The arguments are type, id and progress, where type 0 is a ball and 1 a hat. One win adds 20
  // to 29, so 85 would become 105 to 114 and is held at 100.
  UserData::SetRecentPassAward(0, 5, 85);
  UIManager::OpenUI(UIID::UI_PassAward, UIID::UI_None);
  UI_PassAward* pass = Pass();
  EXPECT_EQ(pass->progress, 100);
  // At the moment of opening the screen still shows the old progress although the new one is
  // already set. The mask covers what is missing, so its fill is 1 - 0.85 = 0.15 and shrinks to 0
  // at 100%.
  EXPECT_EQ(pass->m_AwardProgress_Text->text, "85%");
  EXPECT_NEAR(pass->m_Mask_Img->fillAmount, 0.15f, 1e-5f);
  EXPECT_FALSE(Shown(pass->m_ADsDraw_Btn_Obj) || Shown(pass->m_Next_Btn_Obj) || Shown(pass->m_Skip_Btn_Obj));
  Run(0.55f);
  EXPECT_NEAR(pass->m_Mask_Img->fillAmount, 0, 1e-5f);
  EXPECT_EQ(pass->m_AwardProgress_Text->text, "100%");
  EXPECT_TRUE(Shown(pass->m_ADsDraw_Btn_Obj));
  EXPECT_FALSE(Shown(pass->m_Skip_Btn_Obj));
  EXPECT_FALSE(Shown(pass->m_Next_Btn_Obj));
  // The skip follows the claim after a delay: it is hidden at 0.55 s and has to be there at 1.55
  // s. The next button stays hidden, since a completed target has to be claimed or skipped.
  Run(1.0f);
  EXPECT_TRUE(Shown(pass->m_Skip_Btn_Obj));

  // Leaving the game here loses nothing: the completed target is offered again.
  EXPECT_EQ(UserData::GetRecentPassAward_Progress(), 100);
  UIManager::OpenUI(UIID::UI_PassAward, UIID::UI_None);
  EXPECT_EQ(pass->awardID, 5);
  EXPECT_EQ(pass->progress, 100);
  // Reopening plays the fill and the skip's delay from the start, so the full 1.6 s is needed
  // again before the skip can be pressed.
  Run(1.6f);

  Press(pass->m_Skip_Btn_Obj);
  EXPECT_FALSE(IsOpen(UIID::UI_PassAward));
  EXPECT_TRUE(IsOpen(UIID::UI_Win));
  EXPECT_FALSE(UserData::IsHasBall(5)) << "a skipped item is not given";
  EXPECT_GE(UserData::GetRecentPassAward_Type(), 0);
  EXPECT_EQ(UserData::GetRecentPassAward_Progress(), 0) << "the next target starts from nothing";
}

TEST_F(WinScreensTest, FromNothingATargetCompletesOnTheFourthOrFifthWin) {
  UserData::SetNoHasAdvert(1);  // no interstitials from the win screens opened in between
  // The steps are random, so several rounds are played. Three wins give at most 3 * 29 = 87, which
  // is never enough, and five give at least 5 * 20 = 100, which always is; the target therefore
  // falls on the fourth or fifth.
  for (int round = 0; round < 6; ++round) {
    UserData::SetRecentPassAward(1, 2, 0);
    int wins = 0;
    while (true) {
      ++wins;
      int32_t before = UserData::GetRecentPassAward_Progress();
      UIManager::OpenUI(UIID::UI_PassAward, UIID::UI_None);
      Run(0.6f);
      // The completing win leaves before the range checks because its step is cut at 100: from 87
      // the progress rises by only 13, which would fail the lower bound of 20.
      if (Pass()->progress == 100) break;
      EXPECT_GE(Pass()->progress - before, 20);
      EXPECT_LE(Pass()->progress - before, 29);
      EXPECT_EQ(UserData::GetRecentPassAward_Progress(), Pass()->progress);
      Press(Pass()->m_Next_Btn_Obj);
      EXPECT_TRUE(IsOpen(UIID::UI_Win));
      UIManager::CloseUIByID(UIID::UI_Win);
      // Ends the otherwise endless loop if the progress ever stops growing; a correct run breaks
      // out on the fifth win at the latest.
      ASSERT_LT(wins, 6);
    }
    EXPECT_TRUE(wins == 4 || wins == 5) << wins;
  }
}

TEST_F(WinScreensTest, AClaimedItemIsOwnedAndWornAndNeverTheNextTarget) {
  // One ball and one hat left to win; the hat is the target and completes now.
  for (const BallData& ball : UI_Config::ballConfig.balls) UserData::SetBallNum(ball.id, ball.id == 4 ? 0 : 1);
  // A count of 0 means the item is not owned and 1 that it is, so only ball 4 and hat 3 can still
  // be targets.
  for (const HatData& hat : UI_Config::hatConfig.hats) UserData::SetHatNum(hat.id, hat.id == 3 ? 0 : 1);
  // From 99 any step reaches 100, so the claim is offered whatever the random draw is.
  UserData::SetRecentPassAward(1, 3, 99);
  UIManager::OpenUI(UIID::UI_PassAward, UIID::UI_None);
  Run(0.6f);
  ASSERT_TRUE(advert->IsRewardReady());
  Press(Pass()->m_ADsDraw_Btn_Obj);
  Run(1.1f);
  ASSERT_TRUE(world->sdk().pressClose());
  // The reward is granted half a second after the advert closes, so 0.6 s is enough to reach the
  // grant and the change to the win screen.
  Run(0.6f);
  EXPECT_TRUE(UserData::IsHasHat(3));
  EXPECT_EQ(UserData::GetRecentHat(), 3);
  EXPECT_EQ(UserData::GetRecentPassAward_Type(), 0) << "the only item left is the ball";
  EXPECT_EQ(UserData::GetRecentPassAward_ID(), 4);
  EXPECT_FALSE(IsOpen(UIID::UI_PassAward));
  EXPECT_TRUE(IsOpen(UIID::UI_Win));
}

TEST_F(WinScreensTest, ANoThanksTappedWhileTheClaimPaysOutIsIgnoredAndTheItemIsGranted) {
  // As in the claim test above, 85 is sure to complete. The wait of 1.6 s on the opened screen
  // also brings up the skip button, which has to be visible before the claim is pressed.
  UserData::SetRecentPassAward(0, 5, 85);
  UIManager::OpenUI(UIID::UI_PassAward, UIID::UI_None);
  Run(1.6f);
  UI_PassAward* pass = Pass();
  ASSERT_TRUE(Shown(pass->m_Skip_Btn_Obj));
  Press(pass->m_ADsDraw_Btn_Obj);
  EXPECT_FALSE(pass->m_Skip_Btn_Obj->getComponent<engine::Button>()->isInteractable()) << "greyed while it pays out";
  Run(1.1f);
  ASSERT_TRUE(world->sdk().pressClose());
  Run(0.1f);
  Press(pass->m_Skip_Btn_Obj);  // "No, thanks" during the half-second payout wait
  EXPECT_TRUE(IsOpen(UIID::UI_PassAward));
  // With the 0.1 s already run this is 0.7 s after the close, past the half-second wait, so the
  // grant has to have happened despite the tap.
  Run(0.6f);
  EXPECT_TRUE(UserData::IsHasBall(5));
  EXPECT_EQ(UserData::GetRecentBall(), 5);
  EXPECT_TRUE(IsOpen(UIID::UI_Win));
}

TEST_F(WinScreensTest, ASkippedItemIsNotTheNextTargetUnlessItIsTheLastAndAnOwnedTargetIsDrawnAgain) {
  UserData::SetNoHasAdvert(1);  // no interstitials from the win screens opened in between
  // One ball and one hat left; the ball is completed and skipped, again and again.
  for (const BallData& ball : UI_Config::ballConfig.balls) UserData::SetBallNum(ball.id, ball.id == 4 ? 0 : 1);
  for (const HatData& hat : UI_Config::hatConfig.hats) UserData::SetHatNum(hat.id, hat.id == 3 ? 0 : 1);
  // Even rounds skip ball 4 and odd rounds hat 3. Neither is ever granted, so each time the other
  // is the one remaining candidate; repeating it guards against a random draw that picks the
  // skipped item only now and then.
  for (int i = 0; i < 20; ++i) {
    int32_t type = i % 2 == 0 ? 0 : 1, id = type == 0 ? 4 : 3;
    UserData::SetRecentPassAward(type, id, 100);
    UIManager::OpenUI(UIID::UI_PassAward, UIID::UI_None);
    Run(1.6f);
    Press(Pass()->m_Skip_Btn_Obj);
    EXPECT_EQ(UserData::GetRecentPassAward_Type(), 1 - type) << "the other item, never the one just skipped";
    UIManager::CloseUIByID(UIID::UI_Win);
  }
  // The last item left comes back after a skip.
  UserData::SetHatNum(3, 1);
  // Hat 3 now counts as owned, which leaves ball 4 as the only item to win. Leaving out the
  // skipped item here would leave no target at all, so it has to come back.
  UserData::SetRecentPassAward(0, 4, 100);
  UIManager::OpenUI(UIID::UI_PassAward, UIID::UI_None);
  Run(1.6f);
  Press(Pass()->m_Skip_Btn_Obj);
  EXPECT_EQ(UserData::GetRecentPassAward_Type(), 0);
  EXPECT_EQ(UserData::GetRecentPassAward_ID(), 4);
  UIManager::CloseUIByID(UIID::UI_Win);

  // A stored target the player came to own (a lotto drew it) is not played for.
  UserData::SetHatNum(3, 0);
  UserData::SetBallNum(4, 1);
  UserData::SetRecentPassAward(0, 4, 40);
  UIManager::OpenUI(UIID::UI_PassAward, UIID::UI_None);
  EXPECT_EQ(Pass()->type, 1);
  EXPECT_EQ(Pass()->awardID, 3);
  // The stored 40 is carried over to hat 3 and this opening adds its usual step of at least 20, so
  // the result is at least 60.
  EXPECT_GE(Pass()->progress, 60) << "the progress won so far goes on toward the new target";
}

TEST_F(WinScreensTest, TheNextTargetIsAnUnownedItemOfTheKindThatIsLeftOrNothing) {
  for (const HatData& hat : UI_Config::hatConfig.hats) UserData::SetHatNum(hat.id, 1);
  // The kind and the item are drawn at random, so one good result would prove little; twenty draws
  // in a row have to avoid hats and owned balls.
  for (int i = 0; i < 20; ++i) {
    UI_PassAward::OnRefreshAward();
    EXPECT_EQ(UserData::GetRecentPassAward_Type(), 0) << "no hat left: always a ball";
    EXPECT_FALSE(UserData::IsHasBall(UserData::GetRecentPassAward_ID()));
  }
  for (const BallData& ball : UI_Config::ballConfig.balls) UserData::SetBallNum(ball.id, 1);
  UI_PassAward::OnRefreshAward();
  // With every item owned the stored type becomes a marker instead of a kind, and opening the pass
  // award then leads on to the win screen within the same call.
  EXPECT_EQ(UserData::GetRecentPassAward_Type(), UI_PassAward::kNothingLeft);

  // With nothing to win the screen is passed over for the win screen.
  UIManager::OpenUI(UIID::UI_PassAward, UIID::UI_None);
  EXPECT_FALSE(IsOpen(UIID::UI_PassAward));
  EXPECT_TRUE(IsOpen(UIID::UI_Win));
  UIManager::CloseUIByID(UIID::UI_Win);
  // An item that becomes available is the target at the next opening.
  UserData::SetHatNum(2, 0);
  UIManager::OpenUI(UIID::UI_PassAward, UIID::UI_None);
  EXPECT_EQ(UserData::GetRecentPassAward_Type(), 1);
  EXPECT_EQ(UserData::GetRecentPassAward_ID(), 2);
}

// ---------------------------------------------------------------------- win

TEST_F(WinScreensTest, TheGoldIsTheLevelsBaseTimesTheMultiplierCutToAWholeNumberWithoutFloatNoise) {
  // The fraction is cut, not rounded: 100 * 1.999 gives 199. But 2.3f is really slightly below
  // 2.3, so a bare cut of the product would give 229; the noise has to be removed first to reach
  // 230. Text that is not a number counts as 0.
  struct Case {
    const char* base;
    float awardVar;
    int32_t gold;
    const char* shown;
  };
  for (const Case& c : {Case{"100", 1.5f, 150, "150"}, Case{"100", 1.25f, 125, "125"}, Case{"100", 1.333f, 133, "133"},
                        Case{"100", 2.3f, 230, "230"}, Case{"10", 1.1f, 11, "11"}, Case{"100", 1.999f, 199, "199"},
                        Case{"24.5", 2, 49, "49"}, Case{"5000", 3, 15000, "15K"}, Case{"oops", 2, 0, "0"},
                        // The validator's reader: a leading "+" is a number, an exponent is not.
                        Case{"+20", 1, 20, "20"}, Case{"1e3", 1, 0, "0"}}) {
    OpenWin(c.base, c.awardVar);
    EXPECT_EQ(Win()->goldNum, c.gold) << c.base << " x " << c.awardVar;
    EXPECT_EQ(Win()->awardData.num, std::to_string(c.gold));
    // Only the label is shortened: 15000 shows as "15K" while goldNum and the award data keep the
    // full amount.
    EXPECT_EQ(Win()->m_AwardNum_Text->text, c.shown);
  }
}

TEST_F(WinScreensTest, ThePlainClaimShowsAfterASecondAndPaysOnceWithTheStageAfterSevenTenths) {
  UserData::SetGold(10);
  WinLevel(2);
  Press(Rank()->m_Close_Btn_Obj);
  Run(0.6f);
  Press(Pass()->m_Next_Btn_Obj);
  UI_Win* win = Win();
  ASSERT_TRUE(IsOpen(UIID::UI_Win));
  CloseInterstitial();
  EXPECT_EQ(game->gameState, GameState::Win);
  // The level's base of 100 times the multiplier 2 passed to WinLevel; with the 10 already held,
  // the payout below has to end at 210.
  EXPECT_EQ(win->goldNum, 200);
  EXPECT_TRUE(Shown(win->m_DoubleDraw_Btn_Obj));
  EXPECT_FALSE(Shown(win->m_Draw_Btn_Obj));
  EXPECT_FALSE(Shown(win->m_Panel_Obj));
  EXPECT_EQ(UserData::GetGameStage(), 1) << "the stage passes with the payout, not before";
  Run(0.9f);
  EXPECT_FALSE(Shown(win->m_Draw_Btn_Obj));
  // Together with the 0.9 s before it this is 1.05 s, just past the second after which the plain
  // claim appears.
  Run(0.15f);
  Press(win->m_Draw_Btn_Obj);
  EXPECT_TRUE(Shown(win->m_Panel_Obj)) << "the panel covers both buttons";
  // These two calls go to the screen directly, past the panel and the button, so it is the
  // screen's own state that has to refuse a second claim.
  win->OnClick_Draw_Btn();  // a second tap that got through pays nothing more
  win->OnDoubleDraw();
  Run(0.6f);
  EXPECT_EQ(UserData::GetGold(), 10);
  EXPECT_TRUE(IsOpen(UIID::UI_Win));
  // The checks stand on both sides of the payout at 0.7 s: nothing is paid after 0.6 s, and all of
  // it after 0.75 s.
  Run(0.15f);
  EXPECT_EQ(UserData::GetGold(), 210);
  EXPECT_EQ(UserData::GetGameStage(), 2);
  EXPECT_FALSE(IsOpen(UIID::UI_Win));
  EXPECT_TRUE(IsOpen(UIID::UI_Main));
  EXPECT_TRUE(IsOpen(UIID::UI_CutTo));
  EXPECT_EQ(Cache().levelData.level, 2) << "the main screen builds the next stage";
  // Time for a payout queued by the two extra calls to land; the gold has to stay at 210.
  Run(1.5f);
  EXPECT_EQ(UserData::GetGold(), 210);
}

TEST_F(WinScreensTest, TheNeedleSweepsSegmentBySegmentAndTurnsBackAtBothEnds) {
  UI_Win* win = Win();
  // The row is built when the screen is first opened: these segments replace the template's.
  win->doubleVarLengths = {100, 100, 100};
  win->doubleVars = {2, 4, 3};
  win->doubleVarSpeed = {300, 600, 900};
  win->doubleVarColors = {};
  OpenWin("50", 1);
  // The edges are running sums of the lengths, centred on zero: three times 100 makes 300, so they
  // run from -150 to 150. A row of n segments has n + 1 edges, which is why id + 1 can be read
  // below.
  EXPECT_EQ(win->doubleVar_List, (std::vector<float>{-150, -50, 50, 150}));
  EXPECT_EQ(win->m_DoubleVar_List_Tra->childCount(), 3u);
  EXPECT_EQ(win->m_DoubleVar_List_Tra->child(1)->child(0)->getComponent<engine::Text>()->text, "x4");

  std::set<int32_t> visited;
  bool turnedAtRight = false, turnedAtLeft = false;
  int32_t lastType = win->moveType;
  // One crossing takes 100/300 + 100/600 + 100/900, about 0.61 s, so the needle turns at both ends
  // well within these frames.
  for (int frame = 0; frame < 240; ++frame) {
    world->scene.step(kFrame);
    float x = win->m_CurDoubleVar_Obj->localPosition().x;
    size_t id = static_cast<size_t>(win->curVarID);
    visited.insert(win->curVarID);
    // The index names the segment under the needle (at the ends it may be just past the edge).
    EXPECT_GE(x, win->doubleVar_List[id] - 16) << frame;
    EXPECT_LE(x, win->doubleVar_List[id + 1] + 16) << frame;
    EXPECT_EQ(win->curSpeed, win->doubleVarSpeed[id]);
    // The label follows the needle every frame: a base of 50 shows +100, +200 or +150 over the
    // segments x2, x4 and x3.
    EXPECT_EQ(win->m_DoubleGoldNum_Text->text, std::string("+").append(std::to_string(50 * win->doubleVars[id])));
    // Type 0 is the move to the right, so a change away from 0 is a turn at the right end and any
    // other change a turn at the left. The conditional picks which of the two flags is set.
    if (win->moveType != lastType) (lastType == 0 ? turnedAtRight : turnedAtLeft) = true;
    lastType = win->moveType;
  }
  EXPECT_EQ(visited.size(), 3u);
  EXPECT_TRUE(turnedAtRight);
  EXPECT_TRUE(turnedAtLeft);
}

TEST_F(WinScreensTest, TheNeedleLeavesTheLabelOfItsSegmentReadable) {
  UI_Win* win = Win();
  OpenWin("50", 1);
  world->scene.step(kFrame);
  auto span = [](engine::Node* n) {  // world y range of a UI element
    engine::Vec3 c[4];
    // The lowest and highest of all four corners are taken, so the range also holds for a part
    // that is rotated or flipped.
    n->getComponent<engine::RectTransform>()->worldCorners(c);
    return std::pair<float, float>{std::min({c[0].y, c[1].y, c[2].y, c[3].y}), std::max({c[0].y, c[1].y, c[2].y, c[3].y})};
  };
  auto [labelLow, labelHigh] = span(win->m_DoubleVar_List_Tra->child(0)->child(0));
  // A label without height would pass the overlap check below without proving anything.
  ASSERT_LT(labelLow, labelHigh);
  size_t parts = 0;
  for (const auto& part : win->m_CurDoubleVar_Obj->children()) {
    if (!part->getComponent<engine::UiImage>()) continue;
    ++parts;
    auto [low, high] = span(part.get());
    EXPECT_TRUE(high <= labelLow || low >= labelHigh) << part->name() << " covers the label";
  }
  EXPECT_GE(parts, 2u);  // it still points at the segment, from above and below
}

TEST_F(WinScreensTest, TheDoubleDrawStopsTheNeedleAndPaysTheMultiplierUnderItAtThePress) {
  UserData::SetGold(0);
  OpenWin("100", 1);
  UI_Win* win = Win();
  // The needle has moved on by now, so the multiplier is not known in advance; it is read from the
  // screen after the press and used for every later amount.
  Run(0.3f);
  ASSERT_TRUE(advert->IsRewardReady());
  Press(win->m_DoubleDraw_Btn_Obj);
  EXPECT_FALSE(win->isMove);
  int32_t multiplier = win->doubleVars[static_cast<size_t>(win->curVarID)];
  EXPECT_EQ(win->curDoubleVar, multiplier);
  float stopped = win->m_CurDoubleVar_Obj->localPosition().x;
  Run(1.1f);
  ASSERT_TRUE(world->sdk().pressClose());
  Run(0.6f);  // the reward comes half a second after the close
  EXPECT_EQ(win->m_CurDoubleVar_Obj->localPosition().x, stopped);
  EXPECT_EQ(win->goldNum, 100 * multiplier);
  EXPECT_EQ(win->m_AwardNum_Text->text, std::to_string(100 * multiplier));
  // The coins are paid 0.7 s after the reward, which itself came half a second after the close;
  // 0.6 + 0.8 s covers both.
  Run(0.8f);
  EXPECT_EQ(UserData::GetGold(), 100 * multiplier);
  EXPECT_EQ(UserData::GetGameStage(), 2);
  EXPECT_TRUE(IsOpen(UIID::UI_Main));
}

TEST_F(WinScreensTest, APlainClaimTappedWhileTheDoublingPaysOutIsIgnoredAndTheMultipliedGoldIsPaid) {
  UserData::SetGold(0);
  OpenWin("100", 1);
  // The plain claim has to be on screen before the doubling is pressed, otherwise there would be
  // no button to tap during the wait.
  Run(1.1f);
  UI_Win* win = Win();
  Press(win->m_DoubleDraw_Btn_Obj);
  int32_t multiplier = win->curDoubleVar;
  EXPECT_FALSE(win->m_Draw_Btn_Obj->getComponent<engine::Button>()->isInteractable()) << "greyed while it pays out";
  Run(1.1f);
  ASSERT_TRUE(world->sdk().pressClose());
  Run(0.1f);
  Press(win->m_Draw_Btn_Obj);  // the plain gold tapped during the half-second payout wait
  EXPECT_FALSE(win->IsRewardTaken());
  // Long enough for the reward and the coins. If the early tap had counted, the gold would be 100
  // or the stage would have passed twice.
  Run(1.5f);
  EXPECT_EQ(UserData::GetGold(), 100 * multiplier);
  EXPECT_EQ(UserData::GetGameStage(), 2) << "the stage passes once";
}

TEST_F(WinScreensTest, ADoublingAdvertLeftEarlyGivesTheButtonsBackAndThePlainClaimPays) {
  UserData::SetGold(0);
  OpenWin("100", 1);
  Run(1.1f);
  Press(Win()->m_DoubleDraw_Btn_Obj);
  Run(0.3f);
  world->sdk().backOut();
  // After an advert is left, the screen goes on waiting for a reward that may still arrive. Only
  // when that time has run out are the buttons given back, so the wait has to exceed it.
  Run(GameAdvert::kLateRewardSeconds + 0.5f);  // no late reward came
  EXPECT_FALSE(Win()->IsWaitingForReward());
  Press(Win()->m_Draw_Btn_Obj);
  Run(0.8f);
  EXPECT_EQ(UserData::GetGold(), 100);
}

// ------------------------------------------------------------- once per win

TEST_F(WinScreensTest, AWinsScreensOpenedAgainGrantTheClimbTheStepAndTheReportOnce) {
  UserData::SetNoHasAdvert(1);
  UserData::SetGold(0);
  UserData::SetRecentPassAward(0, 5, 10);
  UserData::SetPlayerRankAndScore(60000, 0);
  int32_t rank = UserData::GetPlayerRank();
  WinLevel(2);
  int32_t climbed = UserData::GetPlayerRank();
  int32_t score = UserData::GetPlayerScore();
  EXPECT_LT(climbed, rank);
  Press(Rank()->m_Close_Btn_Obj);
  Run(0.6f);
  int32_t progress = UserData::GetRecentPassAward_Progress();
  // From 10 one step leads to 30 to 39, well short of 100, so the next button is sure to be the
  // one showing.
  EXPECT_GT(progress, 10);
  Press(Pass()->m_Next_Btn_Obj);
  ASSERT_TRUE(IsOpen(UIID::UI_Win));

  // The same win's screens again (as a replay of them would open them).
  UIManager::OpenUI(UIID::UI_Rank, UIID::UI_None);
  EXPECT_EQ(UserData::GetPlayerRank(), climbed);
  EXPECT_EQ(UserData::GetPlayerScore(), score);
  EXPECT_EQ(Rank()->curRank, rank) << "the climb is shown again from where it started";
  UIManager::OpenUI(UIID::UI_PassAward, UIID::UI_None);
  Run(0.6f);
  EXPECT_EQ(UserData::GetRecentPassAward_Progress(), progress);
  EXPECT_EQ(Pass()->progress, progress);
  Press(Pass()->m_Next_Btn_Obj);
  auto events = world->Analytics();
  // The win screen has been opened twice by now, so reporting at every opening would be counted
  // twice here.
  EXPECT_EQ(std::count(events.begin(), events.end(), "GameLevel/Win/level_1"), 1);

  Run(1.1f);
  Press(Win()->m_Draw_Btn_Obj);
  Run(0.8f);
  EXPECT_EQ(UserData::GetGold(), 200);
  EXPECT_EQ(UserData::GetGameStage(), 2);
  // The claim pays the gold, passes the stage and drops the record, so the next start finds
  // nothing to settle.
  EXPECT_FALSE(PendingWin::Load().has_value());
}

TEST_F(WinScreensTest, AGameLeftBeforeTheClaimPaysTheWinAtItsNextStartAndPassesTheStage) {
  struct Case {
    const char* name;
    bool doubled;  // the doubling advert was earned before the game ended
  };
  for (const Case& c : {Case{"on the win screen", false}, Case{"with the doubling earned", true}}) {
    // The second case has to begin like the first: no record, stage 1, 5 gold and a cache without
    // the level built for the case before.
    PendingWin::Clear();
    UserData::SetGameStage(1);
    UserData::SetGold(5);
    Cache().OnReset();
    WinLevel(2);
    Press(Rank()->m_Close_Btn_Obj);
    Run(0.6f);
    Press(Pass()->m_Next_Btn_Obj);
    CloseInterstitial();
    int32_t multiplier = 1;
    // Read before the doubling, because the reward replaces goldNum with the multiplied amount and
    // the multiplier would then be counted twice below.
    const int32_t base = Win()->goldNum;
    if (c.doubled) {
      Press(Win()->m_DoubleDraw_Btn_Obj);
      multiplier = Win()->curDoubleVar;
      Run(1.1f);
      ASSERT_TRUE(world->sdk().pressClose());
      Run(0.55f);  // paid and shown; the game ends before the coins land
      ASSERT_TRUE(Win()->IsRewardTaken());
    }
    // Taken after the win's climb; settling has to leave it alone, since the rank was already
    // stored when the ranking opened.
    int32_t rank = UserData::GetPlayerRank();
    EXPECT_EQ(UserData::GetGameStage(), 1) << c.name;
    EXPECT_EQ(UserData::GetGold(), 5) << c.name;

    // The next start.
    EXPECT_TRUE(PendingWin::SettleAtStart()) << c.name;
    // The plain case gives 5 + 200 = 205, from a base of 100 and a multiplier of 2. In the doubled
    // case the 200 is multiplied again, for instance by 3 to give 605.
    EXPECT_EQ(UserData::GetGold(), 5 + base * multiplier) << c.name;
    EXPECT_EQ(UserData::GetGameStage(), 2) << c.name;
    EXPECT_EQ(UserData::GetPlayerRank(), rank) << c.name;
    EXPECT_FALSE(PendingWin::SettleAtStart()) << c.name << ": paid once";
    EXPECT_EQ(UserData::GetGold(), 5 + base * multiplier) << c.name;
    // The interrupted win screen is closed by hand and the main screen opened, because the next
    // case starts by pressing its start button.
    UIManager::CloseAllUI();
    UIManager::OpenUI(UIID::UI_Main, UIID::UI_None);
  }
}

TEST(PendingWinRecord, ReadsOnlyWhatItWroteAndAStoreWithoutOneLoadsAsBefore) {
  engine::SettingsStore store;
  UserData::Bind(&store);
  UserData::SetGameStage(3);
  EXPECT_FALSE(PendingWin::Load().has_value());
  EXPECT_FALSE(PendingWin::SettleAtStart());
  // The single key is the stage set above: neither loading nor settling may write anything when
  // there is no record.
  EXPECT_EQ(store.size(), 1u) << "nothing written for an old store";

  PendingWin win;
  // The stage has to equal the stored game stage, or the record would not load back.
  win.stage = 3;
  win.gold = 120;
  win.multiplier = 5;
  win.ranked = true;
  win.rankGain = 44;
  win.scoreGain = 90;
  win.passStepped = true;
  win.Save();
  std::optional<PendingWin> back = PendingWin::Load();
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->ToText(), win.ToText());
  // The payout is the gold times the multiplier, 120 * 5 = 600.
  EXPECT_EQ(back->Payout(), 600);
  // In turn: no text, too few fields, one field too many, a stage of 0, negative gold and a field
  // that is not a number. A record is read whole or not at all.
  for (const char* bad : {"", "3 120", "3 120 5 1 44 90 1 0 9", "0 120 1 0 0 0 0 0", "3 -5 1 0 0 0 0 0", "3 x 1 0 0 0 0 0"})
    EXPECT_FALSE(PendingWin::FromText(bad).has_value()) << bad;
  UserData::SetGameStage(4);
  EXPECT_FALSE(PendingWin::Load().has_value()) << "a record of a stage already passed is stale";
  EXPECT_FALSE(PendingWin::SettleAtStart());
  EXPECT_FALSE(store.hasKey(PendingWin::kKey));
  // The store is a local of this test, so UserData must let go of it before it is destroyed.
  UserData::Bind(nullptr);
}

class WinScreensNoAdvertTest : public WinScreensTest {
 protected:
  // A fill rate of 0 means no request for an advert is ever filled, so none becomes ready.
  std::vector<std::string> AdOverrides() const override { return {"fillRate=0"}; }
};

TEST_F(WinScreensNoAdvertTest, WithNoAdvertReadyTheDoubleDrawSaysSoAndThePlainClaimStillPays) {
  UserData::SetGold(0);
  OpenWin("80", 1);
  Run(1.1f);
  Press(Win()->m_DoubleDraw_Btn_Obj);
  ASSERT_TRUE(IsOpen(UIID::UI_Prompt));
  EXPECT_EQ(Get<UI_Prompt>(UIID::UI_Prompt)->m_Prompt_Info_Text->text, config->GetTxt("txt_prompt_info_1"));
  EXPECT_TRUE(IsOpen(UIID::UI_Win));
  // Time enough for a payout to land if the failed doubling had started one; the gold has to stay
  // at 0.
  Run(2);
  EXPECT_EQ(UserData::GetGold(), 0);
  Press(Win()->m_Draw_Btn_Obj);
  Run(0.8f);
  EXPECT_EQ(UserData::GetGold(), 80);
}

TEST_F(WinScreensNoAdvertTest, WithNothingClaimableTheCompletedItemIsOfferedAgainAfterTheNextWin) {
  // From 90 any step completes the target, so the claim button is showing after the fill.
  UserData::SetRecentPassAward(0, 6, 90);
  UIManager::OpenUI(UIID::UI_PassAward, UIID::UI_None);
  Run(0.6f);
  Press(Pass()->m_ADsDraw_Btn_Obj);
  EXPECT_TRUE(IsOpen(UIID::UI_PassAward)) << "no advert: the screen stays";
  EXPECT_FALSE(UserData::IsHasBall(6));
  UIManager::CloseUIByID(UIID::UI_PassAward);  // the game is left here
  UIManager::OpenUI(UIID::UI_PassAward, UIID::UI_None);
  EXPECT_EQ(Pass()->awardID, 6);
  EXPECT_EQ(Pass()->progress, 100);
}

// --------------------------------------------------------------------- loop

TEST_F(WinScreensTest, WinsLoopFromTheMainScreenThroughTheThreeScreensBackToTheNextStage) {
  UserData::SetGold(0);
  int32_t gold = 0;
  // Each round starts from what the last one left behind, so a wrong stage, screen or gold amount
  // shows up in the round after it.
  for (int32_t stage = 1; stage <= 3; ++stage) {
    ASSERT_EQ(UserData::GetGameStage(), stage);
    ASSERT_TRUE(IsOpen(UIID::UI_Main));
    Press(Get<UI_Main>(UIID::UI_Main)->m_StartGame_Btn_Obj);
    int32_t rankBefore = UserData::GetPlayerRank();
    Cache().SetAwardVar(2);
    game->OnGame_Win();
    ASSERT_TRUE(IsOpen(UIID::UI_Rank));
    EXPECT_LT(UserData::GetPlayerRank(), rankBefore);
    Run(0.2f);
    Press(Rank()->m_Close_Btn_Obj);
    ASSERT_TRUE(IsOpen(UIID::UI_PassAward));
    Run(0.6f);
    // Which button shows depends on whether this step completed the target. If it did, the skip
    // needs another second, 1.6 s in all since the screen opened.
    if (Shown(Pass()->m_Next_Btn_Obj)) Press(Pass()->m_Next_Btn_Obj);
    else {
      Run(1.0f);
      Press(Pass()->m_Skip_Btn_Obj);
    }
    ASSERT_TRUE(IsOpen(UIID::UI_Win));
    EXPECT_FALSE(IsOpen(UIID::UI_Play));
    CloseInterstitial();
    // Every claim is the plain one, so the amount shown on opening is exactly what has to arrive.
    gold += Win()->goldNum;
    Run(1.05f);
    Press(Win()->m_Draw_Btn_Obj);
    Run(0.75f);
    EXPECT_EQ(UserData::GetGold(), gold);
    Run(1.3f);  // the transition has played
  }
  // The three bases, each at the multiplier 2: 200 + 80 + 100 = 380. This also proves that each
  // round played its own level and not the first one again.
  EXPECT_EQ(gold, 2 * 100 + 2 * 40 + 2 * 50);
  EXPECT_EQ(UserData::GetGameStage(), 4);
  EXPECT_EQ(UIManager::instance->curUIID, UIID::UI_Main);
}

}  // namespace
