// The duel level builder: both tracks laid out from the questions drawn, the
// finishes, the reward row behind the player's finish, the mode-3 twin, and
// the win and fail sequences' timing.
#include "duel_fixture.h"
#include "match/sight_line.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "match/qrn_award_var.h"
#include "match/qrn_duel_award_var.h"
#include "modes/duel/qrn_mode_1.h"
#include "modes/duel/qrn_mode_3.h"

using duel_test::DuelFixture;
using duel_test::DuelLevel;

namespace {

// Checks what the duel builder lays out and how a match ends, working on the scene that Boot
// leaves behind. The layout tests compare node positions with sums worked out by hand; the others
// call the controller or a gate directly, without a throw, and step time to just before and just
// after the expected moment. A parameterised test at the end compares the reward panes with the
// range in which the final ball can be steered, for both modes.
class DuelModeTest : public DuelFixture {};

TEST_F(DuelModeTest, BuildsBothTracksGatesFinishesAndTheRewardRow) {
  Boot(DuelLevel(1, 2));
  EXPECT_EQ(mode, Qrn_Mode_1::instance);
  // Only the first gate's expectation is computed from S; the later literals hold for a start
  // length of 14 and questions of 12, and must be reworked if either changes.
  const float S = mode->startLength;  // 14; every shipped question is 12 long
  ASSERT_EQ(mode->PlayerProblems().size(), 2u);
  ASSERT_EQ(mode->EnemyProblems().size(), 2u);
  // Measured from the track's own beginning the gate is at 14 + 12 - 6 = 20, half a question
  // before the end of its stretch. The track begins 7 behind the origin, which gives 13; the next
  // gate is one question farther, at 25.
  EXPECT_FLOAT_EQ(mode->PlayerProblems()[0]->position().z, S + 12 - 6 - S / 2);  // 13
  EXPECT_FLOAT_EQ(mode->PlayerProblems()[1]->position().z, 25);
  // The opponent's lane is shifted by 8 both sideways and forward: 13 + 8 = 21 here, and 50 + 8 =
  // 58 for its finish below.
  EXPECT_FLOAT_EQ(mode->EnemyProblems()[0]->position().z, 21);
  EXPECT_FLOAT_EQ(mode->EnemyProblems()[0]->position().x, -8);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_NE(Gate(mode->PlayerProblems(), i), nullptr);
    EXPECT_FALSE(Gate(mode->PlayerProblems(), i)->problem.empty());
  }
  // Track T = 52 long, from S/2 behind the start; finish 5 beyond its end.
  EXPECT_FLOAT_EQ(mode->PlayerMapObj()->localScale().z, 52);
  // The position is the middle of the track: it runs from -7 to 45, so its centre is 19 and the
  // finish stands at 45 + 5 = 50.
  EXPECT_FLOAT_EQ(mode->PlayerMapObj()->position().z, 19);
  EXPECT_EQ(mode->PlayerGameWinObj()->position(), (engine::Vec3{0, 0, 50}));
  EXPECT_EQ(mode->EnemyGameWinObj()->position(), (engine::Vec3{-8, -0.5f, 58}));

  ASSERT_EQ(game->awardObj_List.size(), mode->awardVars.size());
  for (size_t i = 0; i < game->awardObj_List.size(); ++i) {
    engine::Node* target = game->awardObj_List[i].get();
    // Targets stand 100 apart counting from the finish, so the first is at z 150 and the second at
    // 250.
    EXPECT_EQ(target->position(), (engine::Vec3{0, 2, 50 + 100.0f * (i + 1)}));
    EXPECT_EQ(target->getComponent<Qrn_AwardVar>()->isEnd, i + 1 == game->awardObj_List.size());
  }
  EXPECT_EQ(game->endAwardObj.get(), game->awardObj_List.back().get());
  EXPECT_FLOAT_EQ(StageAwardVar(), 1);

  // Opening the main screen again before the start keeps the level.
  engine::Node* firstGate = mode->PlayerProblems()[0].get();
  // Comparing node pointers tells a level that was kept from one rebuilt with the same layout.
  mode->Init();
  EXPECT_EQ(mode->PlayerProblems()[0].get(), firstGate);
}

