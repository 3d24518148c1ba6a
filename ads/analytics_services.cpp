/*
 * Looks up each service in the scene's AnalyticsSystem and otherwise returns a fallback object,
 * built on first use and shared by all scenes without one.
 */
#include "ads/analytics_services.h"

#include <memory>

#include "data/user_data.h"
#include "engine/analytics/analytics_system.h"

namespace AnalyticsServices {

engine::EventLog& DefaultLog() {
  static engine::EventLog log;
  return log;
}

engine::AnalyticsSdk& Analytics(const engine::Scene& scene) {
  if (auto* system = engine::AnalyticsSystem::of(scene)) return system->analytics();
  // The fallback refers to the log, and DefaultLog() finishes building it first, so at exit the
  // log is destroyed after its user.
  static engine::AnalyticsSdk fallback(DefaultLog());
  return fallback;
}

engine::AttributionSdk& Attribution(const engine::Scene& scene) {
  if (auto* system = engine::AnalyticsSystem::of(scene)) return system->attribution();
  static engine::AttributionSdk fallback(DefaultLog());
  return fallback;
}

engine::AdvertisingIdPlugin& AdvertisingId(const engine::Scene& scene) {
  if (auto* system = engine::AnalyticsSystem::of(scene))
    if (engine::AdvertisingIdPlugin* plugin = system->advertisingId()) return *plugin;
  // Follows the store the progress is bound to, which tests change.
  static std::unique_ptr<engine::AdvertisingIdPlugin> fallback;
  static engine::SettingsStore* fallbackStore = nullptr;
  engine::SettingsStore& store = UserData::Store();
  // The plug-in is tied to the store it was built with. When the store changes it is replaced, and
  // references returned earlier are no longer valid.
  if (!fallback || fallbackStore != &store) {
    fallback = std::make_unique<engine::AdvertisingIdPlugin>(store);
    fallbackStore = &store;
  }
  return *fallback;
}

}  // namespace AnalyticsServices
