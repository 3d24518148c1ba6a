// The house-ad banner drawn offscreen: its template shows the default picture
// first and the campaign's picture once it has downloaded. The frames are
// saved in the test temporary folder (house_ad_*.png) for a look.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "ads/ads_components.h"
#include "ads/ui_ads.h"
#include "data/game_device.h"
#include "data/user_data.h"
#include "engine/anim/animator_system.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/device/device_services.h"
#include "engine/http/http_system.h"
#include "engine/platform/window.h"
#include "engine/platform/window_system.h"
#include "engine/render/camera.h"
#include "engine/render/render_components.h"
#include "engine/render/renderer.h"
#include "engine/store/settings_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "tools/house_ad_server/house_ad_server.h"

namespace {

int Distance(const uint8_t* a, const uint8_t* b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

TEST(UIAdsRender, TheBannerShowsTheDefaultPictureThenTheCampaigns) {
  engine::Resources::setSharedRoot(std::filesystem::path(AA_SOURCE_DIR) / "assets");
  engine::registerRenderComponents();
  RegisterAdsComponents();
  engine::SettingsStore store;
  UserData::Bind(&store);
  engine::DeviceServices device(&store, [](const std::vector<std::string>&) { return pid_t{0}; });
  GameDevice::Bind(&device);
  house_ad::HouseAdServer server({AA_HOUSE_AD_CAMPAIGNS, "", 50, {}});
  ASSERT_TRUE(server.start(0));
  std::string savedBase = HxAds::UIAds::baseAddress;
  HxAds::UIAds::baseAddress = server.baseUrl();

  engine::WindowOptions options;
  options.offscreen = true;
  options.width = 540;
  options.height = 960;
  auto window = engine::Window::open(options);
  if (!window) GTEST_SKIP() << "no offscreen GL context here";
  {
    engine::Scene scene;
    scene.addSystem<engine::WindowSystem>(*window);
    scene.addSystem<engine::HttpSystem>();
    scene.addSystem<engine::UiSystem>();
    scene.addSystem<engine::AnimatorSystem>();
    auto* renderer = scene.addSystem<engine::Renderer>(window.get());
    if (!renderer->hasContext()) GTEST_SKIP() << "no GL context";
    renderer->settings().present = false;
    // Frames are read back: a picture is in the frame that first draws it, not decoded off the frame thread.
    renderer->settings().decodePicturesOffFrame = false;
    scene.createNode("Camera")->addComponent<engine::Camera>()->clearColor = {0, 0, 0, 1};
    engine::Node* canvas = scene.createNode("Canvas");
    canvas->addComponent<engine::RectTransform>();
    canvas->addComponent<engine::Canvas>()->referenceResolution = {1080, 1920};

    auto source = engine::loadTemplate("Prefabs/Ads/HouseAdBanner");
    ASSERT_NE(source, nullptr);
    auto& ads = *engine::instantiate(scene, source.get(), canvas)->getComponent<HxAds::UIAds>();
    scene.step(1.0f / 60);
    engine::Image before = renderer->readPixels();
    before.savePng(testing::TempDir() + "house_ad_default.png");
    // Asks again now that the first (slow) frames are drawn: a request left
    // waiting through them may have been dropped by the server.
    ads.node().setActive(false);
    ads.node().setActive(true);

    auto start = std::chrono::steady_clock::now();
    while ((ads.PendingRequests() > 0 || ads.iconImage->sprite == ads.defaultSprite ||
            ads.iconImage->sprite == source->root().findInDescendants("Icon")->getComponent<engine::UiImage>()->sprite) &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
      scene.step(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(ads.PendingRequests(), 0u);
    scene.step(1.0f / 60);
    engine::Image after = renderer->readPixels();
    after.savePng(testing::TempDir() + "house_ad_campaign.png");

    // The banner sits at the bottom centre; its icon is at the left end.
    const int iconX = 105, iconY = 800, outsideY = 400;
    EXPECT_GT(Distance(before.pixel(iconX, iconY), after.pixel(iconX, iconY)), 30);
    EXPECT_LT(Distance(before.pixel(270, outsideY), after.pixel(270, outsideY)), 6);
    EXPECT_GT(Distance(before.pixel(iconX, iconY), before.pixel(270, outsideY)), 30);  // the default shows
  }
  HxAds::UIAds::baseAddress = savedBase;
  GameDevice::Bind(nullptr);
}

}  // namespace
