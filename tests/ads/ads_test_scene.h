// A scene for the advert tests: the progress store, the configuration
// service (which pauses sound and time around adverts), the simulated ads
// SDK, and the analytics system recording into a log the test reads.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "ads/game_advert.h"
#include "ads/statistic_data.h"
#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/ads/ads_system.h"
#include "engine/analytics/analytics_system.h"
#include "engine/assets/resources.h"
#include "engine/core/scene.h"
#include "engine/store/settings_store.h"

inline constexpr float kFrame = 1.0f / 60;

struct AdsTestScene {
  engine::SettingsStore store;
  engine::Scene scene{11};
  engine::AdsSystem* ads = nullptr;
  engine::AnalyticsSystem* analytics = nullptr;

  AdsTestScene() : AdsTestScene(Defaults({})) {}
  explicit AdsTestScene(engine::AdsSettings settings) {
    engine::Resources::setSharedRoot(std::filesystem::path(AA_SOURCE_DIR) / "assets");
    UserData::Bind(&store);
    ads = scene.addSystem<engine::AdsSystem>(std::move(settings));
    analytics = scene.addSystem<engine::AnalyticsSystem>(engine::AnalyticsSystem::Options{{}, {}, &store});
  }

  // Fast adverts: loads answer in 0.1 s, the rewarded countdown is 1 s, an
  // interstitial may close after 0.5 s. Nothing closes by itself.
  static engine::AdsSettings Defaults(std::vector<std::string> overrides = {}) {
    engine::AdsSettings s;
    s.loadLatency = 0.1f;
    s.initLatency = 0;
    s.rewardedCountdown = 1;
    s.interstitialCountdown = 1;
    s.interstitialCloseAfter = 0.5f;
    s.lateDelay = 0.3f;
    for (const auto& o : overrides) EXPECT_TRUE(s.applyOverride(o)) << o;
    return s;
  }

  engine::MobileAds& sdk() { return ads->sdk(); }
  const engine::EventLog& events() const { return analytics->eventLog(); }

  UI_Config& Config() {
    auto* config = scene.createNode("Config")->addComponent<UI_Config>();
    EXPECT_TRUE(config->IsLoadedDone()) << UI_Config::BootError();
    return *config;
  }
  // Configuration, analytics and the advert manager, started and initialised.
  GameAdvert& Start() {
    Config();
    scene.createNode("Statistic")->addComponent<StatisticData>();
    auto* advert = scene.createNode("Advert")->addComponent<GameAdvert>();
    Run(0.05f);
    return *advert;
  }

  void Run(float seconds) {
    int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) scene.step(kFrame);
  }
  // Steps until `done` holds (at most `limit` seconds); false when it never did.
  template <class F>
  bool RunUntil(F done, float limit = 30) {
    for (float t = 0; t < limit; t += kFrame) {
      if (done()) return true;
      scene.step(kFrame);
    }
    return done();
  }

  // The analytics events (sink "analytics") as "event/param/value".
  std::vector<std::string> Analytics() const {
    std::vector<std::string> out;
    for (const auto& r : events().records())
      if (r.sink == engine::AnalyticsSdk::kSinkName) out.push_back(r.event + "/" + r.parameter + "/" + r.value);
    return out;
  }
};
