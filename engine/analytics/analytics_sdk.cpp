// AnalyticsSdk: one record per event.
#include "engine/analytics/analytics_sdk.h"

#include <string>

namespace engine {

// Forwards each event as one log record; integers travel as decimal text with a flag that lets the
// log write a JSON number.
void AnalyticsSdk::logEvent(std::string_view event, std::string_view parameter, std::string_view value) {
  log_->record(kSinkName, event, parameter, value);
}

void AnalyticsSdk::logEvent(std::string_view event, std::string_view parameter, int64_t value) {
  log_->record(kSinkName, event, parameter, std::to_string(value), true);
}

}  // namespace engine
