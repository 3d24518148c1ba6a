// Device identifier generation and keeping.
#include "engine/device/device_id.h"

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <random>

#include "engine/core/log.h"
#include "engine/store/settings_store.h"

namespace engine {

namespace {

// Words are cut up low byte first with shifts, so the layout does not depend on the machine's byte
// order. If std::random_device throws halfway, the fallback overwrites all 16 bytes.
void randomBytes(uint8_t (&bytes)[16]) {
  try {
    std::random_device device;
    for (int i = 0; i < 16; i += 4) {
      uint32_t word = device();
      for (int b = 0; b < 4; ++b) bytes[i + b] = static_cast<uint8_t>(word >> (8 * b));
    }
    return;
  } catch (const std::exception& e) {
    // No entropy source: the clock and pid still make a clash unlikely.
    log::warn("device id: no system random source (%s); seeding from the clock", e.what());
  }
  std::seed_seq seed{static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()),
                     static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()),
                     static_cast<uint64_t>(getpid())};
  std::mt19937_64 generator(seed);
  for (int i = 0; i < 16; i += 8) {
    uint64_t word = generator();
    for (int b = 0; b < 8; ++b) bytes[i + b] = static_cast<uint8_t>(word >> (8 * b));
  }
}

// Capitals do not count, so loadOrCreate() replaces an identifier stored in upper case.
bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

std::string DeviceId::generate() {
  uint8_t b[16];
  randomBytes(b);
  // Only the high bits are forced and the rest stay random: 0xa7 becomes 0x47 here, and 0xff would
  // become 0xbf in b[8].
  b[6] = static_cast<uint8_t>((b[6] & 0x0f) | 0x40);  // version 4
  b[8] = static_cast<uint8_t>((b[8] & 0x3f) | 0x80);  // RFC 4122 variant
  // 32 hex digits, 4 hyphens and the closing zero.
  char text[37];
  std::snprintf(text, sizeof text,
                "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14],
                b[15]);
  return text;
}

bool DeviceId::isValid(std::string_view id) {
  if (id.size() != 36) return false;
  for (size_t i = 0; i < id.size(); ++i) {
    // These positions give groups of 8-4-4-4-12. Only the layout is tested: the version and
    // variant digits may hold any hex value.
    const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
    if (hyphen ? id[i] != '-' : !isHexDigit(id[i])) return false;
  }
  return true;
}

std::string DeviceId::loadOrCreate(SettingsStore& store) {
  std::string id = store.getString(kStoreKey);
  if (isValid(id)) return id;
  // A missing key is normal on a first run and passes silently; only a value that is present but
  // fails isValid() is reported.
  if (store.hasKey(kStoreKey)) {
    log::warn("device id: the stored value under \"%s\" is malformed; making a new one", kStoreKey);
  }
  id = generate();
  store.setString(kStoreKey, id);
  return id;
}

}  // namespace engine
