// AttributionSdk: init and start are recorded too, the key masked.
#include "engine/analytics/attribution_sdk.h"

#include "engine/analytics/analytics_settings.h"
#include "engine/analytics/never_log.h"
#include "engine/core/log.h"

namespace engine {

// Records the SDK's set-up and in-app events in the event log, with the key masked. The order is
// init, start, then events, but a wrong order or an empty argument only causes a warning or passes
// unremarked, and recording goes on.
void AttributionSdk::init(std::string_view devKey, std::string_view appId) {
  if (devKey.empty() || appId.empty())
    log::warn("attribution: initialised with an empty %s; events are recorded anyway",
              devKey.empty() ? "developer key" : "application identifier");
  // Listed before anything is recorded, so the clear key cannot slip out.
  never_log::add(devKey);
  std::string masked = maskSecret(devKey);
  appId_ = std::string(appId);
  initialized_ = true;
  log_->record(kSinkName, "sdk_init", "devKey", masked);
  log_->record(kSinkName, "sdk_init", "appId", appId_);
  log::info("attribution: initialised for %s with key %s", appId_.c_str(), masked.c_str());
}

// Before init the record carries an empty appId.
void AttributionSdk::start() {
  if (!initialized_) log::warn("attribution: started before init; call init(devKey, appId) first");
  started_ = true;
  log_->record(kSinkName, "sdk_start", "appId", appId_);
}

// A map with two entries gives two records, in key order; an empty map still gives one, with empty
// parameter and value, so the event is not lost.
void AttributionSdk::sendEvent(std::string_view event, const std::map<std::string, std::string>& values) {
  if (values.empty()) log_->record(kSinkName, event, "", "");
  for (const auto& [parameter, value] : values) log_->record(kSinkName, event, parameter, value);
}

}  // namespace engine
