// The device's unique identifier: a random UUID (version 4) made once and
// kept in the settings store, so it stays the same across runs.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class SettingsStore;

class DeviceId {
 public:
  // Where the identifier lives in the store; apart from the game's own keys.
  static constexpr const char* kStoreKey = "engine.device_id";

  // A fresh version-4 UUID in lower-case hex, e.g.
  // "3f2b8c1e-9d4a-4e6f-8b2c-7a1d5e9f0c3b".
  static std::string generate();
  // True for text in that exact form (36 characters, hyphens in place).
  static bool isValid(std::string_view id);
  // The stored identifier; a new one is made and stored when it is missing
  // or malformed.
  static std::string loadOrCreate(SettingsStore& store);
};

}  // namespace engine
