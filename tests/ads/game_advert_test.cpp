// The advert manager on the simulated SDK: retry back-off in game time, the
// interstitial cooldown and pressure rule with the shipped constants, the
// rewarded pool and its payouts, time standing still while an advert is open,
// and players exempt from adverts.
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/advert_rules.h"
#include "ads_test_scene.h"
#include "data/static_data.h"
#include "engine/ads/mobile_ads.h"

namespace {

// The delay is two to the power of the failure count, held at 64 s from the sixth failure on, so
// the cap is slightly more than the minute in the name.
TEST(AdvertRules, RetryDelayDoublesUpToAMinute) {
  const float expected[] = {1, 2, 4, 8, 16, 32, 64, 64, 64};
  for (int failures = 0; failures < 9; ++failures)
    EXPECT_FLOAT_EQ(AdvertRules::RetryDelay(failures), expected[failures]) << failures;
  // Two to the power of 1000 does not fit in a float, so the cap has to hold for huge counts as
  // well. A negative count gives the same delay as no failures.
  EXPECT_FLOAT_EQ(AdvertRules::RetryDelay(1000), 64);
  EXPECT_FLOAT_EQ(AdvertRules::RetryDelay(-3), 1);
}

// The stages listed, neighbours 7 and 8 or 16 and 17 included, share a threshold of 100. The
// interstitial tests below rely on that figure.
TEST(AdvertRules, ThresholdFollowsTheStageBands) {
  for (int stage : {1, 7, 8, 16, 17, 500}) EXPECT_FLOAT_EQ(AdvertRules::ShowThreshold(stage), 100) << stage;
}

// Game times at which `current` started pointing at a new advert.
template <class Get>
std::vector<double> RequestTimes(AdsTestScene& s, Get current, float seconds) {
  // Compares addresses after each step. An advert that is already there at the call is not
  // recorded. A null is remembered but not recorded, so the next advert counts even if it is
  // allocated at the old address.
  std::vector<double> times;
  const void* last = current();
  for (float t = 0; t < seconds; t += kFrame) {
    s.scene.step(kFrame);
    const void* now = current();
    if (now && now != last) times.push_back(s.scene.time().gameTime);
    last = now;
  }
  return times;
}

TEST(GameAdvert, FailedInterstitialsAreRetriedAfterTwoFourEightSecondsOfGameTime) {
  AdsTestScene s(AdsTestScene::Defaults({"interstitial.load=fail,fail,fail,ok"}));
  GameAdvert& advert = s.Start();
  const void* first = advert.interstitial.get();
  ASSERT_NE(first, nullptr);
  // The requests fall at about 2.1, 6.2 and 14.3 s after the first one, which 20 s covers. The
  // override lists four loads, but the first was requested inside Start, so three are recorded.
  auto times = RequestTimes(s, [&] { return static_cast<const void*>(advert.interstitial.get()); }, 20);
  ASSERT_EQ(times.size(), 3u);
  // Each retry waits the back-off after the failure, which comes 0.1 s after its request.
  EXPECT_NEAR(times[1] - times[0], 4.1, 0.05);
  EXPECT_NEAR(times[2] - times[1], 8.1, 0.05);
  s.Run(0.2f);
  EXPECT_TRUE(advert.interstitial->isLoaded());
  // A successful load clears the failure count, so the next failure starts again from the short
  // delay.
  EXPECT_EQ(advert.intersLoodNum, 0);
}

TEST(GameAdvert, AFailedBannerIsRetriedWithTheSameBackOffNotAtOnce) {
  AdsTestScene s(AdsTestScene::Defaults({"banner.load=fail,fail,ok"}));
  GameAdvert& advert = s.Start();
  // The banner was requested during the 0.05 s that Start runs, so the first gap measured from
  // here can be short by up to that much; the tolerance allows for it.
  double started = s.scene.time().gameTime;
  ASSERT_NE(advert.bannerView, nullptr);
  auto times = RequestTimes(s, [&] { return static_cast<const void*>(advert.bannerView.get()); }, 10);
  ASSERT_EQ(times.size(), 2u);
  EXPECT_NEAR(times[0] - started, 2.1, 0.05);
  EXPECT_NEAR(times[1] - times[0], 4.1, 0.05);
  EXPECT_NE(s.sdk().visibleBanner(), nullptr);
  EXPECT_EQ(advert.bannerLoodNum, 0);
}

TEST(GameAdvert, RewardedRetriesWaitLongerAfterEachFailureAndReturnToOneSecond) {
  AdsTestScene s(AdsTestScene::Defaults({"rewarded.load=fail,fail,fail,fail,fail,ok"}));
  GameAdvert& advert = s.Start();
  // The back-offs before the fifth failure are 2, 4, 8 and 16 s, 30 s in all before load times are
  // added, so RunUntil's default limit of 30 s would be too short.
  ASSERT_TRUE(s.RunUntil([&] { return advert.rewardLoodNum == 5; }, 40));
  EXPECT_TRUE(advert.isRewardLoading);
  // RetryDelay(5) is 32. The tolerance of 0.05 s allows for a few frames already counted off.
  EXPECT_NEAR(advert.rewardLoadTime, 32, 0.05);
  ASSERT_TRUE(s.RunUntil([&] { return advert.rewardNum == 1; }, 40));
  EXPECT_EQ(advert.rewardLoodNum, 0);
  // With the failure count back at zero the wait for the next pool load is RetryDelay(0), 1 s.
  EXPECT_NEAR(advert.rewardLoadTime, 1, 0.05);
}

TEST(GameAdvert, StageOneWinShowsAnInterstitialAndStartsTheCooldown) {
  AdsTestScene s;
  // The stage has to be set after the scene is built, because the scene's constructor binds
  // UserData to its own store.
  UserData::SetGameStage(1);
  GameAdvert& advert = s.Start();
  s.Run(0.2f);
  ASSERT_TRUE(advert.interstitial->isLoaded());

  // A win adds 100 to advertVar. Taking 130 for the show would leave -30, which is raised to 0.
  advert.IsShowInterstitial(StaticData::AD_GameWinVar);
  EXPECT_FLOAT_EQ(advert.advertVar, 0);  // 100 reached the threshold; the show took 130
  EXPECT_FLOAT_EQ(advert.advertOdds, 100);
  EXPECT_TRUE(advert.isIntersCool);
  s.Run(0.05f);
  ASSERT_NE(s.sdk().session(), nullptr);
  EXPECT_EQ(s.sdk().session()->format, engine::AdFormat::Interstitial);
  EXPECT_EQ(s.Analytics(), std::vector<std::string>{"Show_Interstitial/Interstitial/1"});

  // Time stands still while it is open: the cooldown does not run.
  EXPECT_FLOAT_EQ(s.scene.time().timeScale, 0);
  float cooled = advert.intersCoolTime;
  // The advert's own clock runs on while game time stands still: this second takes it past the 0.5
  // s after which an interstitial may be closed, so pressClose succeeds below.
  s.Run(1);
  EXPECT_FLOAT_EQ(advert.intersCoolTime, cooled);
  ASSERT_TRUE(s.sdk().pressClose());
  s.Run(0.05f);
  EXPECT_FLOAT_EQ(s.scene.time().timeScale, 1);
  s.Run(0.2f);
  EXPECT_TRUE(advert.interstitial->isLoaded());  // a new one after the close

  // Within the 30 s cooldown the pressure stays and accumulates.
  s.Run(10);
  // A failed level also adds 100. That reaches the threshold, so the cooldown alone keeps the
  // advert from showing here.
  advert.IsShowInterstitial(StaticData::AD_GameFailVar);
  EXPECT_FLOAT_EQ(advert.advertVar, 100);
  s.Run(0.05f);
  EXPECT_EQ(s.sdk().session(), nullptr);
  // Together with the shorter runs since the close this makes about 30.8 s of game time, just past
  // the cooldown.
  s.Run(20.5f);
  EXPECT_FALSE(advert.isIntersCool);
  advert.IsShowInterstitial(0);  // never shows, whatever the pressure
  s.Run(0.05f);
  EXPECT_EQ(s.sdk().session(), nullptr);
  // The 100 kept from the cooldown and the 100 of this win make 200; the show takes 130 and the
  // remaining 70 carries over.
  advert.IsShowInterstitial(StaticData::AD_GameWinVar);
  EXPECT_FLOAT_EQ(advert.advertVar, 70);
  s.Run(0.05f);
  ASSERT_NE(s.sdk().session(), nullptr);
  EXPECT_EQ(s.sdk().session()->format, engine::AdFormat::Interstitial);
}

TEST(GameAdvert, AnExemptPlayerGetsNoBannerNoInterstitialAndKeepsRewardedAdverts) {
  AdsTestScene s;
  UserData::SetGameStage(3);
  // Must come before Start, which is where the banner would be requested.
  UserData::SetNoHasAdvert(1);
  GameAdvert& advert = s.Start();
  s.Run(1.5f);
  EXPECT_EQ(advert.bannerView, nullptr);
  EXPECT_EQ(s.sdk().visibleBanner(), nullptr);
  // Both ways in are tried, the rule and the direct show. advertVar staying at 0 shows that an
  // exempt player does not even build up pressure.
  advert.IsShowInterstitial(StaticData::AD_GameWinVar);
  advert.ShowInterstitial();
  EXPECT_FLOAT_EQ(advert.advertVar, 0);
  s.Run(0.05f);
  EXPECT_EQ(s.sdk().session(), nullptr);

  int paid = 0;
  advert.ShowRequestRewardBasedVideo("Shop_AddGold", [&] { ++paid; });
  // 1.1 s passes the 1 s rewarded countdown, so the close comes after the reward; the 0.6 s that
  // follows covers the half second before the payout.
  s.Run(1.1f);
  ASSERT_TRUE(s.sdk().pressClose());
  s.Run(0.6f);
  EXPECT_EQ(paid, 1);
}

TEST(GameAdvert, ThePoolKeepsTwoLoadedAdvertsAndShiftsOneDownAfterAShow) {
  AdsTestScene s;
  GameAdvert& advert = s.Start();
  s.Run(1.5f);
  ASSERT_EQ(advert.reward_List.size(), 2u);
  EXPECT_EQ(advert.rewardNum, 2);
  EXPECT_FALSE(advert.isRewardLoading);
  // Kept as an address, to recognise this advert after it has moved to the other slot.
  const engine::RewardedAd* second = advert.reward_List[1].get();

  advert.ShowRequestRewardBasedVideo("SkipLevel", [] {});
  s.Run(0.05f);
  s.Run(1);
  ASSERT_TRUE(s.sdk().pressClose());
  s.Run(0.05f);
  // The second advert moved to slot 0 and the vacated slot is empty, not a copy.
  EXPECT_EQ(advert.reward_List[0].get(), second);
  EXPECT_EQ(advert.reward_List[1], nullptr);
  EXPECT_EQ(advert.rewardNum, 1);
  EXPECT_TRUE(advert.IsRewardReady());
  // The pool waits 1 s before it loads again and the load takes 0.1 s, so the vacated slot is
  // filled by now.
  s.Run(1.2f);
  EXPECT_EQ(advert.rewardNum, 2);
  ASSERT_NE(advert.reward_List[1], nullptr);
  EXPECT_NE(advert.reward_List[1].get(), second);
  EXPECT_TRUE(advert.reward_List[1]->isLoaded());
}

TEST(GameAdvert, TimeStopsWhileARewardedAdvertIsOpenAndResumesWhenTheRewardIsEarned) {
  AdsTestScene s;
  GameAdvert& advert = s.Start();
  s.Run(1.5f);
  int paid = 0;
  advert.ShowRequestRewardBasedVideo("DoubleDraw_3", [&] { ++paid; });
  s.Run(0.05f);
  EXPECT_FLOAT_EQ(s.scene.time().timeScale, 0);
  s.Run(1);
  // The reward is earned while the advert is still on screen: time runs again.
  ASSERT_NE(s.sdk().session(), nullptr);
  EXPECT_TRUE(advert.isRewardShow);
  EXPECT_FLOAT_EQ(s.scene.time().timeScale, 1);
  EXPECT_EQ(paid, 0);  // not before the close
  // However long the advert stays open after the reward is earned, nothing is paid until it
  // closes.
  s.Run(2);
  EXPECT_EQ(paid, 0);
  ASSERT_TRUE(s.sdk().pressClose());
  // 0.45 s and then 0.55 s after the close bracket the half-second delay of the payout.
  s.Run(0.45f);
  EXPECT_EQ(paid, 0);
  s.Run(0.1f);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(s.Analytics(),
            (std::vector<std::string>{"Show_Advert/Advert/DoubleDraw_3", "Advert_Reward/Advert/DoubleDraw_3"}));
  // The paid advert took 20 off without clamping; the next level end stays below 100.
  EXPECT_FLOAT_EQ(advert.advertVar, -20);
  // -20 plus 100 is 80, short of the threshold, so watching a rewarded advert puts off the next
  // interstitial.
  advert.IsShowInterstitial(StaticData::AD_GameWinVar);
  EXPECT_FLOAT_EQ(advert.advertVar, 80);
  s.Run(0.05f);
  EXPECT_EQ(s.sdk().session(), nullptr);
}

// The name becomes part of the gtest name, so it must be unique and contain only letters, digits
// and underscores.
struct PayoutCase {
  const char* name;
  std::vector<std::string> overrides;
};

class GameAdvertPayout : public ::testing::TestWithParam<PayoutCase> {};

TEST_P(GameAdvertPayout, PaysExactlyOnceHalfASecondAfterTheSecondEvent) {
  AdsTestScene s(AdsTestScene::Defaults(GetParam().overrides));
  GameAdvert& advert = s.Start();
  s.Run(1.5f);
  int paid = 0;
  advert.ShowRequestRewardBasedVideo("SkipLevel", [&] { ++paid; });
  s.Run(1.1f);
  ASSERT_TRUE(s.sdk().pressClose());
  // A payout needs both the close and the reward, and the two may come in either order. This waits
  // for the later one, which starts the half second; a late reward comes 0.3 s after its normal
  // place.
  ASSERT_TRUE(s.RunUntil([&] { return advert.isRewardClose && advert.isRewardShow; }, 2));
  double second = s.scene.time().gameTime;
  ASSERT_TRUE(s.RunUntil([&] { return paid > 0; }, 2));
  EXPECT_NEAR(s.scene.time().gameTime - second, 0.5, 0.04);
  // Two more seconds give a duplicated event the time to cause a second payout, which would make
  // the count 2.
  s.Run(2);
  EXPECT_EQ(paid, 1);
  EXPECT_FLOAT_EQ(s.scene.time().timeScale, 1);
}

INSTANTIATE_TEST_SUITE_P(
    EventOrders, GameAdvertPayout,
    ::testing::Values(PayoutCase{"RewardThenClose", {}}, PayoutCase{"CloseThenReward", {"rewarded.late=reward"}},
                      PayoutCase{"DuplicatedEvents", {"rewarded.duplicates=both"}},
                      PayoutCase{"LateAndDuplicated", {"rewarded.late=reward", "rewarded.duplicates=both"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameAdvert, AnAdvertClosedWithoutItsRewardPaysNothingAndSpendsTheNextCheck) {
  AdsTestScene s;
  UserData::SetGameStage(2);
  GameAdvert& advert = s.Start();
  s.Run(1.5f);
  int paid = 0;
  advert.ShowRequestRewardBasedVideo("Shop_AddGold", [&] { ++paid; });
  // Leaving at 0.3 s is well before the 1 s countdown ends, so no reward has been earned.
  s.Run(0.3f);
  s.sdk().backOut();
  s.Run(0.05f);
  EXPECT_FLOAT_EQ(s.scene.time().timeScale, 1);
  s.Run(3);
  EXPECT_EQ(paid, 0);
  // The win brings advertVar to 100, which would be enough to show. The check is used up by
  // isLookAD, still set from the rewarded request: it clears the flag, shows nothing and keeps the
  // pressure. No 20 is taken off, as nothing was paid.
  advert.IsShowInterstitial(StaticData::AD_GameWinVar);
  EXPECT_FLOAT_EQ(advert.advertVar, 100);
  EXPECT_FALSE(advert.isLookAD);
  s.Run(0.05f);
  EXPECT_EQ(s.sdk().session(), nullptr);
}

// Each request must keep its own callback and its own event name. If the second overwrote the
// first while the payout was pending, one caller would be paid twice or not at all.
TEST(GameAdvert, ASecondRequestDuringAPayoutPaysEachCallerOnce) {
  AdsTestScene s;
  GameAdvert& advert = s.Start();
  s.Run(1.5f);
  int first = 0, second = 0;
  advert.ShowRequestRewardBasedVideo("DrwaPassAward_1_2", [&] { ++first; });
  s.Run(1.1f);
  ASSERT_TRUE(s.sdk().pressClose());
  s.Run(0.1f);  // inside the first payout's half second
  // Ready at once because the pool's second advert moved to the first slot when the first one
  // closed.
  ASSERT_TRUE(advert.IsRewardReady());
  advert.ShowRequestRewardBasedVideo("Shop_AddGold", [&] { ++second; });
  s.Run(1.1f);
  ASSERT_TRUE(s.sdk().pressClose());
  s.Run(2);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  auto events = s.Analytics();
  EXPECT_EQ(std::count(events.begin(), events.end(), "Advert_Reward/Advert/DrwaPassAward_1_2"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "Advert_Reward/Advert/Shop_AddGold"), 1);
}

TEST(GameAdvert, WithNoAdvertReadyAButtonDoesNothingAndAWaitingLoadStartsAtTheNextTick) {
  AdsTestScene s(AdsTestScene::Defaults({"rewarded.load=fail,fail,fail"}));
  GameAdvert& advert = s.Start();
  ASSERT_TRUE(s.RunUntil([&] { return advert.rewardLoodNum == 3; }, 20));
  ASSERT_TRUE(advert.isRewardLoading);
  // The third failure sets a wait of 8 s, so the zero checked below can only come from the button
  // press and not from the wait running out.
  ASSERT_GT(advert.rewardLoadTime, 7);
  const void* waiting = advert.reward_List[0].get();
  int paid = 0;
  advert.ShowRequestRewardBasedVideo("SkipLevel", [&] { ++paid; });
  EXPECT_FALSE(advert.isLookAD);
  EXPECT_FLOAT_EQ(advert.rewardLoadTime, 0);
  s.Run(kFrame * 2);
  EXPECT_NE(advert.reward_List[0].get(), waiting);  // the load ran at once
  EXPECT_FALSE(advert.isRewardLoading);
  // Long enough for the new load to answer. The press is not queued: an advert that becomes ready
  // afterwards must not open by itself, pay or log an event.
  s.Run(0.2f);
  EXPECT_EQ(s.sdk().session(), nullptr);
  EXPECT_EQ(paid, 0);
  EXPECT_TRUE(s.Analytics().empty());
}

TEST(GameAdvert, ARewardedAdvertThatFailsToShowIsReplacedAndPaysNothing) {
  AdsTestScene s(AdsTestScene::Defaults({"rewarded.show=fail"}));
  GameAdvert& advert = s.Start();
  s.Run(1.5f);
  int paid = 0;
  advert.ShowRequestRewardBasedVideo("SkipLevel", [&] { ++paid; });
  // A failed show uses up its advert and also counts as a failure in rewardLoodNum, so the refill
  // waits 2 s; the 3 s run below covers that and the load.
  s.Run(0.1f);
  EXPECT_EQ(advert.rewardNum, 1);
  EXPECT_EQ(advert.rewardLoodNum, 1);
  EXPECT_TRUE(advert.IsRewardReady());  // the second advert moved up
  s.Run(3);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(advert.rewardNum, 2);
  EXPECT_EQ(s.Analytics(),
            (std::vector<std::string>{"Show_Advert/Advert/SkipLevel", "Advert_FailShow/Advert/SkipLevel"}));
}

// A caller that passes both callbacks can count on one of them being called, once, if the request
// returned true. Code that waits for the outcome of a show depends on this.
TEST(GameAdvert, EveryShowThatBeganEndsInExactlyOneOfPaidOrRefused) {
  struct Case {
    const char* name;
    std::vector<std::string> overrides;
    bool backOut;  // the player leaves the advert at once
    int paid, refused;
  };
  const Case cases[] = {
      {"watched", {}, false, 1, 0},
      {"a late reward", {"rewarded.late=reward"}, false, 1, 0},
      {"left before the reward", {}, true, 0, 1},
      {"failed to show", {"rewarded.show=fail"}, false, 0, 1},
      {"opened, then failed to show", {"rewarded.show=openfail"}, false, 0, 1},
  };
  for (const Case& c : cases) {
    AdsTestScene s(AdsTestScene::Defaults(c.overrides));
    GameAdvert& advert = s.Start();
    s.Run(1.5f);
    int paid = 0, refused = 0;
    ASSERT_TRUE(advert.ShowRequestRewardBasedVideo("SkipLevel", [&] { ++paid; }, [&] { ++refused; })) << c.name;
    s.Run(0.3f);
    if (c.backOut) s.sdk().backOut();
    else if (s.sdk().session()) {
      // With the 0.3 s above this makes 1.1 s, past the countdown. The cases that failed to show
      // have no session left and nothing to close.
      s.Run(0.8f);
      ASSERT_TRUE(s.sdk().pressClose()) << c.name;
    }
    // A reward may still come after the close, so a refusal can be settled only once
    // kLateRewardSeconds have passed; the extra second is margin.
    s.Run(GameAdvert::kLateRewardSeconds + 1);
    EXPECT_EQ(paid, c.paid) << c.name;
    EXPECT_EQ(refused, c.refused) << c.name;
    EXPECT_FLOAT_EQ(s.scene.time().timeScale, 1) << c.name << ": the game runs again";
  }
  // With a fill rate of 0 no load delivers an advert, so the request returns false.
  AdsTestScene none(AdsTestScene::Defaults({"fillRate=0"}));
  GameAdvert& advert = none.Start();
  none.Run(1.5f);
  EXPECT_FALSE(advert.ShowRequestRewardBasedVideo("SkipLevel", [] {}, [] {})) << "nothing ready: nothing began";
}

// Opening stops game time and the failure comes without a normal close. If time stayed stopped the
// retry, which counts game time, would never run.
TEST(GameAdvert, AnInterstitialThatOpensAndThenFailsLeavesTheGameRunning) {
  AdsTestScene s(AdsTestScene::Defaults({"interstitial.show=openfail"}));
  UserData::SetGameStage(1);
  GameAdvert& advert = s.Start();
  s.Run(1.5f);
  advert.IsShowInterstitial(StaticData::AD_GameWinVar);
  s.Run(0.1f);
  EXPECT_EQ(s.sdk().session(), nullptr);
  EXPECT_FLOAT_EQ(s.scene.time().timeScale, 1);
  // The retry waits in game time, which runs: a new interstitial loads.
  EXPECT_TRUE(s.RunUntil([&] { return advert.interstitial && advert.interstitial->isLoaded(); }, 5));
}

}  // namespace
