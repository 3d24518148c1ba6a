// The simulated SDK on its own: outcomes, event order, timing and scripts,
// driven by hand with advance().
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/mobile_ads.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Records every event of the adverts it watches as short strings.
struct EventLog {
  // The handlers set by watch() hold a bare pointer to this log, so it has to stay in place and
  // outlive the adverts that can still fire.
  std::vector<std::string> events;
  // Sets the common handlers first, then uses dynamic_cast to add those that only some kinds of
  // advert have. A rewarded advert takes both branches, a banner neither. A reward of 1 "coins" is
  // recorded as "reward:1:coins".
  void watch(const std::shared_ptr<Advert>& ad) {
    ad->onLoaded = [this] { events.push_back("loaded"); };
    ad->onFailedToLoad = [this](const AdError& e) { events.push_back("failedToLoad:" + e.message); };
    ad->onOpening = [this] { events.push_back("opening"); };
    ad->onClosed = [this] { events.push_back("closed"); };
    if (auto* f = dynamic_cast<FullScreenAdvert*>(ad.get()))
      f->onFailedToShow = [this](const AdError& e) { events.push_back("failedToShow:" + e.message); };
    if (auto* r = dynamic_cast<RewardedAd*>(ad.get()))
      r->onEarnedReward = [this](const AdReward& w) {
        events.push_back("reward:" + std::to_string(w.amount) + ":" + w.type);
      };
  }
  // Hands over the events and leaves the list empty, so each call returns only what came since the
  // previous one.
  std::vector<std::string> take() { return std::exchange(events, {}); }
};

void run(MobileAds& ads, float seconds, float frame = 0.1f) {
  // Advances in whole frames and may overshoot: 0.5 s is five advances of 0.1 s, while 0.25 s
  // would be three. The margin keeps float drift from adding another.
  for (float t = 0; t < seconds - 1e-4f; t += frame) ads.advance(frame);
}

// The short latency and the 5 s countdown are set before the overrides are applied, so an override
// such as "loadLatency=0" wins over them.
AdsSettings quick(std::vector<std::string> overrides = {}) {
  AdsSettings s;
  s.loadLatency = 0.5f;
  s.rewardedCountdown = 5;
  for (const auto& o : overrides) EXPECT_TRUE(s.applyOverride(o)) << o;
  return s;
}

TEST(MobileAds, InitialiseCompletesAfterItsLatencyFromAdvance) {
  MobileAds ads(quick({"initLatency=0.3"}));
  int done = 0;
  ads.initialize([&] { ++done; });
  EXPECT_EQ(done, 0) << "never inside the call";
  // 0.2 s falls short of the 0.3 s latency; the second advance brings the total to 0.4 s.
  ads.advance(0.2f);
  EXPECT_EQ(done, 0);
  ads.advance(0.2f);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(ads.initialized());
}

TEST(MobileAds, RewardedCycleOrderAndTiming) {
  MobileAds ads(quick());
  EventLog log;
  auto ad = ads.createRewarded("unit-3");
  log.watch(ad);
  ad->load();
  ads.advance(0.4f);
  EXPECT_TRUE(log.take().empty()) << "the load takes its latency";
  EXPECT_FALSE(ad->isLoaded());
  // This brings the total to exactly the 0.5 s latency: the load is due when the time is reached,
  // not only once it is exceeded.
  ads.advance(0.1f);
  EXPECT_EQ(log.take(), std::vector<std::string>{"loaded"});
  EXPECT_TRUE(ad->isLoaded());

  ad->show();
  // The state changes inside show() itself, although the opening event waits for the next advance.
  EXPECT_FALSE(ad->isLoaded()) << "an advert on screen is not ready to show";
  ads.advance(0.1f);
  EXPECT_EQ(log.take(), std::vector<std::string>{"opening"});
  ASSERT_NE(ads.session(), nullptr);
  EXPECT_FALSE(ads.pressClose()) << "no close button before the countdown ends";
  // At most 4.9 s have passed since show() after this, just short of the 5 s countdown. The 0.2 s
  // advance below carries it over.
  run(ads, 4.8f);
  EXPECT_TRUE(log.take().empty()) << "no reward before the countdown has run out";
  EXPECT_FALSE(ads.session()->closable());
  ads.advance(0.2f);
  EXPECT_EQ(log.take(), std::vector<std::string>{"reward:1:coins"});
  EXPECT_TRUE(ads.pressClose());
  // The session ends inside pressClose(), so code that polls it sees the advert gone before
  // onClosed has run.
  EXPECT_EQ(ads.session(), nullptr);
  EXPECT_TRUE(log.take().empty()) << "the close event comes from the next advance";
  ads.advance(0.01f);
  EXPECT_EQ(log.take(), std::vector<std::string>{"closed"});
  EXPECT_EQ(ad->state(), AdState::Used);
}

