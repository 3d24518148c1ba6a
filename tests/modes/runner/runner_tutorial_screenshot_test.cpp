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
#include "tests/modes/screen_window.h"
#include "ui/tutorial_hand_anim.h"

using runner_test::RunnerFixture;
using runner_test::RunnerLevel;

namespace {

struct Size {
  int width, height;
};

class RunnerTutorialScreenshotTest : public mode_test::ScreenWindow,
                                     public RunnerFixture,
                                     public ::testing::WithParamInterface<Size> {
 protected:
  void SetUp() override {
    if (!std::getenv("AA_TUTORIAL_SCREENSHOTS")) GTEST_SKIP() << "set AA_TUTORIAL_SCREENSHOTS to take them";
    if (std::string why = OpenScreen(scene, GetParam().width, GetParam().height); !why.empty()) GTEST_SKIP() << why;
  }
  void Shoot(const std::string& name) { SaveFrame(scene, name + "_" + std::to_string(GetParam().width)); }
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
