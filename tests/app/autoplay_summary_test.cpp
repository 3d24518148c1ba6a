// The bot's summary figures: per-mode win rates, the runner's awards, the
// sight share, and a runner stage's line.
#include "app/autoplay_summary.h"

#include <gtest/gtest.h>

namespace {

// Compares the summary texts with lines worked out by hand from made-up reports, so no game is
// run. Stage fills in just the mode and result, RunnerStage adds award and power figures on top of
// it, and the tests set the few other fields they need.
app::AutoplayReport Stage(int mode, const char* result) {
  app::AutoplayReport r;
  r.mode = mode;
  r.result = result;
  return r;
}

// Mode 1 has two wins in three, 66.7 rounded to 67. The timeout in mode 3 counts as played but not
// won, and modes come out in number order whatever the input order.
TEST(AutoplaySummaryTest, WinRatesCountEveryPlayedStageOfEachMode) {
  EXPECT_EQ(app::ModeWinRates({}), "win rate: no stages");
  EXPECT_EQ(app::ModeWinRates({Stage(3, "win"), Stage(1, "fail"), Stage(1, "win"), Stage(3, "timeout"),
                               Stage(1, "win"), Stage(2, "win")}),
            "win rate: mode 1 67 % (2/3), mode 2 100 % (1/1), mode 3 50 % (1/2)");
}

TEST(AutoplaySummaryTest, TheSightShareCountsOnlyFramesThatFollowTheCharacter) {
  app::AutoplayReport a = Stage(1, "win"), b = Stage(3, "fail");
  a.sightFrames = 900;
  a.hiddenFrames = 9;
  b.sightFrames = 100;
  b.hiddenFrames = 1;
  // 10 hidden frames out of 1000 leave 99.0 %; the mode 2 stage adds no frames.
  EXPECT_EQ(app::SightShare({a, b, Stage(2, "win")}), "character in view: 99.0 % of 1000 duel frames");
  EXPECT_EQ(app::SightShare({Stage(2, "win")}), "character in view: no duel frames");
}

app::AutoplayReport RunnerStage(int reached, float multiplier, float power) {
  app::AutoplayReport r = Stage(2, "win");
  r.awardReached = reached;
  r.awardCount = 10;
  r.multiplier = multiplier;
  r.launchPower = power;
  r.topPower = 91.5f;
  return r;
}

TEST(AutoplaySummaryTest, RunnerAwardsAreTheMiddleOfTheRunnerStagesOnly) {
  EXPECT_EQ(app::RunnerAwards({Stage(1, "win")}), "runner awards: no runner stages");
  // With four runner stages the lower middle value is taken: awards 4, 5, 6, 10 give 5 and powers
  // 72, 79, 96, 99 give 79.
  EXPECT_EQ(app::RunnerAwards({RunnerStage(10, 3.9f, 96), Stage(1, "win"), RunnerStage(4, 2.1f, 72), RunnerStage(6, 2.7f, 79), RunnerStage(5, 2.4f, 99)}),
            "runner awards: median award 5/10 (x2.4), median power 79/92, top award 25 % (1/4)");
}

TEST(AutoplaySummaryTest, ARunnerStageLineNamesTheAwardReached) {
  app::AutoplayReport r = RunnerStage(6, 2.7f, 79.4f);
  r.stage = 7;
  r.right = 3;
  EXPECT_EQ(app::Autoplay::format(r), "stage 7 mode 2 win right 3 wrong 0 x2.7 award 6/10 power 79/92 game 0.0 s wall 0.00 s");
  EXPECT_EQ(app::Autoplay::format(Stage(1, "fail")).find("award"), std::string::npos);
}

}  // namespace
