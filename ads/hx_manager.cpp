/*
 * Shares one plug-in pointer between the component that starts the identifier fetch and the static
 * getter that reads its result.
 */
#include "ads/hx_manager.h"

#include "ads/analytics_services.h"
#include "engine/analytics/advertising_id.h"

namespace HxAds {

engine::AdvertisingIdPlugin* HxManager::plugin = nullptr;
HxManager* HxManager::owner = nullptr;

void HxManager::onCreate() { RequestGaid(); }

void HxManager::onDestroy() {
  // A later instance may have taken over; its plug-in must survive this one.
  if (owner != this) return;
  owner = nullptr;
  plugin = nullptr;
}

void HxManager::RequestGaid() {
  owner = this;
  plugin = &AnalyticsServices::AdvertisingId(scene());
  plugin->requestGaid();
}

std::string HxManager::GetGaid() { return plugin ? plugin->gaid() : std::string(); }

}  // namespace HxAds
