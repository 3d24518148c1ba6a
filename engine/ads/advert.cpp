// Adverts forward to their SDK, which may already be gone.
#include "engine/ads/advert.h"

#include "engine/ads/mobile_ads.h"
#include "engine/core/log.h"

namespace engine {

Advert::Advert(MobileAds& sdk, AdFormat format, std::string unitId)
    : sdk_(&sdk), format_(format), unitId_(std::move(unitId)) {}

void Advert::load(const AdRequest&) {
  // sdk_ is a raw pointer, so the weak sdkAlive_ must be tested before it is used; the pointer
  // itself cannot tell that the SDK is gone.
  if (sdkAlive_.expired()) {
    log::warn("ads: %s advert \"%s\" loaded after its SDK was shut down; nothing happens", adFormatName(format_),
              unitId_.c_str());
    return;
  }
  sdk_->requestLoad(*this);
}

void Advert::destroy() {
  if (state_ == AdState::Destroyed) return;
  // The state changes before the SDK is told, so a repeated destroy, even from within that call,
  // returns at the check above.
  state_ = AdState::Destroyed;
  if (!sdkAlive_.expired()) sdk_->advertDestroyed(*this);
}

void FullScreenAdvert::show() {
  if (sdkAlive_.expired()) {
    log::warn("ads: %s advert \"%s\" shown after its SDK was shut down; nothing happens", adFormatName(format()),
              unitId().c_str());
    return;
  }
  sdk_->requestShow(*this);
}

}  // namespace engine
