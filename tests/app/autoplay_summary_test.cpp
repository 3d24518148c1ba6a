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

}  // namespace
