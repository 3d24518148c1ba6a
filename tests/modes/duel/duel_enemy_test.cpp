// The opponent: odds that start at startCorrectOdds and rise with every throw
// of the level, its homing throws answering the gates, and its finish making
// the player fail.
#include "duel_fixture.h"

#include "engine/anim/animator.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/text.h"

using duel_test::DuelFixture;
using duel_test::DuelLevel;

namespace {

TEST(DuelOddsTest, AThrowAimsRightUnlessTheOddsAreBelowTheDraw) {
  struct Case {
    float odds;
    int32_t draw;
    bool right;
  };
  for (Case c : {Case{0, 0, true}, Case{0, 1, false}, Case{20, 20, true}, Case{20, 21, false}, Case{50, 99, false},
                 Case{100, 99, true}, Case{150, 0, true}}) {
    SCOPED_TRACE(::testing::Message() << c.odds << " vs " << c.draw);
    EXPECT_EQ(Qrn_DuelEnemy::AimsRight(c.odds, c.draw), c.right);
  }
}

class DuelEnemyTest : public DuelFixture {};

TEST_F(DuelEnemyTest, OddsRiseWithEveryThrowAndItsFinishFailsThePlayer) {
  Boot(DuelLevel(1, 3));
  enemy->startCorrectOdds = 0;
  enemy->launchBallAddOdds = 50;
  enemy->Init();  // odds come from startCorrectOdds at Init
  EXPECT_FALSE(enemy->m_Name_Text->text.empty());
  player->moveSpeed = 0;  // the player never reaches a gate
  game->OnStartGame();

  std::vector<float> oddsAtThrow;
  int32_t throws = 0;
  float firstThrowAt = -1;
  bool failed = StepUntil(
      [&] {
        if (enemy->ThrowCount() > throws) {
          throws = enemy->ThrowCount();
          oddsAtThrow.push_back(enemy->CurCorrectOdds());
          if (firstThrowAt < 0) firstThrowAt = static_cast<float>(scene.time().gameTime);
        }
        return game->gameState == GameState::Fail;
      },
      120, 1.0f / 30);
  ASSERT_TRUE(failed);
  ASSERT_GE(oddsAtThrow.size(), 3u);  // three gates, one throw at least each
  for (size_t i = 0; i < oddsAtThrow.size(); ++i) EXPECT_FLOAT_EQ(oddsAtThrow[i], 50.0f * (i + 1));
  // From the third throw on every throw aims at a right option.
  EXPECT_GE(enemy->RightAimCount(), enemy->ThrowCount() - 2);
  // The opponent stopped at its gate holds each ball 1.5 s before it throws.
  EXPECT_GT(firstThrowAt, 1.5f);

  // The fail arrives as it enters its finish, before it stops at the point.
  engine::Vec3 stop = mode->EnemyGameWinObj()->position() + engine::Vec3{0, 0.5f, 3};
  EXPECT_LT(enemy->node().position().z, stop.z - 1);
  EXPECT_TRUE(enemy->IsWin());
  StepSeconds(0.6f);
  EXPECT_EQ(showFail, 1);
  EXPECT_EQ(showWin, 0);
  EXPECT_EQ(player->animator->getInteger("AnimState"), 3);
  EXPECT_EQ(enemy->animator->getInteger("AnimState"), 2);
}

TEST_F(DuelEnemyTest, AHomingThrowAnswersItsOptionAndBouncesForward) {
  Boot(DuelLevel(1, 1));
  enemy->startCorrectOdds = 100;
  enemy->Init();
  player->moveSpeed = 0;
  game->OnStartGame();
  Qrn_Problem* gate = Gate(mode->EnemyProblems(), 0);
  ASSERT_NE(gate, nullptr);
  ASSERT_TRUE(StepUntil([&] { return enemy->ThrowCount() == 1; }, 20));
  engine::Node* ball = tra->m_Ball_Tra->children().back().get();
  auto* piece = ball->getComponent<Qrn_DuelBall>();
  EXPECT_EQ(piece->Type(), 2);
  ASSERT_TRUE(StepUntil([&] { return piece->Type() == 0; }, 3));
  EXPECT_TRUE(piece->IsCollider());
  EXPECT_TRUE(StepUntil([&] { return gate->IsOpen(); }, 1));
  Step();
  engine::Vec3 v = ball->getComponent<engine::RigidBody>()->velocity();
  EXPECT_GT(v.z, 0);
}

TEST_F(DuelEnemyTest, WrongThrowsAimOnlyAtShownOptionsAndABallWithNoTargetFallsAway) {
  Boot(DuelLevel(1, 1));
  enemy->startCorrectOdds = -1000;  // every throw aims by chance
  enemy->launchBallAddOdds = 0;
  enemy->Init();
  player->moveSpeed = 0;
  Qrn_Problem* gate = Gate(mode->EnemyProblems(), 0);
  ASSERT_NE(gate, nullptr);
  TrapData three;
  three.id = 5;
  three.type = 1;
  three.problem = "Which?";
  three.options = "A/B/C";
  three.answers = "C";  // never aimed at right, so the gate stays shut
  gate->Init(three);
  game->OnStartGame();
  engine::Node* holder = gate->m_OptionTra_Obj.get();
  int32_t seen = 0;
  int32_t atHidden = 0;
  ASSERT_TRUE(StepUntil(
      [&] {
        if (enemy->ThrowCount() > seen) {
          seen = enemy->ThrowCount();
          auto* piece = tra->m_Ball_Tra->children().back()->getComponent<Qrn_DuelBall>();
          bool atShown = false;
          for (const auto& slot : holder->children())
            if (slot->activeSelf() && (slot->position() - piece->EndPos()).length() < 1e-3f) atShown = true;
          atHidden += !atShown;
        }
        if (gate->IsOpen()) gate->Init(three);  // a lucky hit on C: keep the gate shut
        return seen >= 16;
      },
      80, 1.0f / 30));
  EXPECT_EQ(atHidden, 0);

  // A homing ball whose option is hidden before it arrives drops instead of hanging in the air.
  ASSERT_TRUE(StepUntil([&] { return enemy->ThrowCount() > seen; }, 5, 1.0f / 30));
  engine::Node* ball = tra->m_Ball_Tra->children().back().get();
  auto* piece = ball->getComponent<Qrn_DuelBall>();
  ASSERT_EQ(piece->Type(), 2);
  holder->setActive(false);
  float startY = ball->position().y;
  StepSeconds(2.0f);
  EXPECT_EQ(piece->Type(), 0);
  EXPECT_LT(ball->position().y, startY - 0.5f);
}

}  // namespace
