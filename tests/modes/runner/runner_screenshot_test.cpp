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
#include "tests/modes/screen_window.h"

using runner_test::RunnerFixture;
using runner_test::RunnerLevel;

namespace {

class RunnerScreenshotTest : public mode_test::ScreenWindow, public RunnerFixture {
 protected:
  void SetUp() override {
    if (std::string why = OpenScreen(scene, 540, 960); !why.empty()) GTEST_SKIP() << why;
  }
  void Shoot(const std::string& name) { SaveFrame(scene, name); }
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
