// Offscreen pictures of the first runner stage's lesson at the smallest and
// the largest portrait window: the hand showing the steer, and the hand
// tapping the gauge's button. Taken only when AA_TUTORIAL_SCREENSHOTS is set
// (software rasterising costs minutes); docs/screenshots keeps copies.
#include <cstdlib>
#include <filesystem>

#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/renderer.h"
#include "modes/runner/qrn_mode_2_tutorial.h"
#include "runner_fixture.h"
#include "ui/tutorial_hand_anim.h"

using runner_test::RunnerFixture;
using runner_test::RunnerLevel;

namespace {

struct WindowHolder {
  std::unique_ptr<engine::Window> window;
};

struct Size {
  int width, height;
};

class RunnerTutorialScreenshotTest : public WindowHolder,
                                     public RunnerFixture,
                                     public ::testing::WithParamInterface<Size> {
 protected:
  void SetUp() override {
    if (!std::getenv("AA_TUTORIAL_SCREENSHOTS")) GTEST_SKIP() << "set AA_TUTORIAL_SCREENSHOTS to take them";
    engine::WindowOptions options;
    options.offscreen = true;
    options.width = GetParam().width;
    options.height = GetParam().height;
    options.vsync = false;
    window = engine::Window::open(options);
    if (!window) GTEST_SKIP() << "no offscreen GL context here";
    scene.system<engine::UiSystem>()->setScreenSize(
        {static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)});
    renderer = scene.addSystem<engine::Renderer>(window.get());
    renderer->settings().present = false;
    if (!renderer->hasContext()) GTEST_SKIP() << "no renderer context";
    engine::Node* sun = scene.createNode("Sun");
    sun->setLocalEulerAngles({50, -30, 0});
    sun->addComponent<engine::DirectionalLight>();
  }
  void Shoot(const std::string& name) {
    std::filesystem::create_directories("screens");
    renderer->requestScreenshot("screens/" + name + "_" + std::to_string(GetParam().width) + ".png");
    scene.step(1.0f / 60);
    ASSERT_GT(renderer->readPixels().width, 0);
  }

  engine::Renderer* renderer = nullptr;
};

TEST_P(RunnerTutorialScreenshotTest, TheSteerAndTheTap) {
  Boot(RunnerLevel(2));
  game->m_Camera_Obj->addComponent<engine::Camera>();
  auto* tutorial = overlayObj->getComponent<Qrn_Mode_2_Tutorial>();
  auto* hand = tutorial->m_Hand_Obj->getComponent<TutorialHandAnim>();
  game->OnStartGame();
  ASSERT_TRUE(StepUntil([&] { return hand->DragProgress() >= 0.3f; }, 5));
  Shoot("tutorial_runner_steer");
  ASSERT_TRUE(StepUntil([&] { return gauge->IsStart(); }, 60));
  ASSERT_TRUE(StepUntil([&] { return hand->IsPressed(); }, 2));
  Shoot("tutorial_runner_tap");
}

INSTANTIATE_TEST_SUITE_P(Windows, RunnerTutorialScreenshotTest,
                         ::testing::Values(Size{540, 960}, Size{1080, 1920}),
                         [](const auto& info) { return std::to_string(info.param.width); });

}  // namespace
