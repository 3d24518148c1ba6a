// Offscreen pictures of a runner level on a portrait phone window, as the
// game camera frames it: the runner before a gate, waiting at the gauge, the
// jump onto the seesaw, the ball rising through the column, and the win view.
// Saved beside the test binary (screens/). Skipped where no GL context can be made.
#include <filesystem>

#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/renderer.h"
#include "runner_fixture.h"

using runner_test::RunnerFixture;
using runner_test::RunnerLevel;

namespace {

// Outlives the scene (a base is destroyed after the fixture's members), whose
// renderer draws into it.
struct WindowHolder {
  std::unique_ptr<engine::Window> window;
};

class RunnerScreenshotTest : public WindowHolder, public RunnerFixture {
 protected:
  void SetUp() override {
    engine::WindowOptions options;
    options.offscreen = true;
    options.width = 540;
    options.height = 960;
    options.vsync = false;
    window = engine::Window::open(options);
    if (!window) GTEST_SKIP() << "no offscreen GL context here";
    scene.system<engine::UiSystem>()->setScreenSize({540, 960});
    renderer = scene.addSystem<engine::Renderer>(window.get());
    renderer->settings().present = false;
    if (!renderer->hasContext()) GTEST_SKIP() << "no renderer context";
    engine::Node* sun = scene.createNode("Sun");
    sun->setLocalEulerAngles({50, -30, 0});
    sun->addComponent<engine::DirectionalLight>();
  }
  void Shoot(const std::string& name) {
    std::filesystem::create_directories("screens");
    renderer->requestScreenshot("screens/" + name + ".png");
    scene.step(1.0f / 60);
    engine::Image image = renderer->readPixels();
    ASSERT_GT(image.width, 0);
  }

  engine::Renderer* renderer = nullptr;
};

TEST_F(RunnerScreenshotTest, GateGaugeJumpLaunchAndWin) {
  Boot(RunnerLevel(2));
  game->m_Camera_Obj->addComponent<engine::Camera>();
  Step(2);
  Shoot("runner_start");
  game->OnStartGame();
  engine::Node* gate = mode->Problems()[0].get();
  ASSERT_TRUE(StepUntil([&] { return gate->position().z - player->node().position().z < 7; }, 10));
  Shoot("runner_gate");
  ASSERT_TRUE(StepUntil([&] { return gauge->IsStart(); }, 30));
  for (int i = 0; i < 40; ++i) {
    gauge->OnClick_AddSpeed_Btn();
    Step(2);
  }
  Shoot("runner_gauge");
  ASSERT_TRUE(StepUntil([&] { return player->moveState == 2; }, 30));
  StepSeconds(0.25f);
  Shoot("runner_jump");
  ASSERT_TRUE(StepUntil([&] { return Ball()->IsLaunch(); }, 10));
  StepSeconds(1.2f);
  Shoot("runner_launch");
  ASSERT_TRUE(StepUntil([&] { return showWin > 0; }, 30));
  Shoot("runner_win");
}

}  // namespace
