// The seesaw launch and the award column: one launch per landing, the ball's
// power against each award's threshold, the stage multiplier and speed bonus
// the broken awards leave, where the ball ends, and the win reported once.
#include "modes/runner/qrn_mode_2_award_var.h"
#include "modes/runner/qrn_mode_2_seesaw_collider.h"
#include "runner_fixture.h"

using runner_test::RunnerFixture;
using runner_test::RunnerLevel;

namespace {

class RunnerLaunchTest : public RunnerFixture {
 protected:
  void Ready() {
    Boot(RunnerLevel(0));
    game->OnStartGame();
    player->isMove = false;
    Step();
  }
  Qrn_Mode_2_AwardVar* Award(size_t i) const {
    engine::Node* column = Seesaw()->m_AwardVar_Tra.get();
    engine::Node* a = column ? column->child(i) : nullptr;
    return a ? a->getComponent<Qrn_Mode_2_AwardVar>() : nullptr;
  }
  int Broken() const {
    int n = 0;
    for (size_t i = 0; i < static_cast<size_t>(mode->awardSum); ++i) n += Award(i)->isCollision;
    return n;
  }
};

TEST_F(RunnerLaunchTest, TheRunnerLandingOnTheSeesawLaunchesOnce) {
  Ready();
  engine::Node* pad = Seesaw()->m_Collider_Obj.get();
  player->launchSpeed = 33;
  player->node().setPosition(pad->position());
  Step(2);
  ASSERT_TRUE(Ball()->IsLaunch());
  EXPECT_FLOAT_EQ(Ball()->speed, 33);
  // The board tips over in 0.2 seconds; the camera rides with the ball.
  StepSeconds(0.25f);
  EXPECT_NEAR(Seesaw()->m_Cube_Obj->localEulerAngles().x, 360 + Seesaw()->endAngle.x, 0.01);
  EXPECT_LT(engine::distance(rig->node().position(), Ball()->node().child(2)->position()), 1e-3f);
  // Off the seesaw and on again: no second launch.
  Ball()->Init(Seesaw()->playerBallStartPos);
  player->node().setPosition(pad->position() + engine::Vec3{0, 0, -20});
  Step(2);
  player->node().setPosition(pad->position());
  Step(2);
  EXPECT_FALSE(Ball()->IsLaunch());
}

TEST_F(RunnerLaunchTest, AnAwardBreaksAtItsThresholdAndOnlyForTheBall) {
  Ready();
  Qrn_Mode_2_AwardVar* award = Award(0);
  engine::Node* stranger = scene.createNode("Stranger");
  stranger->setLayer(engine::Layers::index("Ball"));
  award->OnCollisionObj(stranger);
  Ball()->speed = award->speed - 0.01f;
  award->OnCollisionObj(&Ball()->node());
  EXPECT_FALSE(award->isCollision);
  EXPECT_TRUE(award->m_Text_Obj->activeSelf());
  Ball()->speed = award->speed;
  config->stageCache->SetSpeedVar(0);
  award->OnCollisionObj(&Ball()->node());
  award->OnCollisionObj(&Ball()->node());  // the pane reports it too
  EXPECT_TRUE(award->isCollision);
  EXPECT_FALSE(award->m_Text_Obj->activeSelf());
  EXPECT_FLOAT_EQ(StageAwardVar(), award->awardVar);
  EXPECT_FLOAT_EQ(config->stageCache->speedVar, mode->playerSubSpeed);
  EXPECT_FLOAT_EQ(Ball()->CurSpeed(), -mode->playerSubSpeed);
}

TEST_F(RunnerLaunchTest, TheCacheKeepsTheLargestMultiplierAndAddsTheBonusPerBreak) {
  Ready();
  Ball()->speed = 1000;
  config->stageCache->SetSpeedVar(0);
  for (size_t i : {0u, 1u, 2u}) Award(i)->OnCollisionObj(&Ball()->node());
  EXPECT_FLOAT_EQ(StageAwardVar(), Award(2)->awardVar);
  EXPECT_FLOAT_EQ(config->stageCache->speedVar, 3 * mode->playerSubSpeed);
}

struct Flight {
  const char* name;
  float power;        // the ball's power, in award thresholds: -1 below the lowest
  int broken;         // awards broken
  bool fallsBack;     // stopped below the top, the ball comes down and rests
};

class RunnerFlightTest : public RunnerLaunchTest, public ::testing::WithParamInterface<Flight> {};

TEST_P(RunnerFlightTest, TheBallBreaksWhatItCanAndTheWinIsReportedOnce) {
  const Flight f = GetParam();
  Ready();
  int relayed = 0;
  MatchHooks::Get().showWin = [&] { ++relayed; };
  const int n = mode->awardSum;
  float power = f.power < 0 ? Award(0)->speed - 1 : Award(static_cast<size_t>(f.power))->speed;
  Seesaw()->OnLaunch(power);
  EXPECT_FLOAT_EQ(config->stageCache->speedVar, 0);
  ASSERT_TRUE(StepUntil([&] { return game->gameState == GameState::Win; }, 30));
  EXPECT_EQ(Broken(), f.broken);
  EXPECT_FLOAT_EQ(StageAwardVar(), f.broken ? Award(static_cast<size_t>(f.broken - 1))->awardVar : 1);
  if (f.fallsBack) {
    ASSERT_TRUE(StepUntil([&] { return !Ball()->IsLaunch(); }, 20));
    EXPECT_LT(Ball()->node().position().y, 1.5f);
  } else {
    EXPECT_EQ(f.broken, n);
  }
  StepSeconds(2);
  EXPECT_EQ(relayed, 1);
}

INSTANTIATE_TEST_SUITE_P(Powers, RunnerFlightTest,
                         ::testing::Values(Flight{"BelowTheLowest", -1, 0, true}, Flight{"ExactlyTheThird", 2, 3, true},
                                           Flight{"TheTop", 9, 10, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
