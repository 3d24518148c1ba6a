#include "ads/ads_account.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "ads/game_advert.h"
#include "ads/statistic_data.h"
#include "ads/ui_ads.h"
#include "engine/analytics/analytics_settings.h"
#include "engine/core/log.h"
#include "engine/device/url_opener.h"

namespace {

bool IsUnitId(const std::string& value) { return !value.empty() && value.size() <= 256; }

bool IsPublisherId(const std::string& value) {
  return value.size() == 7 && std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsBaseAddress(const std::string& value) {
  // Scheme and host only: the request path and query are added to it.
  return engine::UrlOpener::isAllowed(value, nullptr) && value.find_first_of("?#") == std::string::npos;
}

}  // namespace

bool AdsAccount::ApplyJson(std::string_view text, std::string_view source) {
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    engine::log::warn("%.*s: the advert account settings are not a JSON object; the defaults stay",
                      static_cast<int>(source.size()), source.data());
    return false;
  }
  struct Member {
    const char* name;
    std::string* target;
    bool (*valid)(const std::string&);
    bool secret;
  };
  const Member members[] = {
      {"advert_And_1", &GameAdvert::advert_And_1, IsUnitId, false},
      {"advert_And_2", &GameAdvert::advert_And_2, IsUnitId, false},
      {"advert_And_3", &GameAdvert::advert_And_3, IsUnitId, false},
      {"appKey", &StatisticData::appKey, [](const std::string& v) { return engine::AnalyticsSettings::isValidKey(v); },
       true},
      {"appID_Android", &StatisticData::appID_Android, IsUnitId, false},
      {"houseAdBaseAddress", &HxAds::UIAds::baseAddress, IsBaseAddress, false},
      {"publisherId", &HxAds::UIAds::publisherId, IsPublisherId, false},
  };
  bool ok = true;
  for (const Member& m : members) {
    auto it = json.find(m.name);
    if (it == json.end()) continue;
    if (!it->is_string() || !m.valid(it->get<std::string>())) {
      std::string shown = it->is_string() ? it->get<std::string>() : it->dump();
      if (m.secret) shown = engine::maskSecret(shown);
      engine::log::warn("%.*s: member \"%s\" refused (\"%s\"); the current value stays",
                        static_cast<int>(source.size()), source.data(), m.name, shown.c_str());
      ok = false;
      continue;
    }
    *m.target = it->get<std::string>();
  }
  return ok;
}

void AdsAccount::Reset() {
  engine::AnalyticsSettings defaults;
  GameAdvert::advert_And_1 = GameAdvert::kDevBannerUnit;
  GameAdvert::advert_And_2 = GameAdvert::kDevInterstitialUnit;
  GameAdvert::advert_And_3 = GameAdvert::kDevRewardedUnit;
  StatisticData::appKey = defaults.appKey;
  StatisticData::appID_Android = defaults.appIdAndroid;
  HxAds::UIAds::baseAddress = HxAds::UIAds::kDevBaseAddress;
  HxAds::UIAds::publisherId = HxAds::UIAds::kDevPublisherId;
}
