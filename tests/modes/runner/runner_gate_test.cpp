// The runner's gates: options laid across the track, exact matching of the
// answers, a wrong option closing the gate at once, each option reacting once,
// and what passing a right or a wrong option does to the runner and the overlay.
#include "engine/text/text_mesh.h"
#include "match/option_label.h"
#include "modes/runner/qrn_mode_2_option.h"
#include "runner_fixture.h"

using runner_test::RunnerFixture;
using runner_test::RunnerLevel;

namespace {

class RunnerGateTest : public RunnerFixture {
 protected:
  // Gate 0 set up with `data`, the game started.
  Qrn_Mode_2_Problem* GateWith(const TrapData& data) {
    Boot(RunnerLevel(1));
    game->OnStartGame();
    Qrn_Mode_2_Problem* gate = Gate(0);
    gate->Init(0, data);
    return gate;
  }
  Qrn_Mode_2_Option* Slot(Qrn_Mode_2_Problem* gate, size_t k) {
    return gate->m_OptionTra_Obj->child(k)->getComponent<Qrn_Mode_2_Option>();
  }
};

TEST_F(RunnerGateTest, OnlyAnExactlyEqualOptionIsRight) {
  Qrn_Mode_2_Problem* gate = GateWith(Trap(1, 1, "Paris/paris/Paris ", "Paris"));
  EXPECT_TRUE(Slot(gate, 0)->isAnswer);
  EXPECT_FALSE(Slot(gate, 1)->isAnswer);
  EXPECT_FALSE(Slot(gate, 2)->isAnswer);
  ASSERT_EQ(gate->answerObj_List.size(), 1u);
  EXPECT_EQ(gate->answerObj_List[0].get(), &Slot(gate, 0)->node());
  EXPECT_EQ(Slot(gate, 1)->GetTextMesh()->text, "paris");
}

TEST_F(RunnerGateTest, TwoOptionsShareTheWholeWidthAndTheThirdSlotStaysHidden) {
  Qrn_Mode_2_Problem* gate = GateWith(Trap(1, 1, "yes/no", "no"));
  engine::Node* holder = gate->m_OptionTra_Obj.get();
  EXPECT_TRUE(holder->child(0)->activeSelf());
  EXPECT_TRUE(holder->child(1)->activeSelf());
  EXPECT_FALSE(holder->child(2)->activeSelf());
  const float half = gate->spreadWidth / 4;
  EXPECT_FLOAT_EQ(holder->child(0)->localPosition().x, -half);
  EXPECT_FLOAT_EQ(holder->child(1)->localPosition().x, half);
  // Both halves together reach the runner's steering limits.
  EXPECT_GE(gate->spreadWidth / 2, Qrn_Mode_2_Player::kSteerLimit);
  EXPECT_FLOAT_EQ(holder->child(0)->localScale().x, 1.5f);
  EXPECT_FLOAT_EQ(holder->child(0)->child(0)->localScale().x * 1.5f, 1);  // the label keeps its shape
  // and has the room the content validator replays.
  EXPECT_FLOAT_EQ(Slot(gate, 0)->labelStretch, 1.5f);
  EXPECT_FLOAT_EQ(gate->spreadWidth, OptionLabel::kRunnerSpreadWidth);
  EXPECT_FLOAT_EQ(Slot(gate, 0)->labelSize.x, OptionLabel::kRunnerLabelBox.x);
  EXPECT_FLOAT_EQ(Slot(gate, 0)->labelSize.y, OptionLabel::kRunnerLabelBox.y);
  EXPECT_FLOAT_EQ(Slot(gate, 0)->labelCharacterSize, OptionLabel::kRunnerCharacterSize);
}

TEST_F(RunnerGateTest, AWrongOptionClosesTheGateEvenAfterARightOne) {
  Qrn_Mode_2_Problem* gate = GateWith(Trap(1, 1, "a/b/c", "a/b"));
  Slot(gate, 0)->OnCollisionBall();
  EXPECT_FALSE(gate->IsClosed());
  EXPECT_FLOAT_EQ(player->launchSpeed, mode->launchStartSpeed);
  Slot(gate, 2)->OnCollisionBall();
  EXPECT_TRUE(gate->IsClosed());
  EXPECT_FALSE(gate->m_OptionTra_Obj->activeSelf());
  EXPECT_FALSE(gate->m_Problem_Obj->activeSelf());
  EXPECT_FLOAT_EQ(player->launchSpeed, mode->launchStartSpeed - mode->launchSpeedVar);
  // A closed gate is inert: the other right option changes nothing.
  Slot(gate, 1)->OnCollisionBall();
  EXPECT_FLOAT_EQ(player->launchSpeed, mode->launchStartSpeed - mode->launchSpeedVar);
}

TEST_F(RunnerGateTest, PassingTheSameOptionTwiceCountsOnce) {
  Qrn_Mode_2_Problem* gate = GateWith(Trap(1, 1, "a/b/c", "a/b"));
  Slot(gate, 0)->OnCollisionBall();
  Slot(gate, 0)->OnCollisionBall();
  EXPECT_EQ(gate->AnswerNum(), 1);
  EXPECT_FALSE(gate->IsClosed());
  Slot(gate, 1)->OnCollisionBall();
  EXPECT_TRUE(gate->IsClosed());
  EXPECT_FLOAT_EQ(player->launchSpeed, mode->launchStartSpeed + mode->launchSpeedVar);
}

// The runner steered into one lane, run through the gate by the physics.
class RunnerGateRunTest : public RunnerFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(RunnerGateRunTest, RunningThroughAnOptionAnswersTheGate) {
  const bool right = GetParam();
  Boot(RunnerLevel(1));
  game->OnStartGame();
  engine::Node* option = OptionOf(0, right);
  ASSERT_NE(option, nullptr);
  player->node().setPosition({option->position().x, 0, 0});
  ASSERT_TRUE(StepUntil([&] { return Gate(0)->IsClosed(); }, 10));
  EXPECT_FLOAT_EQ(player->launchSpeed, mode->launchStartSpeed + (right ? 1 : -1) * mode->launchSpeedVar);
  EXPECT_FLOAT_EQ(player->curScale, right ? 1.2f : 0.8f);
  EXPECT_EQ(gauge->m_Correct_Obj->activeSelf(), right);
  EXPECT_EQ(gauge->m_Error_Obj->activeSelf(), !right);
  StepSeconds(1.05f);
  EXPECT_FALSE(gauge->m_Correct_Obj->activeSelf());
  EXPECT_FALSE(gauge->m_Error_Obj->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(RightAndWrong, RunnerGateRunTest, ::testing::Bool());

}  // namespace
