// Device services on a Linux desktop.
#include "engine/device/device_services.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <fstream>

#include "engine/core/log.h"
#include "engine/device/device_id.h"
#include "engine/device/system_locale.h"

namespace engine {

// A null store is allowed: deviceId() then falls back to an id for this run. An empty spawner
// means UrlOpener::spawnDetached.
DeviceServices::DeviceServices(SettingsStore* store, UrlOpener::Spawner spawner)
    : store_(store),
      urlOpener_(spawner ? std::move(spawner) : UrlOpener::Spawner(&UrlOpener::spawnDetached)) {}

// The wish is remembered, so this may be called before video is up; a later update() then applies
// it, which is why update() has to be called again.
void DeviceServices::keepScreenAwake() {
  screenAwakeWanted_ = true;
  update();
}

void DeviceServices::vibrate() { log::info("vibrate"); }

void DeviceServices::update() {
  urlOpener_.reapChildren();
  // SDL_DisableScreenSaver only means something once video is up.
  if (screenAwakeWanted_ && !screenAwakeApplied_ && SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_DisableScreenSaver();
    screenAwakeApplied_ = true;
  }
}

std::string DeviceServices::systemLanguage() const { return SystemLocale::fromEnvironment(); }

std::string DeviceServices::modelFromProductName(std::string_view raw) {
  // For example, "  Model 7\t\r\n" is cut at the line break and trimmed to "Model 7". Without a
  // line break newline is npos, and substr keeps everything.
  const size_t newline = raw.find_first_of("\r\n");
  raw = raw.substr(0, newline);
  while (!raw.empty() && (raw.front() == ' ' || raw.front() == '\t')) raw.remove_prefix(1);
  while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t')) raw.remove_suffix(1);
  std::string model;
  for (char c : raw.substr(0, 128)) {
    // Where char is signed, UTF-8 bytes such as 0xc3 would be negative without this cast and would
    // turn into spaces.
    const unsigned char u = static_cast<unsigned char>(c);
    model += (u < 0x20 || u == 0x7f) ? ' ' : c;
  }
  // Firmware fills unused fields with stock texts; they name no model.
  std::string folded;
  for (char c : model) folded += static_cast<char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
  for (const char* placeholder : {"", "to be filled by o.e.m.", "system product name", "default string",
                                  "not applicable", "not specified", "none", "unknown", "o.e.m."}) {
    // The whole text must match: "Unknown" gives the default, "Unknown Board" is kept with its own
    // capitals. The empty entry catches blank input.
    if (folded == placeholder) return kDefaultModel;
  }
  return model;
}

std::string DeviceServices::deviceModel() const {
  std::ifstream in(productNamePath_);
  std::string line;
  // A missing, unreadable or empty file gives the default model.
  if (!in || !std::getline(in, line)) return kDefaultModel;
  return modelFromProductName(line);
}

std::string DeviceServices::operatingSystem() const {
  utsname names{};
  if (uname(&names) != 0) return "Linux";
  return std::string(names.sysname) + " " + names.release;
}

std::string DeviceServices::deviceId() {
  if (store_) return DeviceId::loadOrCreate(*store_);
  // Made on the first call and kept, so repeated calls in one run agree.
  if (sessionId_.empty()) {
    sessionId_ = DeviceId::generate();
    log::debug("device id: no settings store; the id lasts for this run only");
  }
  return sessionId_;
}

}  // namespace engine