TEST(MobileAds, LeavingEarlyClosesWithoutReward) {
  MobileAds ads(quick());
  EventLog log;
  auto ad = ads.createRewarded("unit-3");
  log.watch(ad);
  ad->load();
  run(ads, 0.5f);
  ad->show();
  run(ads, 3);
  ads.backOut();
  // Runs well past the moment the 5 s countdown would have ended, to show that no reward turns up
  // afterwards.
  run(ads, 5);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"loaded", "opening", "closed"}));
}

TEST(MobileAds, InterstitialClosesAfterItsSkipTimeAndPaysNothing) {
  MobileAds ads(quick({"interstitialCountdown=5", "interstitialCloseAfter=3"}));
  EventLog log;
  auto ad = ads.createInterstitial("unit-2");
  log.watch(ad);
  ad->load();
  run(ads, 0.5f);
  ad->show();
  // 2.9 s is just under the 3 s skip time. With 0.2 s more the button works, although the 5 s
  // countdown is still running.
  run(ads, 2.9f);
  EXPECT_FALSE(ads.pressClose());
  run(ads, 0.2f);
  EXPECT_TRUE(ads.pressClose());
  ads.advance(0.1f);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"loaded", "opening", "closed"}));
}

// A watcher that tells adverts apart by address misses the next one when it
// is made where the last one was freed; the session number tells them apart.
TEST(MobileAds, EachShowHasItsOwnSessionNumber) {
  MobileAds ads(quick({"interstitialCountdown=1", "interstitialCloseAfter=1", "autoClose=true"}));
  std::vector<uint64_t> numbers;
  for (int i = 0; i < 3; ++i) {
    auto ad = ads.createInterstitial("unit-2");
    ad->load();
    run(ads, 0.5f);
    ad->show();
    // The session exists as soon as show() returns, before an advance has delivered the opening
    // event.
    ASSERT_NE(ads.session(), nullptr);
    numbers.push_back(ads.session()->number);
    // Outlasts the 1 s countdown, after which autoClose ends the session without a press.
    run(ads, 1.5f);
    ASSERT_EQ(ads.session(), nullptr);
    ad->destroy();
  }
  // Neighbours are compared because a watcher only remembers the last number it saw.
  EXPECT_NE(numbers[0], numbers[1]);
  EXPECT_NE(numbers[1], numbers[2]);
  EXPECT_NE(numbers[0], 0u) << "0 is what a watcher starts from";
}

TEST(MobileAds, AutoCloseNeedsNoClick) {
  MobileAds ads(quick({"autoClose=true"}));
  EventLog log;
  auto ad = ads.createRewarded("unit-3");
  log.watch(ad);
  ad->load();
  run(ads, 0.5f);
  ad->show();
  run(ads, 5.2f);
  EXPECT_EQ(ads.session(), nullptr);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"loaded", "opening", "reward:1:coins", "closed"}));
}

