// The autoplay driver on runner levels: a skilled bot steers into the right
// lane at every gate and taps the gauge through the pointer fast enough for
// the top award, an unskilled one runs into wrong options and stays low;
// every level ends in a win.
#include "app/autoplay.h"
#include "runner_fixture.h"

using runner_test::RunnerFixture;
using runner_test::RunnerLevel;

namespace {

class RunnerAutoplayTest : public RunnerFixture {
 protected:
  // Stages of 2, 3 and 4 gates, in that order.
  std::vector<app::AutoplayReport> Play(int levels, float skill) {
    LevelData first = RunnerLevel(2);
    Boot(first);
    LevelData second = RunnerLevel(3, "2/7");
    second.level = 2;
    LevelData third = RunnerLevel(4);
    third.level = 3;
    UI_Config::levelConfigDic[4].levels = {first, second, third};
    app::Autoplay bot(scene, {.levels = levels, .skill = skill});
    for (int frame = 0; frame < 60 * 60 * 5 && !bot.finished(); ++frame) {
      scene.step(1.0f / 60);
      bot.update();
    }
    EXPECT_TRUE(bot.finished());
    return bot.reports();
  }
};

TEST_F(RunnerAutoplayTest, ASkilledBotAnswersEveryGateAndPowersUpTheLaunch) {
  auto reports = Play(3, 1.0f);
  ASSERT_EQ(reports.size(), 3u);
  int gates = 2;
  for (const auto& r : reports) {
    SCOPED_TRACE(app::Autoplay::format(r));
    EXPECT_EQ(r.mode, 2);
    EXPECT_EQ(r.result, "win");
    EXPECT_EQ(r.right, gates++);
    EXPECT_EQ(r.wrong, 0);
    // The taps on the gauge take the ball past what the gates alone reach.
    float gatesAlone = 1;
    float power = mode->launchStartSpeed + mode->launchSpeedVar * static_cast<float>(r.right);
    for (size_t i = 0; i < mode->awardSpeedList.size(); ++i)
      if (mode->awardSpeedList[i] <= power) gatesAlone = mode->awardVarList[i];
    EXPECT_GT(r.multiplier, gatesAlone);
    // A perfect run, however few its gates, reaches the top of the column.
    EXPECT_EQ(r.awardCount, static_cast<int>(mode->awardVarList.size()));
    EXPECT_EQ(r.awardReached, r.awardCount);
    EXPECT_FLOAT_EQ(r.multiplier, mode->awardVarList.back());
    EXPECT_GE(r.launchPower, r.topPower);
    EXPECT_LT(r.gameSeconds, 60);
  }
  EXPECT_EQ(UserData::GetGameStage(), 4);
}

TEST_F(RunnerAutoplayTest, AnUnskilledBotRunsIntoWrongOptions) {
  auto reports = Play(1, 0.0f);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].result, "win");
  EXPECT_EQ(reports[0].wrong, 2);
  EXPECT_EQ(reports[0].right, 0);
  // Wrong at every gate and slow on the gauge: short of the middle of the column.
  EXPECT_LT(reports[0].awardReached, reports[0].awardCount / 2);
}

}  // namespace
