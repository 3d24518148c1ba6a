// The analytics events: each goes to the analytics SDK and then, in the same
// shape, to the attribution SDK, which is started with the account settings.
#include <gtest/gtest.h>

#include <functional>

#include "ads_test_scene.h"

namespace {

// One list per SDK, in the order sent. The order between the two SDKs is not kept, so these tests
// do not check it.
struct Sent {
  std::vector<std::string> analytics, attribution;
};

// Runs the given calls on a new StatisticData and returns what they logged as "event/param/value"
// lines. No frame is stepped after the calls, so an event must reach the log during the call
// itself to be seen. The lines are copies, because the scene and its log end with this function.
Sent Record(const std::function<void(StatisticData&)>& send) {
  AdsTestScene s;
  auto* stats = s.scene.createNode("Statistic")->addComponent<StatisticData>();
  s.Run(kFrame);
  EXPECT_EQ(StatisticData::instance, stats);
  // The frame above lets the SDKs start first; records logged up to here belong to the start and
  // are left out.
  size_t before = s.events().records().size();
  send(*stats);
  Sent out;
  const auto& records = s.events().records();
  for (size_t i = before; i < records.size(); ++i) {
    const auto& r = records[i];
    // The suffix keeps an integer 1 apart from the text "1", which would otherwise give the same
    // line.
    std::string line = r.event + "/" + r.parameter + "/" + r.value + (r.integer ? " (int)" : "");
    (r.sink == engine::AnalyticsSdk::kSinkName ? out.analytics : out.attribution).push_back(line);
  }
  return out;
}

// Adding the component is not enough to start the SDK; that happens in the first stepped frame, so
// events sent earlier would precede the start.
TEST(StatisticData, StartsTheAttributionSdkWithTheAccountSettings) {
  AdsTestScene s;
  s.scene.createNode("Statistic")->addComponent<StatisticData>();
  EXPECT_FALSE(s.analytics->attribution().started());  // before the first frame
  s.Run(kFrame);
  EXPECT_TRUE(s.analytics->attribution().initialized());
  EXPECT_TRUE(s.analytics->attribution().started());
  EXPECT_EQ(s.analytics->attribution().appId(), StatisticData::appID_Android);
  EXPECT_EQ(StatisticData::appKey.size(), 22u);
  // The key is handed to the SDK but must not turn up in a logged value.
  for (const auto& r : s.events().records()) EXPECT_EQ(r.value.find(StatisticData::appKey), std::string::npos);
}

// The name becomes the gtest suffix, so it must be unique and alphanumeric. An empty expected list
// means that the calls must log nothing.
struct EventCase {
  const char* name;
  std::function<void(StatisticData&)> send;
  std::vector<std::string> expected;  // the same lines go to both SDKs
};

class StatisticDataEvents : public ::testing::TestWithParam<EventCase> {};

// Whole lists are compared, so an extra, missing or reordered line fails too. No expected line
// carries the integer mark, so the values must go out as text.
TEST_P(StatisticDataEvents, SendsTheSameEventToBothSdks) {
  Sent sent = Record(GetParam().send);
  EXPECT_EQ(sent.analytics, GetParam().expected);
  EXPECT_EQ(sent.attribution, GetParam().expected);
}

// A win logs a second event, PassLevel, at stages 5 and 10 but not at 6. The star rating adds its
// number to the value, Rate_4 for four stars, while the call without one sends plain Rate.
INSTANTIATE_TEST_SUITE_P(
    Events, StatisticDataEvents,
    ::testing::Values(
        EventCase{"LevelStart", [](StatisticData& s) { s.OnStatistic_LevelStart(3); }, {"GameLevel/Start/level_3"}},
        EventCase{"LevelFail", [](StatisticData& s) { s.OnStatistic_LevelFail(12); }, {"GameLevel/Fail/level_12"}},
        EventCase{"WinStage5",
                  [](StatisticData& s) { s.OnStatistic_LevelWin(5); },
                  {"GameLevel/Win/level_5", "PassLevel_5/Pass/1"}},
        EventCase{"WinStage10",
                  [](StatisticData& s) { s.OnStatistic_LevelWin(10); },
                  {"GameLevel/Win/level_10", "PassLevel_10/Pass/1"}},
        EventCase{"WinStage6", [](StatisticData& s) { s.OnStatistic_LevelWin(6); }, {"GameLevel/Win/level_6"}},
        EventCase{"Interstitial", [](StatisticData& s) { s.OnStatistic_Interstitial(); },
                  {"Show_Interstitial/Interstitial/1"}},
        EventCase{"RewardShow", [](StatisticData& s) { s.OnStatistic_RewardAd_Show("DrwaPassAward_0_4"); },
                  {"Show_Advert/Advert/DrwaPassAward_0_4"}},
        EventCase{"RewardPaid", [](StatisticData& s) { s.OnStatistic_RewardAd_PlayComplete("DoubleDraw_5"); },
                  {"Advert_Reward/Advert/DoubleDraw_5"}},
        EventCase{"RewardFailShow", [](StatisticData& s) { s.OnStatistic_RewardAd_FailShow("SkipLevel"); },
                  {"Advert_FailShow/Advert/SkipLevel"}},
        EventCase{"Rate", [](StatisticData& s) { s.OnStatistic_OnClick_Rate(); }, {"OnClick_Rate/Rate/Rate"}},
        EventCase{"RateStar", [](StatisticData& s) { s.OnStatistic_OnClick_Rate(4); }, {"OnClick_Rate/Rate/Rate_4"}},
        EventCase{"NoStar", [](StatisticData& s) { s.OnStatistic_NoClickStar(); }, {"OnClick_Rate/Rate/NoClickStar"}},
        EventCase{"Banner", [](StatisticData& s) { s.OnStatistic_BannerView(); }, {"Show_BannerView/BannerView/1"}},
        EventCase{"NoAd", [](StatisticData& s) { s.OnStatistic_RewardAd_NoAD("Shop_AddGold"); },
                  {"Advert_NoAD/Advert/Shop_AddGold"}},
        EventCase{"LookSum", [](StatisticData& s) { s.OnStatistic_LookADSum("day_1", "3"); }, {"LookADSum/day_1/3"}},
        EventCase{"Silent",
                  [](StatisticData& s) {
                    // These six calls are accepted but send nothing to either SDK. They share one
                    // case because the expected list is empty: a line from any of them fails it.
                    s.OnStatistic_Interstitial_NoLood("a");
                    s.OnStatistic_Interstitial_IsCool("a");
                    s.OnStatistic_Interstitial_Loading("a");
                    s.OnStatistic_Interstitial_FailLoad("a");
                    s.OnStatistic_Interstitial_FailShow("a");
                    s.OnStatistic_Event("a", "b");
                  },
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Kept out of the table above because the two SDKs get different types here, and a table case has
// a single expected list for both.
TEST(StatisticData, FirstEventIsAnIntegerToAnalyticsAndTextToAttribution) {
  Sent sent = Record([](StatisticData& s) { s.OnStatistic_FirstEvent("open_shop"); });
  EXPECT_EQ(sent.analytics, std::vector<std::string>{"FirstEvent/open_shop/1 (int)"});
  EXPECT_EQ(sent.attribution, std::vector<std::string>{"FirstEvent/open_shop/1"});
}

}  // namespace
