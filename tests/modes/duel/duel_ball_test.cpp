// The thrown ball: the ordinary throw's life, and the final steered flight
// down the reward row, which must report the win exactly once whatever the
// frame time, whether it breaks every target, is stopped by a whole pane, or
// is steered clear of the panes altogether.
#include "duel_fixture.h"

#include <algorithm>
#include <tuple>

#include "match/qrn_duel_award_var.h"

using duel_test::DuelFixture;
using duel_test::DuelLevel;

namespace {

enum class Route { HitAll, MissFirst, HitFirstMissSecond, OutsideThePanes };

class DuelSteeredBallTest : public DuelFixture, public ::testing::WithParamInterface<std::tuple<float, Route>> {
 protected:
  Qrn_Duel_AwardVar* Target(size_t i) const {
    return game->awardObj_List[i]->getComponent<Qrn_Duel_AwardVar>();
  }
  // Where the ball is held while it approaches the next whole target.
  engine::Vec2 AimFor(Route route, size_t next) const {
    engine::Vec3 zone = Target(next)->m_Target_Obj->position();
    bool miss = (route == Route::MissFirst && next == 0) || (route == Route::HitFirstMissSecond && next == 1);
    if (route == Route::OutsideThePanes) return {40, zone.y};
    if (miss) return {zone.x > 0 ? zone.x - 5 : zone.x + 5, zone.y};
    return {zone.x, zone.y};
  }
};

TEST_P(DuelSteeredBallTest, ReportsTheWinExactlyOnce) {
  auto [dt, route] = GetParam();
  Boot(DuelLevel(1, 0));
  game->OnStartGame();
  game->gameState = GameState::Win;  // as the player's arrival leaves it
  player->OnLaunchBall_2();
  engine::Node* ballNode = player->BallObj();
  ASSERT_NE(ballNode, nullptr);
  auto* ball = ballNode->getComponent<Qrn_DuelBall>();
  ASSERT_EQ(ball->Type(), 1);
  // At least 50 units a second, and 5 more for each broken target.
  const float launch = player->launchSpeed_2;
  ASSERT_GE(launch, 50);

  const size_t count = game->awardObj_List.size();
  ASSERT_GE(count, 2u);
  float lastZ = ballNode->position().z;
  float fastest = 0;
  bool won = StepUntil(
      [&] {
        size_t next = 0;
        while (next < count && Target(next)->isCollision) ++next;
        if (ball->IsMove() && ball->IsMove_2() && next < count) {
          engine::Vec2 aim = AimFor(route, next);
          engine::Vec3 p = ballNode->position();
          ballNode->setPosition({aim.x, aim.y, p.z});
        }
        fastest = std::max(fastest, (ballNode->position().z - lastZ) / dt);
        lastZ = ballNode->position().z;
        return ball->HasReportedWin();
      },
      20, dt);
  ASSERT_TRUE(won);
  StepSeconds(3, dt);
  EXPECT_EQ(showWin, 1);
  EXPECT_EQ(game->gameState, GameState::Win);
  EXPECT_GE(fastest, launch - 1);

  size_t broken = 0;
  for (size_t i = 0; i < count; ++i) broken += Target(i)->isCollision;
  switch (route) {
    case Route::HitAll:
      EXPECT_EQ(broken, count);
      EXPECT_FLOAT_EQ(StageAwardVar(), *std::max_element(mode->awardVars.begin(), mode->awardVars.end()));
      EXPECT_TRUE(ball->IsMove());  // through the last pane, flying on
      EXPECT_FALSE(ball->IsMove_2());
      break;
    case Route::MissFirst:
    case Route::OutsideThePanes:
      EXPECT_EQ(broken, 0u);
      EXPECT_FLOAT_EQ(StageAwardVar(), 1);
      EXPECT_FALSE(ball->IsMove());  // stopped, falling back
      EXPECT_LT(ballNode->position().z, game->awardObj_List[0]->position().z + 3);
      break;
    case Route::HitFirstMissSecond:
      EXPECT_EQ(broken, 1u);
      EXPECT_FLOAT_EQ(StageAwardVar(), mode->awardVars[0]);
      EXPECT_FALSE(ball->IsMove());
      EXPECT_LT(ballNode->position().z, game->awardObj_List[1]->position().z + 3);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, DuelSteeredBallTest,
                         ::testing::Combine(::testing::Values(1.0f / 240, 1.0f / 120, 1.0f / 60, 1.0f / 30,
                                                              1.0f / 20),
                                            ::testing::Values(Route::HitAll, Route::MissFirst,
                                                              Route::HitFirstMissSecond, Route::OutsideThePanes)));

class DuelBallTest : public DuelFixture {};

TEST_F(DuelBallTest, AnOrdinaryThrowLivesFiveSeconds) {
  Boot(DuelLevel(1, 0));
  game->OnStartGame();
  StepSeconds(0.3f);
  input->addScript(engine::ScriptedPointer().tap(0, {540, 300}));
  Step();
  ASSERT_EQ(tra->m_Ball_Tra->childCount(), 1u);
  engine::Handle<engine::Node> thrown(tra->m_Ball_Tra->child(0));
  StepSeconds(4.8f);
  EXPECT_TRUE(thrown);
  StepSeconds(0.4f);
  EXPECT_FALSE(thrown);
}

}  // namespace
