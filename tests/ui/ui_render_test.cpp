// The screen root drawn through the renderer offscreen: the loading screen
// fills the window, and the main screen shows with the top bar drawn over it.
// The frames are saved in the test temporary folder (ui_root_*.png) for a look.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ads/ads_components.h"
#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/anim/anim_registry.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/platform/window.h"
#include "engine/platform/window_system.h"
#include "engine/render/camera.h"
#include "engine/render/render_components.h"
#include "engine/render/renderer.h"
#include "engine/store/settings_store.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_system.h"
#include "ui/ui_components_game.h"
#include "ui/ui_manager.h"

namespace {

using UIID = UI_Config::UIID;

// The pixel at (x, y) measured from the top left, within `tolerance` of a colour.
void expectPixel(const engine::Image& image, int x, int y, int r, int g, int b, int tolerance = 6) {
  const uint8_t* p = image.pixel(x, y);
  EXPECT_NEAR(p[0], r, tolerance) << "at " << x << "," << y;
  EXPECT_NEAR(p[1], g, tolerance) << "at " << x << "," << y;
  EXPECT_NEAR(p[2], b, tolerance) << "at " << x << "," << y;
}

class UiRootRender : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Resources::setSharedRoot(std::filesystem::path(AA_SOURCE_DIR) / "assets");
    engine::registerRenderComponents();
    RegisterUiComponents_Game();
    engine::registerAnimModule();
    RegisterAdsComponents();  // the main screen carries the house-ad banner
    UserData::Bind(&store);
  }
  void TearDown() override {
    UserData::Bind(nullptr);
    engine::Resources::shared().clearCache();
  }
  engine::SettingsStore store;
};

TEST_F(UiRootRender, TheLoadingScreenAndTheMainScreenWithItsTopBarDraw) {
  engine::WindowOptions options;
  options.offscreen = true;
  options.width = 540;
  options.height = 960;
  auto window = engine::Window::open(options);
  if (!window) GTEST_SKIP() << "no offscreen GL context here";
  {
    engine::Scene scene;
    scene.addSystem<engine::WindowSystem>(*window);
    scene.addSystem<engine::TweenSystem>();
    scene.addSystem<engine::UiSystem>();
    auto* renderer = scene.addSystem<engine::Renderer>(window.get());
    if (!renderer->hasContext()) GTEST_SKIP() << "no GL context";
    renderer->settings().present = false;
    scene.createNode("Camera")->addComponent<engine::Camera>()->clearColor = {0, 0, 0, 1};
    ASSERT_TRUE(scene.createNode("Config")->addComponent<UI_Config>()->IsLoadedDone());
    auto source = engine::loadTemplate("Prefabs/UI/UIRoot");
    ASSERT_NE(source, nullptr);
    engine::instantiate(scene, source.get());

    for (int i = 0; i < 3; ++i) scene.step(1.0f / 60);
    engine::Image loading = renderer->readPixels();
    ASSERT_EQ(loading.width, 540);
    loading.savePng(testing::TempDir() + "ui_root_loading.png");
    expectPixel(loading, 270, 700, 0x23, 0x36, 0x4a);  // the loading screen's background

    UIManager::CloseUIByID(UIID::UI_Loading);
    UIManager::OpenUI(UIID::UI_Main, UIID::UI_None);
    scene.step(1.0f / 60);
    engine::Image main = renderer->readPixels();
    main.savePng(testing::TempDir() + "ui_root_main.png");
    expectPixel(main, 270, 700, 0x3a, 0x7b, 0xd5);  // the main screen
    // The top bar (90 % opaque) over the main screen, along the window's top edge.
    expectPixel(main, 10, 10, (0x1f * 230 + 0x3a * 25) / 255, (0x2f * 230 + 0x7b * 25) / 255,
                (0x46 * 230 + 0xd5 * 25) / 255, 8);
  }
}

}  // namespace
