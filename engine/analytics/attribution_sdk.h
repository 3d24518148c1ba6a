// The desktop stand-in of the install-attribution SDK: initialise with the
// developer key and the application identifier, start, then in-app events
// with a map of values, each entry written to the event log as sink
// "attribution". The key goes on the never-log list when it is given and is
// only ever recorded masked.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/analytics/event_log.h"

namespace engine {

class AttributionSdk {
 public:
  static constexpr const char* kSinkName = "attribution";

  explicit AttributionSdk(EventLog& log) : log_(&log) {}

  void init(std::string_view devKey, std::string_view appId);
  void start();
  // One record per entry (an event of the game carries exactly one). Sent
  // before start, events are still recorded: the real SDK queues them.
  void sendEvent(std::string_view event, const std::map<std::string, std::string>& values);

  bool initialized() const { return initialized_; }
  bool started() const { return started_; }
  const std::string& appId() const { return appId_; }

 private:
  EventLog* log_;
  std::string appId_;
  bool initialized_ = false;
  bool started_ = false;
};

}  // namespace engine
