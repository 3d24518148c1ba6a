// The whole loop soaked: the bot plays the real game scene through every
// screen, with adverts that fill and fail at random, and after every stage
// the store and the analytics log must agree with what the screens showed:
// the stage moves once per win or paid skip and never on a fail, the gold is
// the sum of the payouts seen, every owned item came from the start, a lotto
// or a pass-award claim, the worn items are owned, the level events match
// the results, every interstitial shown was reported as the pressure rule
// let it, a won stage's first-stage lesson was given, and no
// advertising id is sent anywhere. A few stages here; AA_SOAK_STAGES=200 (or
// more) for the long run, which also holds memory flat from stage 20 on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "app/autoplay.h"
#include "app/game_world.h"
#include "data/static_data.h"
#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/ads/ads_system.h"
#include "engine/analytics/advertising_id.h"
#include "engine/analytics/analytics_system.h"
#include "engine/assets/resources.h"
#include "engine/core/scene.h"
#include "engine/store/settings_store.h"
#include "match/match_hooks.h"

namespace {

int32_t StagesToPlay() {
  const char* text = std::getenv("AA_SOAK_STAGES");
  int32_t n = text ? std::atoi(text) : 0;
  return n > 0 ? n : 10;
}

double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

std::set<std::pair<int32_t, int32_t>> OwnedItems() {
  std::set<std::pair<int32_t, int32_t>> owned;
  for (const BallData& ball : UI_Config::ballConfig.balls)
    if (UserData::IsHasBall(ball.id)) owned.insert({0, ball.id});
  for (const HatData& hat : UI_Config::hatConfig.hats)
    if (UserData::IsHasHat(hat.id)) owned.insert({1, hat.id});
  return owned;
}

class SoakTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Resources::setSharedRoot(std::filesystem::path(AA_SOURCE_DIR) / "assets");
    app::registerAllComponents();
    UserData::Bind(&store);
    scene = std::make_unique<engine::Scene>(20261225);
    app::WorldServices services;
    services.store = &store;
    services.unattended = true;
    services.adsOverrides = {"fillRate=0.75", "showFailRate=0.1", "lateRate=0.2", "seed=9"};
    app::installSystems(*scene, nullptr, services);
    std::string error;
    ASSERT_NE(app::loadGameScene(*scene, &error), nullptr) << error;
  }
  void TearDown() override {
    scene.reset();
    MatchHooks::Reset();
    UserData::Bind(nullptr);
  }

  // Analytics events of the game ("analytics" sink) as "event/parameter/value".
  std::multiset<std::string> Events() const {
    std::multiset<std::string> out;
    auto* analytics = engine::AnalyticsSystem::of(*scene);
    for (const auto& r : analytics->eventLog().records())
      if (r.sink == engine::AnalyticsSdk::kSinkName) out.insert(r.event + "/" + r.parameter + "/" + r.value);
    return out;
  }
  static size_t Count(const std::multiset<std::string>& events, const std::string& prefix) {
    return static_cast<size_t>(std::count_if(events.begin(), events.end(),
                                             [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
  }

  engine::SettingsStore store;
  std::unique_ptr<engine::Scene> scene;
};

TEST_F(SoakTest, EveryStageThroughTheScreensKeepsTheStoreAndTheLogInStep) {
  const int32_t stages = StagesToPlay();
  app::Autoplay bot(*scene, {.levels = stages, .skill = 0.6f, .throughScreens = true});

  const int32_t goldAtStart = UserData::GetGold();
  const auto ownedAtStart = OwnedItems();
  int32_t stage = UserData::GetGameStage();
  int32_t starts = 0, wins = 0, fails = 0, checked = 0;
  std::set<int32_t> won;
  int32_t lottos = 0, claims = 0;
  size_t owned = ownedAtStart.size();
  double rss20 = 0, rssLast = 0;
  bot.onStage = [&](const app::AutoplayReport& r) {
    SCOPED_TRACE(app::Autoplay::format(r));
    const app::PilotLedger& ledger = bot.pilot()->ledger();
    ++starts;
    ++checked;
    // The stage: once per win and once per skip the advert paid, never on a fail.
    bool skipped = r.result == "fail" && r.choice.size() >= 4 && r.choice.compare(r.choice.size() - 4, 4, "skip") == 0;
    ASSERT_TRUE(r.result == "win" || r.result == "fail") << "the run should only win or lose stages";
    (r.result == "win" ? wins : fails) += 1;
    if (r.result == "win") won.insert(r.stage);
    int32_t expected = stage + (r.result == "win" || skipped ? 1 : 0);
    EXPECT_EQ(UserData::GetGameStage(), expected);
    stage = UserData::GetGameStage();

    // The gold: what the screens were seen to pay, less the lottos; never negative.
    EXPECT_EQ(UserData::GetGold(), goldAtStart + ledger.goldSeen);
    EXPECT_GE(UserData::GetGold(), 0);

    // The items: from the start, a lotto (one each) or a pass-award claim (at most one each).
    auto now = OwnedItems();
    EXPECT_TRUE(std::includes(now.begin(), now.end(), ownedAtStart.begin(), ownedAtStart.end()));
    size_t gained = now.size() - owned;
    size_t newLottos = static_cast<size_t>(ledger.lottos - lottos), newClaims = static_cast<size_t>(ledger.passClaims - claims);
    EXPECT_GE(gained, newLottos);
    EXPECT_LE(gained, newLottos + newClaims);
    owned = now.size();
    lottos = ledger.lottos;
    claims = ledger.passClaims;
    // The first-stage lessons ran in the real scene without holding the bot up:
    // a won stage of a kind means its lesson was given.
    if (r.result == "win") {
      EXPECT_TRUE(UserData::IsTutorialShown(r.mode == 2 ? UserData::kTutorialRunner : UserData::kTutorialDuel));
    }
    EXPECT_TRUE(UserData::IsHasBall(UserData::GetRecentBall())) << "the worn ball is owned";
    EXPECT_TRUE(UserData::GetRecentHat() == 0 || UserData::IsHasHat(UserData::GetRecentHat()))
        << "the worn hat (0: none) is owned";

    // The log: one start per stage played, a win or fail report per result,
    // the pass-level reports at most once, each interstitial shown reported.
    auto events = Events();
    EXPECT_EQ(Count(events, "GameLevel/Start/"), static_cast<size_t>(starts));
    EXPECT_EQ(Count(events, "GameLevel/Win/"), static_cast<size_t>(wins));
    EXPECT_EQ(Count(events, "GameLevel/Fail/"), static_cast<size_t>(fails));
    EXPECT_EQ(Count(events, "PassLevel_5/"), won.count(5));
    EXPECT_EQ(Count(events, "PassLevel_10/"), won.count(10));
    // Reported as the rule lets one show; it may then fail to show.
    size_t reported = Count(events, "Show_Interstitial/");
    EXPECT_GE(reported, static_cast<size_t>(ledger.interstitials));
    EXPECT_LE(reported, static_cast<size_t>(ledger.interstitials) + engine::AdsSystem::sdkOf(*scene)->counters().failedShows);

    if (checked == 20) rss20 = ResidentMiB();
    rssLast = ResidentMiB();
  };
  for (int64_t frame = 0; !bot.finished() && frame < int64_t{stages} * 60 * 400; ++frame) {
    scene->step(1.0f / 60);
    bot.update();
  }
  ASSERT_FALSE(bot.stopped()) << "the bot got stuck (see the log)";
  EXPECT_EQ(checked, stages);

  // No advertising id in anything sent.
  auto* analytics = engine::AnalyticsSystem::of(*scene);
  std::string id = store.getString(engine::AdvertisingIdPlugin::kStoreKey);
  if (!id.empty()) {
    for (const auto& r : analytics->eventLog().records())
      EXPECT_EQ((r.event + r.parameter + r.value).find(id), std::string::npos) << r.event;
  }

  const app::PilotLedger& l = bot.pilot()->ledger();
  std::printf("soak: %d stages, %d won, %d failed; gold paid %lld, lottos %d, items %zu, interstitials %d, rewarded %d, "
              "shop visits %d, settings visits %d\n",
              checked, wins, fails, static_cast<long long>(l.goldPaid), l.lottos, owned, l.interstitials, l.rewarded,
              l.shopVisits, l.settingsVisits);
  if (checked >= 200) {
    std::printf("soak: resident memory %.1f MiB at stage 20, %.1f MiB at stage %d\n", rss20, rssLast, checked);
    EXPECT_LE(rssLast - rss20, 5.0) << "memory grows over the run";
  }
}

}  // namespace
