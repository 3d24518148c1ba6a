// The speed gauge: its countdown, taps that go whole into the launch speed
// once the time is up (the slider only shows up to its maximum), the drain,
// and the answer flashes.
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "runner_fixture.h"

using runner_test::RunnerFixture;
using runner_test::RunnerLevel;

namespace {

class RunnerGaugeTest : public RunnerFixture {
 protected:
  // The gauge with its stock settings, opened as the runner arrives.
  void Open() {
    Boot(RunnerLevel(0));
    mode->ui_subSpeedVar = 0.1f;
    mode->ui_addSpeedVar = 1;
    mode->ui_maxSpeed = 20;
    mode->ui_clickTime = 10;
    gauge->Init();
    game->OnStartGame();
    player->isMove = false;  // waiting at the finish
    gauge->OnGame_Win();
  }
  std::string Shown() const { return gauge->m_Time_Text->text; }
  float LaunchAtTheEnd() {
    EXPECT_TRUE(StepUntil([&] { return !gauge->IsStart(); }, 11));
    return player->launchSpeed - mode->launchStartSpeed;
  }
};

TEST_F(RunnerGaugeTest, TheCountdownReadsElevenThenTenDownToZero) {
  Open();
  EXPECT_TRUE(gauge->m_UI_Obj->activeSelf());
  EXPECT_EQ(Shown(), "11");
  Step();
  EXPECT_EQ(Shown(), "10");
  ASSERT_TRUE(StepUntil([&] { return gauge->CurTime() < 1; }, 10));
  EXPECT_EQ(Shown(), "1");
  ASSERT_TRUE(StepUntil([&] { return !gauge->IsStart(); }, 2));
  EXPECT_EQ(Shown(), "0");
  EXPECT_FALSE(gauge->m_UI_Obj->activeSelf());
}

TEST_F(RunnerGaugeTest, WithoutTapsTheRunnerJumpsWithItsSpeedUnchanged) {
  Open();
  EXPECT_FLOAT_EQ(LaunchAtTheEnd(), 0);
  ASSERT_TRUE(StepUntil([&] { return player->moveState == 2; }, 1));
  EXPECT_EQ(player->AnimState(), 4);
}

TEST_F(RunnerGaugeTest, TapsInTheFirstSecondGoWholeIntoTheLaunchLessTheDrain) {
  Open();
  for (int i = 0; i < 30; ++i) {
    gauge->m_AddSpeed_Btn_Obj->getComponent<engine::Button>()->click();
    Step(2);
  }
  EXPECT_FLOAT_EQ(gauge->m_CurSpeed_Slider->value(), 20);  // full, though the gauge holds more
  EXPECT_NEAR(LaunchAtTheEnd(), 29, 0.05);
  // Taps after the time is up are too late.
  gauge->OnClick_AddSpeed_Btn();
  StepSeconds(0.2f);
  EXPECT_NEAR(player->launchSpeed - mode->launchStartSpeed, 29, 0.05);
}

TEST_F(RunnerGaugeTest, TheDrainNeverTakesTheGaugeBelowZero) {
  Open();
  gauge->OnClick_AddSpeed_Btn();
  gauge->OnClick_AddSpeed_Btn();
  StepSeconds(1);
  EXPECT_NEAR(gauge->curSpeed, 2 - 0.1f, 0.01f);
  gauge->subSpeedVar = 5;  // drains far faster than it is filled
  StepSeconds(1);
  EXPECT_FLOAT_EQ(gauge->curSpeed, 0);
  EXPECT_FLOAT_EQ(LaunchAtTheEnd(), 0);
}

TEST_F(RunnerGaugeTest, AFlashEndsOneSecondAfterItStartsEvenWhenAnotherFollows) {
  Boot(RunnerLevel(1));
  gauge->OnOption_Correct();
  StepSeconds(0.5f);
  gauge->OnOption_Correct();
  StepSeconds(0.52f);
  EXPECT_FALSE(gauge->m_Correct_Obj->activeSelf());
  gauge->OnOption_Error();
  EXPECT_TRUE(gauge->m_Error_Obj->activeSelf());
  EXPECT_FALSE(gauge->m_Correct_Obj->activeSelf());
  StepSeconds(1.02f);
  EXPECT_FALSE(gauge->m_Error_Obj->activeSelf());
}

}  // namespace
