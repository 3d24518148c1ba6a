// Offscreen pictures of what a first-time player reads and sees, at the
// smallest and the largest portrait window: a four-option gate, a gate with
// long answers, a three-option gate spread across the board, the player just
// past a gate (sunk out of the way); the end of a duel is taken from a played
// stage (duel_end_view_test). Saved beside the test binary (screens/);
// docs/screenshots keeps copies. Skipped where no GL context can be made.
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "duel_fixture.h"
#include "tests/modes/screen_window.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"
#include "match/qrn_problem.h"

using duel_test::DuelFixture;
using duel_test::DuelLevel;

namespace {

struct LayoutWindow {
  int width, height;
};

class DuelLayoutScreenshotTest : public mode_test::ScreenWindow, public DuelFixture, public ::testing::WithParamInterface<LayoutWindow> {
 protected:
  void SetUp() override {
    if (std::string why = OpenScreen(scene, GetParam().width, GetParam().height); !why.empty()) GTEST_SKIP() << why;
  }
  void Shoot(const std::string& name) { SaveFrame(scene, name + "_" + std::to_string(GetParam().width)); }
  static TrapData Question(const char* problem, const char* options, const char* answers) {
    TrapData d;
    d.id = 9000;
    d.type = 2;
    d.problem = problem;
    d.options = options;
    d.answers = answers;
    d.length = 12;
    return d;
  }
};

TEST_P(DuelLayoutScreenshotTest, GatesThePlayerReadsAndPasses) {
  Boot(DuelLevel(1, 3));
  Qrn_Problem* gate = Gate(mode->PlayerProblems(), 0);
  ASSERT_NE(gate, nullptr);
  game->m_Camera_Obj->addComponent<engine::Camera>();
  enemy->moveSpeed = 0;  // the pictures show the player's side at leisure
  game->OnStartGame();
  ASSERT_TRUE(StepUntil([&] { return !player->IsMove(); }, 10));
  StepSeconds(0.3f);
  gate->Init(Question("Which of these is the largest ocean?", "Atlantic/Pacific/Indian/Arctic", "Pacific"));
  Step(2);
  Shoot("layout_four_options");
  gate->Init(Question("Who sailed around the world first?", "Ferdinand Magellan/Florence Nightingale/Photosynthesis",
                      "Ferdinand Magellan"));
  Step(2);
  Shoot("layout_long_answers");
  gate->Init(Question("Which bird can fly backwards?", "Hummingbird/Sparrow/Eagle", "Hummingbird"));
  Step(2);
  Shoot("layout_three_options");

  gate->OnAnswer_Correct();
  engine::Node* first = mode->PlayerProblems()[0].get();
  ASSERT_TRUE(StepUntil([&] { return player->node().position().z > first->position().z + 1.5f; }, 10));
  StepSeconds(0.2f);
  Shoot("layout_just_past_a_gate");
}

// The large window costs minutes of software rasterising: taken when AA_LARGE_SCREENSHOTS is set.
std::vector<LayoutWindow> LayoutWindows() {
  if (std::getenv("AA_LARGE_SCREENSHOTS")) return {{540, 960}, {1080, 1920}};
  return {{540, 960}};
}

INSTANTIATE_TEST_SUITE_P(Windows, DuelLayoutScreenshotTest, ::testing::ValuesIn(LayoutWindows()),
                         [](const auto& info) { return std::to_string(info.param.width); });

}  // namespace
