// Offscreen pictures of the first duel stage's lesson at the smallest and the
// largest portrait window: the hand dragged down with the marker come short,
// the hand at the end of its drag with the marker on an option, and the line
// a touch gets while the next ball is coming. Software rasterising costs
// minutes, so they are taken only when AA_TUTORIAL_SCREENSHOTS is set;
// docs/screenshots keeps copies.
#include <cstdlib>
#include <filesystem>

#include "duel_fixture.h"
#include "tests/modes/screen_window.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "modes/duel/qrn_duel_tutorial.h"
#include "ui/tutorial_hand_anim.h"

using duel_test::DuelFixture;
using duel_test::DuelLevel;

namespace {

struct Size {
  int width, height;
};

class DuelTutorialScreenshotTest : public mode_test::ScreenWindow,
                                   public DuelFixture,
                                   public ::testing::WithParamInterface<Size> {
 protected:
  void SetUp() override {
    if (!std::getenv("AA_TUTORIAL_SCREENSHOTS")) GTEST_SKIP() << "set AA_TUTORIAL_SCREENSHOTS to take them";
    if (std::string why = OpenScreen(scene, GetParam().width, GetParam().height); !why.empty()) GTEST_SKIP() << why;
  }
  void Shoot(const std::string& name) { SaveFrame(scene, name + "_" + std::to_string(GetParam().width)); }
};

TEST_P(DuelTutorialScreenshotTest, TheHandTheMarkerAndAReason) {
  Boot(DuelLevel(1, 1, "100"));  // the first stage's gates
  game->m_Camera_Obj->addComponent<engine::Camera>();
  engine::Node* canvas = scene.createNode("Canvas");
  canvas->addComponent<engine::RectTransform>();
  canvas->addComponent<engine::Canvas>();
  auto ui = engine::loadTemplate("Prefabs/ModeUI/ModeUI_1");
  ASSERT_NE(ui, nullptr);
  engine::Node* overlay = engine::instantiate(scene, ui.get(), canvas);
  auto* tutorial = overlay->getComponent<Qrn_DuelTutorial>();
  auto* hand = tutorial->m_Hand_Obj->getComponent<TutorialHandAnim>();
  enemy->moveSpeed = 0;
  game->OnStartGame();
  ASSERT_TRUE(StepUntil([&] { return !player->IsMove(); }, 10));
  ASSERT_TRUE(StepUntil([&] { return hand->DragProgress() >= 0.5f; }, 6));
  Shoot("tutorial_duel_short");
  ASSERT_TRUE(StepUntil([&] { return hand->DragProgress() >= 1.0f; }, 3));
  Shoot("tutorial_duel_aim");

  // A throw, and a touch before the next ball.
  input->addScript(engine::ScriptedPointer().drag(0, {200, 200}, {200, 900}, 0.05, 2));
  StepSeconds(0.3f);
  input->addScript(engine::ScriptedPointer().press(0, {200, 200}));
  StepSeconds(0.3f);
  Shoot("tutorial_duel_ball_coming");
}

std::vector<Size> Windows() { return {{540, 960}, {1080, 1920}}; }

INSTANTIATE_TEST_SUITE_P(Windows, DuelTutorialScreenshotTest, ::testing::ValuesIn(Windows()),
                         [](const auto& info) { return std::to_string(info.param.width); });

}  // namespace
