#include "ads/house_ad_campaign.h"

#include <algorithm>

#include "engine/assets/json_mapper.h"

namespace HxAds {

namespace {

// A member the server sent as null reads as if it were absent (an empty
// value), and a null in a list is left out, instead of the whole reply being
// refused. The parsed value is at most kMaxJsonDepth deep, so this recursion is bounded.
void DropNulls(nlohmann::json& value) {
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end();) {
      if (it->is_null()) {
        it = value.erase(it);
      } else {
        DropNulls(*it);
        ++it;
      }
    }
  } else if (value.is_array()) {
    value.erase(std::remove_if(value.begin(), value.end(), [](const nlohmann::json& v) { return v.is_null(); }),
                value.end());
    for (auto& item : value) DropNulls(item);
  }
}

}  // namespace

bool IsNoCampaignReply(std::string_view body) { return body.find("not match") != std::string_view::npos; }

std::optional<HouseAdCampaign> ReadCampaign(std::string_view body, std::string* error) {
  // A campaign names no resources, so no assets folder is needed to read one.
  static engine::Resources none{std::filesystem::path()};
  auto json = engine::parseJsonText(body, "house-ad reply", error);
  if (!json) return std::nullopt;
  DropNulls(*json);
  return engine::readJsonValue<HouseAdCampaign>(*json, none, "house-ad reply", error);
}

}  // namespace HxAds
