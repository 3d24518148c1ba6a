// What the game asks of the device: keep the screen awake, vibrate, the
// system language, model, operating system, the application's name,
// identifier and version, a unique device id, and opening a web address.
// The desktop has no vibrator, so a vibration is a log line. Works without a
// window: nothing here initialises SDL.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/device/url_opener.h"

namespace engine {

class SettingsStore;

// Set by the app at start; the engine does not know the game.
struct AppInfo {
  std::string name = "Answer Arena";
  std::string identifier = "com.answerarena.game";
  std::string version = "0.0.0";
};

class DeviceServices {
 public:
  static constexpr const char* kProductNamePath = "/sys/devices/virtual/dmi/id/product_name";
  static constexpr const char* kDefaultModel = "Desktop";

  // `store` keeps the device id; without one the id lasts for this run only.
  explicit DeviceServices(SettingsStore* store = nullptr, UrlOpener::Spawner spawner = {});

  void setAppInfo(AppInfo info) { app_ = std::move(info); }
  const AppInfo& appInfo() const { return app_; }
  const std::string& applicationName() const { return app_.name; }
  const std::string& applicationId() const { return app_.identifier; }
  const std::string& applicationVersion() const { return app_.version; }

  // Stops the screen saver once a window exists (now, or at the next update
  // after the video system starts).
  void keepScreenAwake();
  bool screenKeptAwake() const { return screenAwakeApplied_; }
  void vibrate();

  // A code such as "en", "zh_CN", "zh_TW", "es" (see SystemLocale).
  std::string systemLanguage() const;
  // The machine's product name, or "Desktop" when it has none worth showing.
  std::string deviceModel() const;
  // "Linux <kernel release>".
  std::string operatingSystem() const;
  std::string deviceId();

  // http and https only; see UrlOpener.
  bool openUrl(std::string_view url) { return urlOpener_.open(url); }
  UrlOpener& urlOpener() { return urlOpener_; }

  // Once a frame or so: reaps ended browser launches, applies a pending
  // keep-awake.
  void update();

  // Where deviceModel reads the product name (tests point it elsewhere).
  void setProductNamePath(std::filesystem::path path) { productNamePath_ = std::move(path); }
  // Cleans a raw product name; placeholder texts give "Desktop".
  static std::string modelFromProductName(std::string_view raw);

 private:
  SettingsStore* store_;
  UrlOpener urlOpener_;
  AppInfo app_;
  std::filesystem::path productNamePath_ = kProductNamePath;
  std::string sessionId_;  // the id when there is no store
  bool screenAwakeWanted_ = false;
  bool screenAwakeApplied_ = false;
};

}  // namespace engine
