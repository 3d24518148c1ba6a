// Offscreen pictures of a duel on a portrait phone window, as the game camera
// frames it: the start, the player stopped before its first gate with the aim
// arc shown, the final steered throw down the reward row, the win view, and a
// gate in Japanese, Russian and Spanish. Saved beside the test binary
// (screens/). Skipped where no GL context can be made.
#include <filesystem>

#include "duel_fixture.h"
#include "tests/modes/screen_window.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"

using duel_test::DuelFixture;
using duel_test::DuelLevel;

namespace {

class DuelScreenshotTest : public mode_test::ScreenWindow, public DuelFixture {
 protected:
  void SetUp() override {
    if (std::string why = OpenScreen(scene, 540, 960); !why.empty()) GTEST_SKIP() << why;
  }
  void Shoot(const std::string& name) { SaveFrame(scene, name); }
};

TEST_F(DuelScreenshotTest, StartGateAndFinalThrow) {
  Boot(DuelLevel(1, 2));
  game->m_Camera_Obj->addComponent<engine::Camera>();
  Step(2);
  Shoot("duel_start");
  game->OnStartGame();
  ASSERT_TRUE(StepUntil([&] { return !player->IsMove(); }, 10));
  input->addScript(engine::ScriptedPointer().press(0, {270, 300}).move(0.1, {300, 340}));
  StepSeconds(0.2f);
  Shoot("duel_gate");
  game->gameState = GameState::Win;
  player->OnLaunchBall_2();
  StepSeconds(1.5f);
  Shoot("duel_final_throw");
  // Steered off the panes, the ball still ends the throw; the win view follows.
  engine::Node* ball = player->BallObj();
  ASSERT_NE(ball, nullptr);
  ASSERT_TRUE(StepUntil(
      [&] {
        ball->setPosition({40, 3, ball->position().z});
        return ball->getComponent<Qrn_DuelBall>()->HasReportedWin();
      },
      10));
  StepSeconds(1.2f);
  Shoot("duel_win");
}

}  // namespace

// The player before its first gate in a language of another script or
// accents: the question and its options must show in the fonts, no boxes.
class DuelLanguageScreenshotTest : public DuelScreenshotTest, public ::testing::WithParamInterface<UI_Config::Lang> {};

TEST_P(DuelLanguageScreenshotTest, AGateAsksInThePlayersLanguage) {
  UserData::Bind(&store);
  UserData::SetFirstLoginGame(1);
  UserData::SetIsNewPlayer(1);
  UserData::SetLang(static_cast<int32_t>(GetParam()));
  Boot(DuelLevel(1, 2, "2"));
  ASSERT_FALSE(UI_Config::questionLanguage.empty());
  Qrn_Problem* gate = Gate(mode->PlayerProblems(), 0);
  ASSERT_NE(gate, nullptr);
  game->m_Camera_Obj->addComponent<engine::Camera>();
  game->OnStartGame();
  ASSERT_TRUE(StepUntil([&] { return !player->IsMove(); }, 10));
  StepSeconds(0.3f);
  Shoot(std::string("duel_gate_") + UI_Config::LanguageName(static_cast<int32_t>(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Languages, DuelLanguageScreenshotTest,
                         ::testing::Values(UI_Config::Lang::Japanese, UI_Config::Lang::Russian, UI_Config::Lang::Spain),
                         [](const auto& info) { return std::string(UI_Config::LanguageName(static_cast<int32_t>(info.param))); });
