/*
 * Fills the static account settings of GameAdvert, StatisticData and UIAds from JSON text, or puts
 * their development values back. LoadAtStart picks the file, checks its size and passes the text
 * to ApplyJson, which validates each known member and writes it through a pointer to its static. A
 * failed load ends in Reset, so a partly applied file leaves nothing behind. GameAdvert reads its
 * unit identifiers when it creates an advert, so a later change reaches only adverts created after
 * it.
 */
#include "ads/ads_account.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ads/game_advert.h"
#include "ads/statistic_data.h"
#include "ads/ui_ads.h"
#include "engine/analytics/analytics_settings.h"
#include "engine/assets/json_text.h"
#include "engine/core/log.h"
#include "engine/device/url_opener.h"

namespace {

bool IsUnitId(const std::string& value) { return !value.empty() && value.size() <= 256; }

bool IsPublisherId(const std::string& value) {
  // Compared with '0' and '9' directly, so the locale has no say: "1234567" passes, "123456" and
  // "12345a7" do not.
  return value.size() == 7 && std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsBaseAddress(const std::string& value) {
  // Scheme and host only: the request path and query are added to it.
  return engine::UrlOpener::isAllowed(value, nullptr) && value.find_first_of("?#") == std::string::npos;
}

}  // namespace

// Good members are applied even when another one is refused. A caller that wants all or nothing
// must call Reset on false, as LoadAtStart does.
bool AdsAccount::ApplyJson(std::string_view text, std::string_view source) {
  auto parsed = engine::parseJsonText(text, std::string(source), nullptr);
  // Text that did not parse becomes a null value, which is no object either, so both cases take
  // the one refusal below.
  nlohmann::json json = parsed ? std::move(*parsed) : nlohmann::json();
  if (!json.is_object()) {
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
    // A member missing from the JSON keeps its current value and is no error. Names in the JSON
    // that the table lacks are not looked up.
    auto it = json.find(m.name);
    if (it == json.end()) continue;
    // The type test must come first: get<std::string>() throws on a value that is not a string.
    if (!it->is_string() || !m.valid(it->get<std::string>())) {
      std::string shown = it->is_string() ? it->get<std::string>().substr(0, 80) : engine::jsonExcerpt(*it);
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

bool AdsAccount::LoadAtStart(const std::filesystem::path& file, const std::filesystem::path& dataFolder,
                             std::string* error) {
  // Resets before reporting, because ApplyJson may already have written some members when it
  // returns false.
  auto fail = [error](std::string message) {
    Reset();
    if (error) *error = std::move(message);
    return false;
  };
  std::filesystem::path path = file;
  std::error_code ec;
  if (path.empty()) {
    path = dataFolder / kFileName;
    // With an empty data folder the path would be a bare file name, looked up in the working
    // directory, so that case counts as no file.
    if (dataFolder.empty() || !std::filesystem::exists(path, ec)) {
      engine::log::info("advert account: no %s in the data folder; the development values are used", kFileName);
      return true;
    }
  }
  constexpr std::uintmax_t kMaxBytes = 64 * 1024;  // a few short members
  std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return fail("the advert account file " + path.string() + " cannot be read (" + ec.message() + ")");
  // The limit itself is allowed: 65536 bytes pass, 65537 are refused before anything is read.
  if (size > kMaxBytes)
    return fail("the advert account file " + path.string() + " is " + std::to_string(size) +
                " bytes; an account file is a few short members");
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) return fail("the advert account file " + path.string() + " cannot be read");
  if (!ApplyJson(text.str(), path.string()))
    return fail("the advert account file " + path.string() + " is not usable (the log above names what was refused)");
  engine::log::info("advert account settings read from %s (attribution key %s)", path.c_str(),
                    engine::maskSecret(StatisticData::appKey).c_str());
  return true;
}

void AdsAccount::Reset() {
  // The attribution defaults come from a freshly built settings object, so they are not written a
  // second time here.
  engine::AnalyticsSettings defaults;
  GameAdvert::advert_And_1 = GameAdvert::kDevBannerUnit;
  GameAdvert::advert_And_2 = GameAdvert::kDevInterstitialUnit;
  GameAdvert::advert_And_3 = GameAdvert::kDevRewardedUnit;
  StatisticData::appKey = defaults.appKey;
  StatisticData::appID_Android = defaults.appIdAndroid;
  HxAds::UIAds::baseAddress = HxAds::UIAds::kDevBaseAddress;
  HxAds::UIAds::publisherId = HxAds::UIAds::kDevPublisherId;
}