// Two gates are needed: the first is opened and passed, while the second stays closed and shows
// that sinking touches only the open one.
TEST_F(DuelModeTest, AnOpenGateSinksOnceThePlayerWalksThroughItAndNeverHidesThePlayer) {
  Boot(DuelLevel(1, 2));
  game->OnStartGame();
  engine::Node* first = mode->PlayerProblems()[0].get();
  engine::Node* second = mode->PlayerProblems()[1].get();
  const float groundY = first->position().y;
  Gate(mode->PlayerProblems(), 0)->OnAnswer_Correct();
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(first->position().y, groundY) << "not passed yet";
  engine::Node* camera = game->m_Camera_Obj.get();
  // Tests the line from the camera to a point one unit above the player's position, against what
  // stands under the problem anchor only.
  auto hidden = [&] {
    return SightLine::Blocked(*tra->m_Problem_Tra, camera->position(), player->node().position() + engine::Vec3{0, 1, 0});
  };
  int hiddenFrames = 0;
  // The predicate also counts: StepUntil calls it once a frame, and `hidden()` adds 0 or 1, so
  // `hiddenFrames` is a number of frames at 1/60 s.
  ASSERT_TRUE(StepUntil(
      [&] {
        hiddenFrames += hidden();
        return player->node().position().z > first->position().z + 1.5f;
      },
      20))
      << "player at z " << player->node().position().z << ", gate at " << first->position().z;
  StepSeconds(0.5f);
  EXPECT_LT(first->position().y, groundY - 6);
  EXPECT_FALSE(first->activeInHierarchy()) << "sunk, it is put away: nothing hides it beside the track";
  EXPECT_FLOAT_EQ(second->position().y, groundY) << "a closed gate stays";
  EXPECT_TRUE(second->activeInHierarchy());
  EXPECT_LE(hiddenFrames, 12);  // a fifth of a second at most, while it starts to sink
}

// Mode, player and opponent must all report family 3, and the lookup by family must return this
// same player.
TEST_F(DuelModeTest, ModeThreeIsItsOwnFamily) {
  Boot(DuelLevel(3, 1));
  EXPECT_EQ(game->modeObj->name(), "Mode_3");
  EXPECT_EQ(mode, Qrn_Mode_3::instance);
  EXPECT_EQ(mode->Family(), 3);
  EXPECT_EQ(player->Family(), 3);
  EXPECT_EQ(enemy->Family(), 3);
  EXPECT_EQ(DuelPlayerOf(3), player);
}

TEST_F(DuelModeTest, WinSequenceShowsTheWinScreenAfterOneAndAHalfSeconds) {
  Boot(DuelLevel(1, 1));
  game->OnStartGame();
  game->OnGame_Win();
  StepSeconds(1.4f);
  EXPECT_EQ(showWin, 0);
  EXPECT_NEAR(player->node().eulerAngles().y, 180, 1e-3);  // turned to the camera
  StepSeconds(0.2f);
  EXPECT_EQ(showWin, 1);
  EXPECT_EQ(showFail, 0);
}

// Bracketed the same way, at 0.4 s and 0.6 s around the half second.
TEST_F(DuelModeTest, FailSequenceShowsTheFailScreenAfterHalfASecond) {
  Boot(DuelLevel(1, 1));
  game->OnStartGame();
  game->OnGame_Fail();
  StepSeconds(0.4f);
  EXPECT_EQ(showFail, 0);
  StepSeconds(0.2f);
  EXPECT_EQ(showFail, 1);
}

// A steered ball that could slip past a pane would never be stopped by it:
// every pane must cover the whole steering range, ball included.
class DuelPaneCoverTest : public DuelFixture, public ::testing::WithParamInterface<int> {};

TEST_P(DuelPaneCoverTest, EveryPaneCoversTheSteeringRange) {
  Boot(DuelLevel(GetParam(), 1));
  auto ballTemplate = engine::loadTemplate("Prefabs/Balls/Ball_01");
  ASSERT_NE(ballTemplate, nullptr);
  float radius = ballTemplate->root().getComponent<engine::SphereCollider>()->radius();
  // With no targets the loop below would check nothing and the test would still pass.
  ASSERT_FALSE(game->awardObj_List.empty());
  for (const auto& target : game->awardObj_List) {
    engine::Node* glass = target->getComponent<Qrn_Duel_AwardVar>()->GetGlassObj();
    ASSERT_NE(glass, nullptr);
    auto* box = glass->getComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // Half extents in world units: `lossyScale` brings in the scale of the parents as well as the
    // pane's own.
    engine::Vec3 half = engine::scale(box->size(), glass->lossyScale()) * 0.5f;
    engine::Vec3 c = glass->position() + box->center();
    // The scope limits the ball's centre, `.x` being the low end and `.y` the high end, so the
    // pane must reach one radius beyond each. For example, a scope of -3 to 3 with radius 0.5
    // needs a pane from -3.5 to 3.5.
    EXPECT_LE(c.x - half.x, mode->ballScope_X.x - radius);
    EXPECT_GE(c.x + half.x, mode->ballScope_X.y + radius);
    EXPECT_LE(c.y - half.y, mode->ballScope_Y.x - radius);
    EXPECT_GE(c.y + half.y, mode->ballScope_Y.y + radius);
  }
}

// The values are level modes, passed to DuelLevel; a further duel mode with reward panes belongs
// in this list.
INSTANTIATE_TEST_SUITE_P(Modes, DuelPaneCoverTest, ::testing::Values(1, 3));

}  // namespace
