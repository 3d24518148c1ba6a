// The house-ad banner: asks the house-ad server for a campaign each time it
// becomes active and again every 15.5 s of game time while it stays active
// (at most one request per 15 s of wall-clock time), shows the campaign's
// pictures and call-to-action text with one of three animations, reports
// impressions and clicks to the campaign's tracking addresses, and opens its
// landing page when tapped.
//
// Everything from the server is untrusted: pictures are size-checked before
// they are decoded, only http and https addresses are opened or fetched, and
// log lines never carry the advertising identifier. Deactivating the banner
// abandons every request still pending.
#pragma once
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/house_ad_campaign.h"
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/sequence.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace engine {
class HttpClient;
struct HttpResponse;
}  // namespace engine

namespace HxAds {

class UIAds : public engine::Component {
 public:
  using Campaign = HouseAdCampaign;

  // Settings of the house-ad account (development values: the development
  // server started with "house-ad-server --port 8642"; AdsAccount replaces them).
  static constexpr const char* kDevBaseAddress = "http://127.0.0.1:8642";
  static constexpr const char* kDevPublisherId = "1000001";
  static std::string baseAddress;
  static std::string publisherId;

  static constexpr float kRefreshSeconds = 15.5f;       // game time
  static constexpr std::time_t kMinRefreshGap = 15;     // wall-clock seconds
  static constexpr const char* kDefaultCta = "Play";  // when the language has no "txt_ad_play"
  // The call to action of a campaign without one.
  static std::string DefaultCta();
  // Writes the invitation again in the language now chosen, unless a
  // campaign's own text is on the banner.
  void ShowDefaultCta();

  engine::Handle<engine::Animator> animator;
  engine::Handle<engine::UiImage> iconImage;
  engine::Handle<engine::UiImage> viceIconImage;
  std::shared_ptr<const engine::Sprite> defaultSprite;
  engine::Handle<engine::Text> ctaText;
  engine::Handle<engine::Button> button;
  std::time_t _lastRefreshTime = 0;

  template <class Table>
  static void describeFields(Table& t) {
    t.field("animator", &UIAds::animator);
    t.field("iconImage", &UIAds::iconImage);
    t.field("viceIconImage", &UIAds::viceIconImage);
    t.field("defaultSprite", &UIAds::defaultSprite);
    t.field("ctaText", &UIAds::ctaText);
    t.field("button", &UIAds::button);
  }

  // The "/get_ads" address with every value escaped.
  static std::string RequestAddress();
  // The campaign in a reply body; nothing for "not match" or a body that is
  // not a campaign.
  static std::optional<Campaign> ParseCampaign(std::string_view body);

  void LoadAd();
  void RefreshCampaign();
  void UpdateCampaign(const Campaign& campaign);
  void UpdateSprite(engine::Handle<engine::UiImage> img, const std::string& address);
  void FireLink(const std::string& address);

  // Requests in flight and downloaded pictures still decoding.
  size_t PendingRequests() const { return pending.size() + decoding; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  void GetCampaign(const engine::HttpResponse& response);
  void OnClick_Banner(const std::string& landingPage, const std::vector<std::string>& clickTracking);
  engine::Sequence IRefreshCampaign();
  engine::HttpClient* Client();
  // Starts a GET owned by this banner and remembers it until it completes.
  void Get(const std::string& address, bool picture, std::function<void(const engine::HttpResponse&)> done);

  std::vector<uint64_t> pending;
  size_t decoding = 0;
  uint32_t shownRound = 0;  // advanced when hidden: a decode finishing later is dropped
  bool warnedNoClient = false;
  bool campaignShown = false;  // a campaign has set the banner's text
};

}  // namespace HxAds
