// Where the game finds the analytics and attribution SDKs and the
// advertising-id plug-in: one scene system owning them and their event log
// (in the data folder, or in memory when none is given). It has no frame
// work; events are written when they are sent.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/analytics/advertising_id.h"
#include "engine/analytics/analytics_sdk.h"
#include "engine/analytics/analytics_settings.h"
#include "engine/analytics/attribution_sdk.h"
#include "engine/analytics/event_log.h"
#include "engine/core/scene.h"

namespace engine {

class SettingsStore;

class AnalyticsSystem : public SceneSystem {
 public:
  struct Options {
    std::filesystem::path dataFolder;  // empty: events in memory only
    AnalyticsSettings settings;
    SettingsStore* store = nullptr;    // keeps the advertising id; none: no plug-in
  };

  explicit AnalyticsSystem(Options options);

  static AnalyticsSystem* of(const Scene& scene) { return scene.system<AnalyticsSystem>(); }

  EventLog& eventLog() { return log_; }
  AnalyticsSdk& analytics() { return analytics_; }
  AttributionSdk& attribution() { return attribution_; }
  const AnalyticsSettings& settings() const { return settings_; }
  // nullptr when no store was given.
  AdvertisingIdPlugin* advertisingId() { return advertisingId_.get(); }

 private:
  EventLog log_;
  AnalyticsSettings settings_;
  AnalyticsSdk analytics_{log_};
  AttributionSdk attribution_{log_};
  std::unique_ptr<AdvertisingIdPlugin> advertisingId_;
};

}  // namespace engine
