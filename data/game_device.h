// The device services the game uses (screen, vibration, language, URLs). The
// app binds the instance it made for the run; until then a default one
// serves, keeping its device id in the progress store.
#pragma once

namespace engine {
class DeviceServices;
}

namespace GameDevice {

engine::DeviceServices& Get();
void Bind(engine::DeviceServices* device);  // nullptr: back to the default

}  // namespace GameDevice
