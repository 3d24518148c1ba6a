// The runner: steering by drag within the track, what a gate does to its
// launch speed and size (with the pulse), standing still outside play, and
// the walls it ignores while running.
#include "engine/physics/box_collider.h"
#include "runner_fixture.h"

using runner_test::RunnerFixture;
using runner_test::RunnerLevel;

namespace {

class RunnerPlayerTest : public RunnerFixture {
 protected:
  void Start() {
    Boot(RunnerLevel(1));
    game->OnStartGame();
    Step();
  }
};

TEST_F(RunnerPlayerTest, DraggingSteersSidewaysWithinTheTrackOnly) {
  Start();
  EXPECT_EQ(player->AnimState(), 1);
  EXPECT_FLOAT_EQ(player->launchSpeed, mode->launchStartSpeed);
  // 100 pixels to the right move the runner moveSpeedX units.
  input->addScript(engine::ScriptedPointer().press(0, {500, 600}).move(0.05, {600, 600}));
  StepSeconds(0.1f);
  EXPECT_NEAR(player->node().position().x, player->moveSpeedX, 1e-3);
  // However far the drag goes, the runner stays on the track.
  input->addScript(engine::ScriptedPointer().move(0, {5000, 600}).release(0.05, {5000, 600}));
  StepSeconds(0.1f);
  EXPECT_FLOAT_EQ(player->node().position().x, Qrn_Mode_2_Player::kSteerLimit);
  // A new press far away does not jump it; an upward drag does not move it sideways.
  const float z = player->node().position().z;
  input->addScript(engine::ScriptedPointer().press(0, {0, 100}).move(0.05, {0, 1500}).move(0.1, {-3000, 1500}));
  StepSeconds(0.06f);
  EXPECT_FLOAT_EQ(player->node().position().x, Qrn_Mode_2_Player::kSteerLimit);
  EXPECT_GT(player->node().position().z, z);  // it ran on meanwhile
  StepSeconds(0.1f);
  EXPECT_FLOAT_EQ(player->node().position().x, -Qrn_Mode_2_Player::kSteerLimit);
}

TEST_F(RunnerPlayerTest, NothingMovesOutsidePlay) {
  Start();
  game->gameState = GameState::Win;
  const engine::Vec3 at = player->node().position();
  input->addScript(engine::ScriptedPointer().press(0, {500, 600}).move(0.05, {800, 600}));
  StepSeconds(0.2f);
  EXPECT_EQ(player->node().position(), at);
}

TEST_F(RunnerPlayerTest, WrongGatesNeverTakeTheSpeedBelowZeroNorTheSizeBelowAThird) {
  Start();
  player->launchSpeed = 3;
  player->OnProblem_Fail();
  EXPECT_FLOAT_EQ(player->launchSpeed, 0);
  for (int i = 0; i < 6; ++i) player->OnProblem_Fail();
  EXPECT_FLOAT_EQ(player->curScale, 0.3f);
  StepSeconds(0.6f);
  EXPECT_NEAR(player->node().localScale().x, 0.3f, 1e-4);
}

TEST_F(RunnerPlayerTest, ARightGatePulsesTwiceAndSettlesBigger) {
  Start();
  player->OnProblem_Tick();
  EXPECT_FLOAT_EQ(player->launchSpeed, mode->launchStartSpeed + mode->launchSpeedVar);
  EXPECT_FLOAT_EQ(player->curScale, 1.2f);
  int peaks = 0;
  float last = 0;
  bool rising = false;
  for (int i = 0; i < 40; ++i) {
    Step();
    float s = player->node().localScale().x;
    if (rising && s < last && last > 1.38f) ++peaks;
    rising = s > last;
    last = s;
  }
  EXPECT_EQ(peaks, 2);
  EXPECT_NEAR(player->node().localScale().x, 1.2f, 1e-4);
}

TEST_F(RunnerPlayerTest, AWallMetWhileRunningIsIgnored) {
  Start();
  engine::Node* wall = scene.createNode("Wall");
  wall->setLayer(engine::Layers::index("Wall"));
  wall->setPosition({0, 1, 3});
  wall->addComponent<engine::BoxCollider>()->setSize({10, 2, 0.5f});
  StepSeconds(1.5f);
  EXPECT_EQ(player->moveState, 0);
  EXPECT_GT(player->node().position().z, 4);
  EXPECT_FLOAT_EQ(player->node().position().y, 0);
}

TEST_F(RunnerPlayerTest, TheFinishTurnsTheRunIntoAWalkToTheStopPoint) {
  Start();
  player->node().setPosition({3, 0, mode->GameWinObj()->position().z - 1});
  ASSERT_TRUE(StepUntil([&] { return player->moveState == 1; }, 2));
  EXPECT_FALSE(gauge->IsStart());
  ASSERT_TRUE(StepUntil([&] { return gauge->IsStart(); }, 5));
  EXPECT_FALSE(player->isMove);
  EXPECT_LT(engine::distance(player->node().position(), player->movePos), 0.2f);
  EXPECT_EQ(player->AnimState(), 2);
}

}  // namespace