TEST(MobileAds, FillRateDecidesWithItsOwnSeededStream) {
  struct Case {
    float fillRate;
    int minFills, maxFills;
  } cases[] = {{0, 0, 0}, {1, 200, 200}, {0.3f, 40, 80}};
  for (const auto& c : cases) {
    AdsSettings s = quick();
    s.fillRate = c.fillRate;
    s.seed = 9;
    std::vector<bool> outcomes[2];
    for (auto& outcome : outcomes) {
      // A new SDK for each pass restarts the random stream from the seed. Sharing one would let
      // the second pass carry on where the first stopped.
      MobileAds ads(s);
      for (int i = 0; i < 200; ++i) {
        auto ad = ads.createInterstitial("unit-2");
        bool filled = false;
        ad->onLoaded = [&] { filled = true; };
        ad->load();
        ads.advance(0.5f);
        outcome.push_back(filled);
      }
    }
    int fills = static_cast<int>(std::count(outcomes[0].begin(), outcomes[0].end(), true));
    EXPECT_GE(fills, c.minFills) << c.fillRate;
    EXPECT_LE(fills, c.maxFills) << c.fillRate;
    // Compares the whole sequence, not just the totals, so the same loads must fill in the same
    // order.
    EXPECT_EQ(outcomes[0], outcomes[1]) << "the same seed gives the same fills";
  }
}

TEST(MobileAds, ScriptedFailuresComeFirstThenTheFillRate) {
  // Each load uses up one entry of the load script. The "ok" fills in spite of the fill rate of 0,
  // and the fourth load finds the script empty and falls back to that rate.
  MobileAds ads(quick({"rewarded.load=fail,fail,ok", "rewarded.show=fail", "fillRate=0"}));
  EventLog log;
  auto ad = ads.createRewarded("unit-3");
  log.watch(ad);
  for (int i = 0; i < 4; ++i) {
    // The fourth pass loads an advert that the third has already filled; it counts as a new
    // request and can fail.
    ad->load();
    run(ads, 0.5f);
  }
  auto events = log.take();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0], "failedToLoad:Scripted load failure.");
  EXPECT_EQ(events[1], "failedToLoad:Scripted load failure.");
  EXPECT_EQ(events[2], "loaded");
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  EXPECT_EQ(events[3].rfind("failedToLoad:No fill", 0), 0u) << "after the script, fill rate 0 never fills";

  ad = ads.createRewarded("unit-3");
  log.watch(ad);
  // Replaces the settings of a running SDK. The fill rate of 0 goes with the old ones, so this
  // load succeeds and only show() is scripted to fail.
  ads.setSettings(quick({"rewarded.show=fail"}));
  ad->load();
  run(ads, 0.5f);
  ad->show();
  ads.advance(0.1f);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"loaded", "failedToShow:Scripted show failure."}));
  EXPECT_EQ(ads.session(), nullptr);
}

