// A runner level from start to end: the run through the gates, the walk in,
// the gauge, the jump onto the seesaw, the launch up the column, the win.
#include "runner_fixture.h"

using runner_test::RunnerFixture;
using runner_test::RunnerLevel;

namespace {

class RunnerFlowTest : public RunnerFixture {};

TEST_F(RunnerFlowTest, ALevelPlaysFromStartToWin) {
  Boot(RunnerLevel(2));
  game->OnStartGame();
  ASSERT_TRUE(StepUntil([&] { return gauge->IsStart(); }, 30));
  EXPECT_EQ(player->moveState, 1);
  for (int i = 0; i < 30; ++i) {
    gauge->OnClick_AddSpeed_Btn();
    Step(3);
  }
  ASSERT_TRUE(StepUntil([&] { return game->gameState == GameState::Win; }, 30));
  ASSERT_TRUE(StepUntil([&] { return showWin > 0; }, 5));
  EXPECT_EQ(showWin, 1);
  EXPECT_GT(StageAwardVar(), 1);
  std::printf("power %g award %g state %d\n", Ball()->speed, StageAwardVar(), player->moveState);
}

}  // namespace
