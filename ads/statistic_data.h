// The analytics component: every play and advert event of the game goes to
// the analytics SDK and then, in the same shape (an event name with one named
// parameter), to the install-attribution SDK. Fire and forget: nothing is
// waited for or checked.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"

class StatisticData : public engine::Component {
 public:
  static StatisticData* instance;

  // Settings of the attribution account (development values by default).
  static std::string appKey;
  static std::string appID_Android;
  static std::string appID_IOS;  // the other mobile platform; not read

  // Sends the attribution in-app event `eventName_1` with { eventName_2: info }.
  void OnAddAttributionData(std::string_view eventName_1, std::string_view eventName_2, std::string_view info);

  void OnStatistic_LevelStart(int32_t level);
  void OnStatistic_LevelFail(int32_t level);
  // Stages 5 and 10 also send "PassLevel_<level>".
  void OnStatistic_LevelWin(int32_t level);
  void OnStatistic_Interstitial();
  void OnStatistic_RewardAd_Show(std::string_view name);
  void OnStatistic_RewardAd_PlayComplete(std::string_view name);
  void OnStatistic_RewardAd_FailShow(std::string_view name);

  // Accepted and dropped: these moments are not worth an event.
  void OnStatistic_Interstitial_NoLood(std::string_view) {}
  void OnStatistic_Interstitial_IsCool(std::string_view) {}
  void OnStatistic_Interstitial_Loading(std::string_view) {}
  void OnStatistic_Interstitial_FailLoad(std::string_view) {}
  void OnStatistic_Interstitial_FailShow(std::string_view) {}
  void OnStatistic_Event(std::string_view, std::string_view) {}

  // Offered for screens that want them; nothing calls them yet.
  void OnStatistic_OnClick_Rate();
  void OnStatistic_OnClick_Rate(int32_t star);
  void OnStatistic_NoClickStar();
  void OnStatistic_BannerView();
  void OnStatistic_RewardAd_NoAD(std::string_view name);
  void OnStatistic_FirstEvent(std::string_view name);
  void OnStatistic_LookADSum(std::string_view name_1, std::string_view name_2);

 protected:
  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

 private:
  // Starts the attribution SDK with the account settings.
  void OnAttributionInit();
  // The analytics event, then the same triple to attribution.
  void Send(std::string_view eventName, std::string_view parameter, std::string_view value);
};
