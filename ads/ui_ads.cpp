/*
 * Runs the banner as a chain of callbacks. Enabling it calls LoadAd, which sends the request and
 * starts the wait for the next refresh; the reply passes through GetCampaign and ParseCampaign to
 * UpdateCampaign, which sets text, pictures, animation and tap listener. Requests go through Get,
 * which keeps their ids in `pending` so that onDisable can cancel them. Picture decodes are not in
 * that list and are outdated by `shownRound` instead.
 */
#include "ads/ui_ads.h"

#include <algorithm>
#include <functional>

#include "ads/traffic_info.h"
#include "data/game_clock.h"
#include "data/game_device.h"
#include "data/ui_config.h"
#include "engine/analytics/never_log.h"
#include "engine/anim/animator.h"
#include "engine/assets/json_mapper.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/device/device_services.h"
#include "engine/device/url_opener.h"
#include "engine/http/http_picture.h"
#include "engine/http/http_system.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace HxAds {

std::string UIAds::baseAddress = kDevBaseAddress;
std::string UIAds::publisherId = kDevPublisherId;

namespace {

// Server-supplied addresses may carry the advertising identifier (tracking
// macros filled in by the server): every log line goes through the list of
// texts that are never written.
std::string Printable(std::string_view text) { return engine::never_log::redact(text); }

bool IsWebAddress(std::string_view address) { return engine::UrlOpener::isAllowed(address, nullptr); }

}  // namespace

std::string UIAds::RequestAddress() {
  std::string base = baseAddress;
  while (!base.empty() && base.back() == '/') base.pop_back();
  // Already escaped here, so it is joined as it is, also inside the channel value, where %3A is
  // the escaped colon between the bundle and 512x512.
  std::string bundle = TrafficInfo::Bundle();
  return base + "/get_ads" + "?placementwidth=512&placementheight=512&os=" + TrafficInfo::OS() +
         "&devicemodel=" + TrafficInfo::DeviceModel() + "&ifa=" + TrafficInfo::Idfa() +
         "&deviceid=" + TrafficInfo::DeviceId() + "&appname=" + TrafficInfo::AppName() + "&bundle=" + bundle +
         "&appversion=" + TrafficInfo::AppVersion() + "&publisher_id=" + TrafficInfo::UrlEncode(publisherId) +
         "&channel=" + bundle + "%3A512x512&adtype=native";
}

std::optional<UIAds::Campaign> UIAds::ParseCampaign(std::string_view body) {
  // Tested before parsing, so the ordinary "no campaign" answer leaves no warning in the log.
  if (IsNoCampaignReply(body)) return std::nullopt;
  std::string error;
  auto campaign = ReadCampaign(body, &error);
  if (!campaign) engine::log::warn("house ad: the reply is not a campaign (%s)", Printable(error).c_str());
  return campaign;
}

std::string UIAds::DefaultCta() {
  std::string text = UI_Config::instance ? UI_Config::instance->GetTxt("txt_ad_play") : std::string();
  return text.empty() ? kDefaultCta : text;
}

void UIAds::ShowDefaultCta() {
  if (engine::Text* text = ctaText.get(); text && !campaignShown) text->setText(DefaultCta());
}

void UIAds::onEnable() {
  // Until a campaign says otherwise the banner invites in the player's language.
  ShowDefaultCta();
  LoadAd();
}

void UIAds::onDisable() {
  // Abandons what is still pending: a reply for a hidden banner changes nothing.
  if (engine::HttpClient* http = Client())
    for (uint64_t id : pending) http->cancel(id);
  pending.clear();
  // A decode started in round 4 finds round 5 when it finishes and leaves the image alone, even if
  // the banner has been enabled again by then.
  ++shownRound;
}

// Looked up again for each use. The flag limits the warning to one per banner, although each
// request and each onDisable comes through here.
engine::HttpClient* UIAds::Client() {
  engine::HttpClient* http = engine::HttpSystem::clientOf(scene());
  if (!http && !warnedNoClient) {
    engine::log::warn("house ad: the scene has no HttpSystem; the banner keeps its template content");
    warnedNoClient = true;
  }
  return http;
}

// Without a client `done` is never called, so callers must not count on it. The id is shared
// through a pointer because the callback is built before get() returns the id; it leaves `pending`
// before `done` runs, so the finished request is no longer counted while `done` starts new ones.
void UIAds::Get(const std::string& address, bool picture, std::function<void(const engine::HttpResponse&)> done) {
  engine::HttpClient* http = Client();
  if (!http) return;
  auto id = std::make_shared<uint64_t>(0);
  auto finished = [this, id, done = std::move(done)](const engine::HttpResponse& response) {
    std::erase(pending, *id);
    done(response);
  };
  // The callback never runs inside get(), so the id is known by then; with
  // this banner as owner it is skipped once the banner is destroyed.
  *id = http->get(address, picture ? engine::HttpBodyKind::Picture : engine::HttpBodyKind::Text, std::move(finished),
                  this);
  pending.push_back(*id);
}

