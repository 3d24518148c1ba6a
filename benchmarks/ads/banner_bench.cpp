// Frame times of the house-ad banner while its picture is a hostile one from
// the development server: a PNG whose data inflates to 1 GiB, JPEGs that
// declare 2048x2048 with almost no data, are cut short or have 5000 scans,
// a megabyte of noise, and the slowest JPEG that is still decoded (64
// scans), beside a drawn 2048x2048 PNG for comparison. The frames step as
// the game's do while the picture is fetched and decoded (off the frame
// thread); every frame must stay within the 33 ms budget. Prints the median
// and longest frame, the frames and seconds until the banner settled, the
// growth of resident memory and what the log said of the picture; then the
// time of the check and decode alone for each picture.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ads/ads_components.h"
#include "ads/ui_ads.h"
#include "data/game_device.h"
#include "data/user_data.h"
#include "engine/analytics/analytics_system.h"
#include "engine/anim/animator_system.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/device/device_services.h"
#include "engine/http/http_system.h"
#include "engine/render/picture_loader.h"
#include "engine/store/settings_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "tools/house_ad_server/house_ad_server.h"
#include "tools/house_ad_server/hostile_pictures.h"
#include "tools/house_ad_server/png_art.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* const kPictures[] = {"bomb.png", "huge.jpg", "cut.jpg", "scans.jpg", "garbage.png", "scans64.jpg", "drawn"};

long residentKb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A campaigns folder of one campaign whose main picture is `picture`.
fs::path campaignFolder(const std::string& picture) {
  fs::path folder = fs::temp_directory_path() / ("aa-banner-bench-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::string address = "/hostile/" + picture;
  if (picture == "drawn") {
    std::vector<uint8_t> png = house_ad::drawSamplePng(2048, 2048, 1);
    std::ofstream(folder / "drawn.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    address = "/images/drawn.png";
  }
  std::ofstream(folder / "hostile.json")
      << R"({"ImgMain": ")" << address
      << R"(", "ImgVice": "", "CtaText": "Play", "LandingPage": "/landing/hostile", "ImpTracking": [], "ClickTracking": []})";
  return folder;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(p * double(v.size() - 1) + 0.5)];
}

void BM_HostileBannerFrames(benchmark::State& state) {
  const std::string picture = kPictures[state.range(0)];
  if (picture != "drawn") house_ad::hostilePicture(picture);  // made before the clock runs
  const fs::path folder = campaignFolder(picture);
  engine::Resources::setSharedRoot(fs::path(AA_SOURCE_DIR) / "assets");
  RegisterAdsComponents();
  engine::SettingsStore store;
  UserData::Bind(&store);
  engine::DeviceServices device{&store, [](const std::vector<std::string>&) { return pid_t{0}; }};
  device.setAppInfo({"Answer Arena", "com.answerarena.game", "1.2.3"});
  GameDevice::Bind(&device);
  house_ad::HouseAdServer server({folder, {}, 50, {}});
  if (!server.start(0)) {
    state.SkipWithError("the house-ad server did not start");
    return;
  }
  const std::string savedBase = HxAds::UIAds::baseAddress;
  HxAds::UIAds::baseAddress = server.baseUrl();

  std::vector<double> frameMs;
  double settleSeconds = 0;
  long rssGrowthKb = 0;
  std::string said = "shown";
  for (auto _ : state) {
    engine::LogCapture log;
    engine::Scene scene{5};
    scene.addSystem<engine::HttpSystem>();
    scene.addSystem<engine::AnalyticsSystem>(engine::AnalyticsSystem::Options{{}, {}, &store});
    scene.addSystem<engine::AnimatorSystem>();
    engine::Node* canvas = scene.createNode("Canvas");
    canvas->addComponent<engine::RectTransform>();
    canvas->addComponent<engine::Canvas>();
    auto banner = engine::loadTemplate("Prefabs/Ads/HouseAdBanner");
    if (!banner) {
      state.SkipWithError("no banner template");
      break;
    }
    HxAds::UIAds& ads = *engine::instantiate(scene, banner.get(), canvas)->getComponent<HxAds::UIAds>();

    const long rssBefore = residentKb();
    long rssPeak = rssBefore;
    // Settled once the campaign and then its picture are done with; a few
    // frames more show the frames after the picture went up.
    int idleRounds = 0, after = 0;
    const Clock::time_point start = Clock::now();
    while (after < 30 && Clock::now() - start < std::chrono::seconds(20)) {
      const Clock::time_point before = Clock::now();
      scene.step(1.0f / 60);
      frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
      rssPeak = std::max(rssPeak, residentKb());
      if (idleRounds < 2) {
        if (ads.PendingRequests() == 0 && frameMs.size() > 1) {
          if (++idleRounds == 2) settleSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        }
      } else {
        ++after;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(4));  // the rest of a frame: drawing, vsync
    }
    rssGrowthKb = rssPeak - rssBefore;
    for (const auto& line : log.lines()) {
      if (line.text.find("refused") != std::string::npos) said = line.text.substr(0, 140);
    }
  }
  HxAds::UIAds::baseAddress = savedBase;
  GameDevice::Bind(nullptr);
  UserData::Bind(nullptr);
  server.stop();
  fs::remove_all(folder);

  state.SetLabel(picture + ": " + said);
  state.counters["frames"] = static_cast<double>(frameMs.size());
  state.counters["median_frame_ms"] = percentile(frameMs, 0.5);
  state.counters["max_frame_ms"] = percentile(frameMs, 1.0);
  state.counters["settle_s"] = settleSeconds;
  state.counters["rss_growth_mb"] = static_cast<double>(rssGrowthKb) / 1024;
  std::printf("%-12s frames %4zu  median %.3f ms  max %.2f ms  settled %.2f s  rss +%.1f MB  %s\n", picture.c_str(),
              frameMs.size(), percentile(frameMs, 0.5), percentile(frameMs, 1.0), settleSeconds,
              static_cast<double>(rssGrowthKb) / 1024, said.c_str());
}
BENCHMARK(BM_HostileBannerFrames)
    ->DenseRange(0, std::size(kPictures) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The check and decode alone, as the decoder's worker runs them: how long a
// refusal takes, and the whole decode of the slowest picture still taken.
void BM_DecodeOrRefuse(benchmark::State& state) {
  const std::string picture = kPictures[state.range(0)];
  const std::vector<uint8_t> bytes =
      picture == "drawn" ? house_ad::drawSamplePng(2048, 2048, 1) : house_ad::hostilePicture(picture);
  std::string refusal;
  for (auto _ : state) {
    refusal.clear();
    benchmark::DoNotOptimize(engine::decodePictureQuietly(bytes, &refusal));
  }
  state.SetLabel(picture + ": " + (refusal.empty() ? "decoded" : refusal));
}
BENCHMARK(BM_DecodeOrRefuse)->DenseRange(0, std::size(kPictures) - 1)->Unit(benchmark::kMicrosecond);

}  // namespace
