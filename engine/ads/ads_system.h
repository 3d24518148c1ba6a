// The scene system of the simulated mobile ads SDK. At the frame's
// event-delivery point it moves the SDK on by the frame's real time (so
// adverts and their panel run while the game's time scale is 0), delivers
// the SDK's due events, and keeps the overlays in step: the advert panel
// while a full-screen advert is on screen, the banner strip while a banner is
// shown. The game sets its own time scale around adverts.
#pragma once

#include "engine/ads/advert_panel.h"
#include "engine/ads/banner_strip.h"
#include "engine/ads/mobile_ads.h"
#include "engine/core/scene.h"

namespace engine {

class AdsSystem : public SceneSystem {
 public:
  explicit AdsSystem(AdsSettings settings = {}) : sdk_(std::move(settings)) {}

  MobileAds& sdk() { return sdk_; }
  // The SDK of the scene's AdsSystem, or nullptr when it has none.
  static MobileAds* sdkOf(const Scene& scene);

  AdvertPanel* panel() const { return panel_.get(); }
  BannerStrip* bannerStrip() const { return strip_.get(); }

  void deliverEvents(Scene& scene) override;

 private:
  void syncOverlays(Scene& scene);

  MobileAds sdk_;
  Handle<AdvertPanel> panel_;
  Handle<BannerStrip> strip_;
};

}  // namespace engine
