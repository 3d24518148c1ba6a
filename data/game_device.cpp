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
  static engine::DeviceServices fallback(&UserData::Store());
  return fallback;
}

void Bind(engine::DeviceServices* device) { bound = device; }

}  // namespace GameDevice
