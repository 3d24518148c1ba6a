// The first runner stage teaches itself: a hand drags left and right until
// the player has steered, then taps the gauge's button until the player has
// tapped a few times; taps through the hand reach the button. Given once, the
// lesson stays given; a save with progress never sees it.
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "modes/runner/qrn_mode_2_tutorial.h"
#include "runner_fixture.h"
#include "ui/tutorial_hand_anim.h"

using runner_test::RunnerFixture;
using runner_test::RunnerLevel;

namespace {

class RunnerTutorialTest : public RunnerFixture {
 protected:
  void Start() {
    Boot(RunnerLevel(1));
    tutorial = overlayObj->getComponent<Qrn_Mode_2_Tutorial>();
    ASSERT_NE(tutorial, nullptr);
    game->OnStartGame();
    Step();
  }
  TutorialHandAnim* Hand() const { return tutorial->m_Hand_Obj->getComponent<TutorialHandAnim>(); }
  engine::Vec2 HandAt() const {
    engine::Vec3 p = tutorial->m_Hand_Obj->position();
    return {p.x, p.y};
  }
  // The runner reaches its finish and the gauge opens.
  void ToTheGauge() { ASSERT_TRUE(StepUntil([&] { return gauge->IsStart(); }, 60)); }

  Qrn_Mode_2_Tutorial* tutorial = nullptr;
};

TEST_F(RunnerTutorialTest, TheHandShowsTheSteerThenTheTapAndTapsGoThroughIt) {
  Start();
  ASSERT_TRUE(tutorial->IsShowing());
  EXPECT_EQ(tutorial->Step(), 0);
  EXPECT_TRUE(tutorial->m_Hint_Obj->activeSelf());
  // The hand sweeps from one side to the other.
  float left = 1e9f, right = -1e9f;
  for (int i = 0; i < 180; ++i) {
    Step();
    left = std::min(left, HandAt().x);
    right = std::max(right, HandAt().x);
  }
  EXPECT_GT(right - left, 250);
  // A short sideways drag is not yet a steer learnt; a longer one is.
  input->addScript(engine::ScriptedPointer().press(0, {540, 600}).move(0.05, {580, 600}).release(0.1, {580, 600}));
  StepSeconds(0.2f);
  StepSeconds(0.1f);
  EXPECT_TRUE(tutorial->IsShowing());
  input->addScript(engine::ScriptedPointer().press(0, {540, 600}).move(0.1, {300, 600}).release(0.2, {300, 600}));
  StepSeconds(0.3f);
  EXPECT_FALSE(tutorial->IsShowing());
  EXPECT_FALSE(tutorial->m_Hint_Obj->activeSelf());

  // At the gauge the hand taps its button, and a tap where it points counts.
  ToTheGauge();
  Step();
  EXPECT_EQ(tutorial->Step(), 1);
  ASSERT_TRUE(tutorial->IsShowing());
  auto* button = gauge->m_AddSpeed_Btn_Obj->getComponent<engine::RectTransform>();
  engine::Vec3 corners[4];
  button->worldCorners(corners);
  engine::Vec2 at = HandAt();
  EXPECT_GT(at.x, corners[0].x);
  EXPECT_LT(at.x, corners[2].x);
  EXPECT_GT(at.y, corners[0].y);
  EXPECT_LT(at.y, corners[2].y);
  EXPECT_FALSE(UserData::IsTutorialShown(UserData::kTutorialRunner));
  for (int i = 0; i < tutorial->tapsToLearn; ++i) {
    input->addScript(engine::ScriptedPointer().tap(0, HandAt()));
    Step(3);
  }
  EXPECT_EQ(gauge->TapCount(), tutorial->tapsToLearn) << "the hand takes no touch";
  Step();
  EXPECT_EQ(tutorial->Step(), 2);
  EXPECT_FALSE(tutorial->m_Hand_Obj->activeSelf());
  EXPECT_TRUE(UserData::IsTutorialShown(UserData::kTutorialRunner));
}

// (what the store holds before the stage): the lesson given, or a save from
// before the lesson with progress.
class RunnerTutorialStoredTest : public RunnerTutorialTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RunnerTutorialStoredTest, IsNotShown) {
  UserData::Bind(&store);
  if (GetParam()) UserData::SetGameStage(9);
  else UserData::OnTutorialShown(UserData::kTutorialRunner);
  Start();
  StepSeconds(1);
  EXPECT_EQ(tutorial->Step(), 2);
  EXPECT_FALSE(tutorial->m_Hand_Obj->activeSelf());
  EXPECT_FALSE(tutorial->m_Hint_Obj->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Stores, RunnerTutorialStoredTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ProgressWithoutTheKey" : "LessonGiven"; });

}  // namespace
