// The bot's per-mode win rates.
#include "app/autoplay_summary.h"

#include <gtest/gtest.h>

namespace {

app::AutoplayReport Stage(int mode, const char* result) {
  app::AutoplayReport r;
  r.mode = mode;
  r.result = result;
  return r;
}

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
  EXPECT_EQ(app::SightShare({a, b, Stage(2, "win")}), "character in view: 99.0 % of 1000 duel frames");
  EXPECT_EQ(app::SightShare({Stage(2, "win")}), "character in view: no duel frames");
}

}  // namespace