// Each load starts one wait, and the refresh at its end calls LoadAd again; that is what keeps the
// cycle going.
void UIAds::LoadAd() {
  Get(RequestAddress(), false, [this](const engine::HttpResponse& response) { GetCampaign(response); });
  _lastRefreshTime = GameClock::Now();
  startSequence(IRefreshCampaign());
}

engine::Sequence UIAds::IRefreshCampaign() {
  co_await engine::waitSeconds(kRefreshSeconds);
  RefreshCampaign();
}

void UIAds::RefreshCampaign() {
  if (!node().activeInHierarchy()) return;
  // Waits left from earlier loads can end close together, and this lets only the first of them
  // load. With a load stamped 100, a refresh at 114 is refused and one at 115 goes through.
  if (GameClock::Now() - _lastRefreshTime < kMinRefreshGap) return;
  LoadAd();
}

void UIAds::GetCampaign(const engine::HttpResponse& response) {
  // A failed request leaves the banner as it is, with the template content or the previous
  // campaign.
  if (response.networkError) return;
  if (auto campaign = ParseCampaign(response.text())) UpdateCampaign(*campaign);
}

void UIAds::UpdateCampaign(const Campaign& campaign) {
  UpdateSprite(iconImage, campaign.ImgMain);
  if (engine::Text* text = ctaText.get()) text->setText(campaign.CtaText.empty() ? DefaultCta() : campaign.CtaText);
  // From here on ShowDefaultCta leaves the text alone, even when the text just written was the
  // default one.
  campaignShown = true;
  bool hasVice = !campaign.ImgVice.empty();
  if (hasVice) UpdateSprite(viceIconImage, campaign.ImgVice);

  int32_t pick = scene().random().stream("effects").range(0, 2);
  // The draw decides only whether "Shake" plays; otherwise the choice follows from whether the
  // campaign has a second picture.
  if (engine::Animator* anim = animator.get()) anim->play(pick == 1 ? "Shake" : hasVice ? "3 Parts" : "2 Parts");

  if (engine::Button* tap = button.get()) {
    // Without this each refresh would add a listener, and after three campaigns one tap would open
    // three pages.
    tap->onClick.removeAllListeners();
    // The listener outlives the campaign, which exists only while the reply is handled, so it
    // keeps its own copies.
    std::string landingPage = campaign.LandingPage;
    std::vector<std::string> clickTracking = campaign.ClickTracking;
    tap->onClick.addListener(this, [this, landingPage, clickTracking] { OnClick_Banner(landingPage, clickTracking); });
  }
  for (const std::string& address : campaign.ImpTracking) FireLink(address);
}

void UIAds::OnClick_Banner(const std::string& landingPage, const std::vector<std::string>& clickTracking) {
  if (IsWebAddress(landingPage)) {
    GameDevice::Get().openUrl(landingPage);
  } else {
    engine::log::warn("house ad: landing page \"%s\" not opened: only http and https pages are",
                      Printable(landingPage).c_str());
  }
  // Clicks are reported even when the landing page was refused.
  for (const std::string& address : clickTracking) FireLink(address);
}

// Works in two delayed steps, download and decode. The image may be destroyed during either, so
// the handle is resolved again in each callback.
void UIAds::UpdateSprite(engine::Handle<engine::UiImage> img, const std::string& address) {
  if (!img) return;  // a template without this image
  Get(address, true, [this, img, address](const engine::HttpResponse& response) {
    engine::UiImage* image = img.get();
    if (!image) return;
    // Set before the error check, so a failed download shows the default and not the previous
    // campaign's picture.
    image->sprite = defaultSprite;
    if (response.networkError) {
      engine::log::debug("house ad: picture \"%s\": %s", Printable(address).c_str(), Printable(response.error).c_str());
      return;
    }
    // Checked against the downloaded-picture size limit before decoding, and
    // decoded off the frame thread.
    engine::PictureDecoder* pictures = engine::HttpSystem::picturesOf(scene());
    if (!pictures) return;
    ++decoding;
    pictures->decode(
        response.body, Printable(address), engine::kMaxDownloadedPictureSide,
        [this, img, address, round = shownRound](std::shared_ptr<engine::Texture> texture) {
          // Comes before the early return, so PendingRequests falls back even when the picture is
          // dropped.
          --decoding;
          engine::UiImage* shown = img.get();
          if (!texture || !shown || round != shownRound) return;
          shown->sprite = engine::Sprite::fromTexture(std::move(texture), Printable(address));
        },
        this);
  });
}

void UIAds::FireLink(const std::string& address) {
  if (!IsWebAddress(address)) {
    engine::log::warn("house ad: tracking address \"%s\" skipped: only http and https are called",
                      Printable(address).c_str());
    return;
  }
  Get(address, false, [address](const engine::HttpResponse& response) {
    if (!response.networkError) engine::log::debug("link reported : %s", Printable(address).c_str());
  });
}

}  // namespace HxAds
