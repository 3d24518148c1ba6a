/*
 * Turns game moments into an event name, a parameter and a text value, and hands that triple to
 * two SDKs. Most of the OnStatistic methods only choose the three texts and go through Send, which
 * calls analytics first and attribution second. The attribution SDK is started from onStart with
 * the static account settings.
 */
#include "ads/statistic_data.h"

#include <map>
#include <string>

#include "ads/analytics_services.h"
#include "engine/analytics/analytics_sdk.h"
#include "engine/analytics/analytics_settings.h"
#include "engine/analytics/attribution_sdk.h"

// Points at the component created last and is null when that one is gone, so callers test it
// first.
StatisticData* StatisticData::instance = nullptr;

// The development configuration's account; a release build sets its own.
std::string StatisticData::appKey = engine::AnalyticsSettings{}.appKey;
std::string StatisticData::appID_Android = engine::AnalyticsSettings{}.appIdAndroid;
std::string StatisticData::appID_IOS = engine::AnalyticsSettings{}.appIdIos;

namespace {

std::string LevelText(int32_t level) { return "level_" + std::to_string(level); }

}  // namespace

void StatisticData::onCreate() { instance = this; }

void StatisticData::onStart() { OnAttributionInit(); }

void StatisticData::onDestroy() {
  // A newer component may already have replaced the pointer, and destroying the older one must not
  // clear it.
  if (instance == this) instance = nullptr;
}

// The settings are read once here, so an account has to be set before onStart runs.
void StatisticData::OnAttributionInit() {
  engine::AttributionSdk& attribution = AnalyticsServices::Attribution(scene());
  attribution.init(appKey, appID_Android);
  attribution.start();
}

void StatisticData::OnAddAttributionData(std::string_view eventName_1, std::string_view eventName_2,
                                         std::string_view info) {
  // The map owns copies of both texts, so the views passed in need to live only for this call.
  std::map<std::string, std::string> values{{std::string(eventName_2), std::string(info)}};
  AnalyticsServices::Attribution(scene()).sendEvent(eventName_1, values);
}

void StatisticData::Send(std::string_view eventName, std::string_view parameter, std::string_view value) {
  AnalyticsServices::Analytics(scene()).logEvent(eventName, parameter, value);
  OnAddAttributionData(eventName, parameter, value);
}

void StatisticData::OnStatistic_LevelStart(int32_t level) { Send("GameLevel", "Start", LevelText(level)); }

void StatisticData::OnStatistic_LevelFail(int32_t level) { Send("GameLevel", "Fail", LevelText(level)); }

// Level 5 sends GameLevel/Win/level_5 and then PassLevel_5/Pass/1, two events to each SDK; level 6
// sends only the first.
void StatisticData::OnStatistic_LevelWin(int32_t level) {
  Send("GameLevel", "Win", LevelText(level));
  if (level == 5 || level == 10) Send("PassLevel_" + std::to_string(level), "Pass", "1");
}

void StatisticData::OnStatistic_Interstitial() { Send("Show_Interstitial", "Interstitial", "1"); }

void StatisticData::OnStatistic_RewardAd_Show(std::string_view name) { Send("Show_Advert", "Advert", name); }

void StatisticData::OnStatistic_RewardAd_PlayComplete(std::string_view name) {
  Send("Advert_Reward", "Advert", name);
}

void StatisticData::OnStatistic_RewardAd_FailShow(std::string_view name) { Send("Advert_FailShow", "Advert", name); }

// The three rating events share one name and parameter and differ in the value: "Rate", "Rate_4"
// for four stars, or "NoClickStar".
void StatisticData::OnStatistic_OnClick_Rate() { Send("OnClick_Rate", "Rate", "Rate"); }

void StatisticData::OnStatistic_OnClick_Rate(int32_t star) {
  Send("OnClick_Rate", "Rate", "Rate_" + std::to_string(star));
}

void StatisticData::OnStatistic_NoClickStar() { Send("OnClick_Rate", "Rate", "NoClickStar"); }

void StatisticData::OnStatistic_BannerView() { Send("Show_BannerView", "BannerView", "1"); }

void StatisticData::OnStatistic_RewardAd_NoAD(std::string_view name) { Send("Advert_NoAD", "Advert", name); }

void StatisticData::OnStatistic_FirstEvent(std::string_view name) {
  // An integer to analytics, its text to attribution.
  AnalyticsServices::Analytics(scene()).logEvent("FirstEvent", name, int64_t{1});
  // Here the name is the parameter and the value is constant, the reverse of the advert events,
  // where the name is the value.
  OnAddAttributionData("FirstEvent", name, "1");
}

void StatisticData::OnStatistic_LookADSum(std::string_view name_1, std::string_view name_2) {
  Send("LookADSum", name_1, name_2);
}
