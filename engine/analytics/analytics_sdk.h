// The desktop stand-in of the analytics SDK: events with one named
// parameter, a text or an integer, written to the event log as sink
// "analytics". Fire and forget.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/analytics/event_log.h"

namespace engine {

class AnalyticsSdk {
 public:
  static constexpr const char* kSinkName = "analytics";

  explicit AnalyticsSdk(EventLog& log) : log_(&log) {}

  void logEvent(std::string_view event, std::string_view parameter, std::string_view value);
  void logEvent(std::string_view event, std::string_view parameter, int64_t value);

 private:
  EventLog* log_;
};

}  // namespace engine
