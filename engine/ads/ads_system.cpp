// AdsSystem: the SDK's clock, its events and its overlays, once a frame.
#include "engine/ads/ads_system.h"

#include "engine/core/node.h"

namespace engine {

MobileAds* AdsSystem::sdkOf(const Scene& scene) {
  auto* system = scene.system<AdsSystem>();
  return system ? &system->sdk() : nullptr;
}

void AdsSystem::deliverEvents(Scene& scene) {
  // Time moves first, so the overlays below reflect any advert opened or closed by this frame's
  // events.
  sdk_.advance(scene.time().realDelta);
  syncOverlays(scene);
}

void AdsSystem::syncOverlays(Scene& scene) {
  const AdSession* session = sdk_.session();
  AdvertPanel* panel = panel_.get();
  // A panel already marked for destruction counts as gone, so a session that is open meanwhile
  // gets a new panel instead of a dying one.
  if (panel && panel->isMarkedForDestruction()) panel = nullptr;
  if (session && !panel) {
    panel_ = AdvertPanel::create(scene, sdk_, *session);
  } else if (!session && panel) {
    scene.destroy(&panel->node());
    panel_.reset();
  } else if (session && panel) {
    panel->refresh(*session);
  }

  std::shared_ptr<BannerView> banner = sdk_.visibleBanner();
  BannerStrip* strip = strip_.get();
  // The strip is made on first need, then kept and switched on or off as banners come and go.
  if (banner && !strip) strip = (strip_ = BannerStrip::create(scene)).get();
  if (strip) {
    if (banner) strip->showFor(*banner);
    if (strip->node().activeSelf() != (banner != nullptr)) strip->node().setActive(banner != nullptr);
  }
}

}  // namespace engine