// Duplicate and late events: what the game must survive by paying once.
TEST(MobileAds, DuplicateAndLateEventScripts) {
  struct Case {
    // The word override is special only after a member function's declarator, so it is a legal
    // field name here.
    const char* override;
    std::vector<std::string> events;
  } cases[] = {
      {"rewarded.duplicates=none", {"opening", "reward:1:coins", "closed"}},
      {"rewarded.duplicates=reward", {"opening", "reward:1:coins", "reward:1:coins", "closed"}},
      {"rewarded.duplicates=closed", {"opening", "reward:1:coins", "closed", "closed"}},
      {"rewarded.late=reward", {"opening", "closed", "reward:1:coins"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.override);
    MobileAds ads(quick({c.override}));
    EventLog log;
    auto ad = ads.createRewarded("unit-3");
    log.watch(ad);
    ad->load();
    run(ads, 0.5f);
    // Drops the "loaded" event, so the expected lists can begin with "opening".
    log.take();
    ad->show();
    run(ads, 5.1f);
    EXPECT_TRUE(ads.pressClose());
    ads.advance(0.1f);
    if (std::string(c.override).find("late") != std::string::npos) {
      // Looks at the list without emptying it, so the take() below still returns the whole
      // sequence from "opening" on.
      EXPECT_EQ(log.events.back(), "closed") << "the late reward waits lateDelay after the close";
      run(ads, 0.5f);
    }
    EXPECT_EQ(log.take(), c.events);
  }
}

TEST(MobileAds, ShowRefusedWhenNotLoadedOrAnotherIsOnScreen) {
  MobileAds ads(quick());
  EventLog log;
  auto first = ads.createInterstitial("unit-2");
  auto second = ads.createRewarded("unit-3");
  log.watch(first);
  log.watch(second);
  second->show();
  // Refusals have no latency, but they too come from an advance and not from inside show().
  ads.advance(0.01f);
  EXPECT_EQ(log.take(), std::vector<std::string>{"failedToShow:The advert is not loaded."});
  first->load();
  second->load();
  run(ads, 0.5f);
  log.take();
  first->show();
  // The first advert holds the screen from the moment its show() returned, so this one is refused
  // with no advance in between.
  second->show();
  ads.advance(0.01f);
  EXPECT_EQ(log.take(),
            (std::vector<std::string>{"opening", "failedToShow:Another full-screen advert is on screen."}));
  EXPECT_TRUE(second->isLoaded()) << "a refused show keeps the advert for later";
}

TEST(MobileAds, DestroyedOrDroppedAdvertsGetNoEvents) {
  MobileAds ads(quick());
  EventLog log;
  auto destroyed = ads.createRewarded("unit-3");
  log.watch(destroyed);
  destroyed->load();
  // Destroyed while its load is pending. The local pointer keeps the object alive, so this covers
  // destroy() alone; the block below covers letting go of the last pointer.
  destroyed->destroy();
  int dropped = 0;
  {
    auto ad = ads.createInterstitial("unit-2");
    ad->onLoaded = [&] { ++dropped; };
    ad->load();
  }
  run(ads, 1);
  EXPECT_TRUE(log.take().empty());
  EXPECT_EQ(dropped, 0);

  auto shown = ads.createRewarded("unit-3");
  log.watch(shown);
  shown->load();
  run(ads, 0.5f);
  shown->show();
  ads.advance(0.1f);
  shown->destroy();
  // Longer than the 5 s countdown, so a reward or close event still pending would have shown up.
  // Destroying an advert on screen sends neither.
  run(ads, 6);
  EXPECT_EQ(ads.session(), nullptr) << "destroying the advert on screen takes its panel away";
  EXPECT_EQ(log.take(), (std::vector<std::string>{"loaded", "opening"}));
}

TEST(MobileAds, HandlersThatLoadAgainWaitForTheNextAdvance) {
  MobileAds ads(quick({"loadLatency=0", "fillRate=0"}));
  auto ad = ads.createInterstitial("unit-2");
  int failures = 0;
  ad->onFailedToLoad = [&](const AdError&) {
    ++failures;
    ad->load();  // an immediate retry, as a careless game might do
  };
  ad->load();
  // With no latency, the retry made in the handler is due at once. If an advance also handled
  // loads queued while it runs, this call would loop for ever; instead each advance yields one
  // failure.
  ads.advance(0.016f);
  EXPECT_EQ(failures, 1);
  ads.advance(0.016f);
  EXPECT_EQ(failures, 2);
}

TEST(MobileAds, EmptyUnitIdFailsToLoadWithALog) {
  LogCapture logs;
  MobileAds ads(quick());
  EventLog log;
  auto ad = ads.createBanner("");
  log.watch(ad);
  // createBanner() accepts the empty id. The refusal arrives later as a load failure from an
  // advance, together with a log line.
  ad->load();
  run(ads, 0.5f);
  EXPECT_EQ(log.take(), std::vector<std::string>{"failedToLoad:Invalid request: the ad unit id is empty."});
  EXPECT_TRUE(logs.contains("no unit identifier"));
}

TEST(MobileAds, AdvertsOutliveTheirSdkSafely) {
  std::shared_ptr<RewardedAd> ad;
  {
    MobileAds ads(quick());
    // Only the advert leaves this block; the SDK it came from is destroyed at the closing brace.
    ad = ads.createRewarded("unit-3");
  }
  // Capturing starts after the SDK is gone, so only the three calls below can supply the message.
  LogCapture logs;
  ad->load();
  ad->show();
  ad->destroy();
  EXPECT_TRUE(logs.contains("after its SDK was shut down"));
}

}  // namespace
}  // namespace engine
