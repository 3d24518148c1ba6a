// The desktop stand-in of the native plug-in that returns the device's
// advertising identifier: a random UUID made once and kept in the settings
// store. As on a phone, the identifier is empty until it has been requested
// (the phone fetches it in the background). Once known it goes on the
// never-log list: it may travel in a request's query, never in a log, an
// event or a file of ours.
#pragma once

#include <string>

namespace engine {

class SettingsStore;

class AdvertisingIdPlugin {
 public:
  static constexpr const char* kStoreKey = "engine.advertising_id";

  explicit AdvertisingIdPlugin(SettingsStore& store) : store_(&store) {}

  // Starts the fetch; the identifier is known from the next request on.
  void requestGaid();
  // The identifier, or "" until it is known.
  const std::string& gaid() const { return gaid_; }

 private:
  SettingsStore* store_;
  std::string gaid_;
};

}  // namespace engine
