// Obtains the device's advertising identifier from the platform plug-in. The
// fetch starts when the component is created; until it has finished the
// identifier is empty, and requests go out with it empty.
// The identifier may travel in a request's query only: never in a log line,
// an analytics event or a screenshot.
#pragma once
#include <string>

#include "engine/core/component.h"

namespace engine {
class AdvertisingIdPlugin;
}

namespace HxAds {

class HxManager : public engine::Component {
 public:
  // Starts the plug-in's fetch.
  void RequestGaid();
  // "" until the fetch has finished (or while no HxManager lives).
  static std::string GetGaid();

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  // The plug-in of the live HxManager's scene, and that HxManager.
  static engine::AdvertisingIdPlugin* plugin;
  static HxManager* owner;
};

}  // namespace HxAds
