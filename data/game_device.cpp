#include "data/game_device.h"

#include <memory>

#include "data/user_data.h"
#include "engine/device/device_services.h"

namespace GameDevice {
namespace {
engine::DeviceServices* bound = nullptr;
}  // namespace

engine::DeviceServices& Get() {
  if (bound) return *bound;
  // The default keeps its device id in whichever progress store is bound now:
  // a store bound later (the next run in this process) must not leave it
  // writing to one that has been destroyed.
  static std::unique_ptr<engine::DeviceServices> fallback;
  static engine::SettingsStore* fallbackStore = nullptr;
  engine::SettingsStore* store = &UserData::Store();
  if (!fallback || fallbackStore != store) {
    fallback = std::make_unique<engine::DeviceServices>(store);
    fallbackStore = store;
  }
  return *fallback;
}

void Bind(engine::DeviceServices* device) { bound = device; }

}  // namespace GameDevice
