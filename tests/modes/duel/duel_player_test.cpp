// The player's aim and throw: the arc, the drag that turns and raises the
// throw, the forward probe that stops the runner before a gate, a throw that
// answers a gate, and arrival at the finish (also when a long frame steps
// over the point).
#include <algorithm>

#include "duel_fixture.h"

#include "engine/physics/rigid_body.h"
#include "match/qrn_option.h"

using duel_test::DuelFixture;
using duel_test::DuelLevel;

namespace {

class DuelPlayerTest : public DuelFixture {
 protected:
  // Starts play and waits until aiming is allowed.
  void Start(const LevelData& level) {
    Boot(level);
    game->OnStartGame();
    StepSeconds(0.3f);
    ASSERT_TRUE(player->IsLaunch());
    ASSERT_TRUE(player->HasBall());
  }
  size_t BallsInFlight() const { return tra->m_Ball_Tra->childCount(); }
  engine::Vec3 VelocityOfLastThrow() const {
    engine::Node* ball = tra->m_Ball_Tra->children().back().get();
    return ball->getComponent<engine::RigidBody>()->velocity();
  }
  float Gravity() const { return -engine::PhysicsWorld::of(scene)->gravity().y; }
};

TEST(DuelArcTest, PointsFollowTheThrowUnderGravity) {
  std::vector<engine::Vec3> arc;
  Qrn_DuelPlayer::ArcPoints({2, 10, 20}, 9.8f, 0.05f, 30, arc);
  ASSERT_EQ(arc.size(), 30u);
  EXPECT_EQ(arc[0], engine::Vec3::zero());
  EXPECT_NEAR(arc[10].x, 1.0f, 1e-5f);
  EXPECT_NEAR(arc[10].y, 0.5f * (10 - 0.5f * 9.8f * 0.5f), 1e-5f);
  EXPECT_NEAR(arc[10].z, 10.0f, 1e-5f);
  EXPECT_NEAR(arc[29].y, 1.45f * (10 - 4.9f * 1.45f), 1e-4f);
}

TEST_F(DuelPlayerTest, DragTurnsAndRaisesTheThrowAtFullSpeed) {
  Start(DuelLevel(1, 1));
  player->createInterval = 0.5f;  // the next ball comes before the opponent's first throw
  const engine::Vec3 start = player->startPos;
  // Up is +y in pointer pixels: dragging 100 right and 50 up.
  input->addScript(engine::ScriptedPointer().drag(0, {540, 300}, {640, 350}, 0.2, 6));
  StepSeconds(0.1f);
  EXPECT_TRUE(player->HasBall());
  ASSERT_TRUE(StepUntil([&] { return BallsInFlight() == 1; }, 0.3f));
  engine::Vec3 aim = start + engine::Vec3{0.6f, 0.3f, 0};
  engine::Vec3 expected = aim.normalized() * player->launchSpeed;
  engine::Vec3 v = VelocityOfLastThrow();
  EXPECT_NEAR(v.x, expected.x, 1e-3f);
  EXPECT_NEAR(v.y, expected.y, 1e-3f);
  EXPECT_NEAR(v.z, expected.z, 1e-3f);
  EXPECT_FALSE(player->HasBall());
  EXPECT_EQ(player->CubePos(), start);  // back to neutral for the next aim

  // A tap while the next ball is not made yet throws nothing.
  input->addScript(engine::ScriptedPointer().tap(0, {540, 300}));
  StepSeconds(0.1f);
  EXPECT_EQ(BallsInFlight(), 1u);
  StepSeconds(0.5f);
  EXPECT_TRUE(player->HasBall());
  // A tap without moving throws along the neutral aim.
  input->addScript(engine::ScriptedPointer().tap(0, {100, 100}));
  Step();
  ASSERT_EQ(BallsInFlight(), 2u);
  engine::Vec3 neutral = start.normalized() * player->launchSpeed;
  EXPECT_NEAR(VelocityOfLastThrow().x, neutral.x, 1e-3f);
  EXPECT_NEAR(VelocityOfLastThrow().z, neutral.z, 1e-3f);
}

TEST_F(DuelPlayerTest, StopsBeforeTheGateAimsAtItAndARightThrowOpensIt) {
  Start(DuelLevel(1, 1));
  Qrn_Problem* gate = Gate(mode->PlayerProblems(), 0);
  ASSERT_NE(gate, nullptr);
  const float doorZ = mode->PlayerProblems()[0]->position().z;
  ASSERT_TRUE(StepUntil([&] { return !player->IsMove(); }, 10));
  StepSeconds(0.5f);
  EXPECT_FALSE(player->IsMove());
  EXPECT_NEAR(player->node().position().z, doorZ - 10, 0.1f);

  // Pressing shows the arc up to where it meets the door, with the marker there.
  input->addScript(engine::ScriptedPointer().press(0, {540, 300}));
  Step();
  engine::Node* marker = player->m_AimAtLine_Tra->child(1);
  EXPECT_TRUE(marker->activeSelf());
  EXPECT_NEAR(marker->position().z, doorZ, 0.3f);
  size_t shown = 0;
  for (const auto& dot : player->m_AimAtLine_Tra->child(0)->children()) shown += dot->activeSelf();
  EXPECT_GT(shown, 5u);
  EXPECT_LT(shown, 29u);
  input->addScript(engine::ScriptedPointer().release(0, {540, 300}));
  Step();
  EXPECT_FALSE(marker->activeSelf());
  StepSeconds(std::max(1.0f, player->createInterval + 0.1f));  // the neutral throw lands somewhere; a new ball comes

  // Aim at a right option through the same drag a hand would make.
  ASSERT_FALSE(gate->answerObj_List.empty());
  engine::Node* right = gate->answerObj_List[0].get();
  engine::Vec2 drag;
  ASSERT_TRUE(player->DragToward(right->position(), Gravity(), drag));
  if (gate->IsOpen()) GTEST_SKIP() << "the neutral throw already answered";
  input->addScript(engine::ScriptedPointer().drag(0, {540, 300}, engine::Vec2{540, 300} + drag, 0.2, 6));
  EXPECT_TRUE(StepUntil([&] { return gate->IsOpen(); }, 3));
  // The doors swing away and the runner walks on.
  EXPECT_TRUE(StepUntil([&] { return player->IsMove(); }, 2));
}

// (running speed, frame time): the second steps 2 units a frame, far over the 0.3 radius.
class DuelArrivalTest : public DuelFixture, public ::testing::WithParamInterface<std::pair<float, float>> {};

TEST_P(DuelArrivalTest, ArrivesAtTheFinishPointEvenWhenAFrameStepsOverIt) {
  auto [speed, dt] = GetParam();
  Boot(DuelLevel(1, 0));
  player->moveSpeed = speed;
  enemy->moveSpeed = 0;
  game->OnStartGame();
  ASSERT_TRUE(StepUntil([&] { return player->IsWin(); }, 30, dt));
  EXPECT_NEAR(player->EndPos().z, mode->PlayerGameWinObj()->position().z + 3, 1e-3f);
  ASSERT_TRUE(StepUntil([&] { return game->gameState == GameState::Win; }, 2, dt));
  EXPECT_FALSE(player->IsMove());
  EXPECT_LT(player->node().position().z, player->EndPos().z + speed * dt + 1e-3f);
  // One second later the final throw leaves, steered.
  StepSeconds(1.1f, dt);
  ASSERT_NE(player->BallObj(), nullptr);
  EXPECT_EQ(player->BallObj()->getComponent<Qrn_DuelBall>()->Type(), 1);
}

INSTANTIATE_TEST_SUITE_P(SpeedAndFrame, DuelArrivalTest,
                         ::testing::Values(std::pair{2.0f, 1.0f / 60}, std::pair{40.0f, 0.05f}));

}  // namespace
