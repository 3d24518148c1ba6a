// A house-ad server's reply read as a campaign: pictures, call to action,
// landing page and tracking addresses. The reply is untrusted: anything that
// is not a campaign of this shape comes back as nothing with the reason.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace HxAds {

struct HouseAdCampaign {
  std::string ImgMain;
  std::string ImgVice;  // empty when the campaign has none
  std::string CtaText;  // empty: "Play" in the player's language
  std::string LandingPage;
  std::vector<std::string> ImpTracking;
  std::vector<std::string> ClickTracking;

  template <class Table>
  static void describeFields(Table& t) {
    t.field("ImgMain", &HouseAdCampaign::ImgMain);
    t.field("ImgVice", &HouseAdCampaign::ImgVice);
    t.field("CtaText", &HouseAdCampaign::CtaText);
    t.field("LandingPage", &HouseAdCampaign::LandingPage);
    t.field("ImpTracking", &HouseAdCampaign::ImpTracking);
    t.field("ClickTracking", &HouseAdCampaign::ClickTracking);
  }
};

// True for the server's "no campaign for you" reply (it contains "not match").
bool IsNoCampaignReply(std::string_view body);

// The campaign in `body`, or nothing with the reason in `error` (which names
// "house-ad reply" as the source).
std::optional<HouseAdCampaign> ReadCampaign(std::string_view body, std::string* error);

}  // namespace HxAds
