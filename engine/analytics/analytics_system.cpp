// AnalyticsSystem: owns the event log and the SDK stand-ins.
#include "engine/analytics/analytics_system.h"

namespace engine {

AnalyticsSystem::AnalyticsSystem(Options options)
    : log_(options.dataFolder.empty() ? EventLog() : EventLog::inDataFolder(options.dataFolder)),
      settings_(std::move(options.settings)) {
  if (options.store) advertisingId_ = std::make_unique<AdvertisingIdPlugin>(*options.store);
}

}  // namespace engine
