// The command line: valid forms, and clear errors for everything else.
#include <gtest/gtest.h>

#include <cmath>

#include "app/frame_stats.h"
#include "app/options.h"

using app::parseOptions;

// Checks how command lines become options and how frame times become quantiles. parseOptions
// reports failure through its error text, so an empty error has to be asserted before the options
// are read. FrameStats is fed made-up samples whose ranks are known in advance.
TEST(OptionsTest, ReadsEveryOption) {
  auto r = parseOptions({"--headless", "--frames", "120", "--seed", "42", "--data-dir", "/tmp/x", "--frame-time",
                         "0.05", "--window", "720x1280"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.frames, 120);
  EXPECT_EQ(r.options.seed, 42u);
  EXPECT_TRUE(r.options.seedGiven);
  EXPECT_EQ(r.options.dataDir, "/tmp/x");
  EXPECT_FLOAT_EQ(r.options.frameTime, 0.05f);
  EXPECT_EQ(r.options.windowWidth, 720);
  EXPECT_EQ(r.options.windowHeight, 1280);
  auto bot = parseOptions({"--headless", "--autoplay", "--levels", "30", "--skill", "0.7", "--play"});
  ASSERT_EQ(bot.error, "");
  EXPECT_TRUE(bot.options.autoplay && bot.options.play);
  EXPECT_EQ(bot.options.levels, 30);
  EXPECT_FLOAT_EQ(*bot.options.skill, 0.7f);
  EXPECT_FALSE(bot.options.levelsOnly) << "the bot plays through the screens";
  // This flag turns the bot on by itself: --autoplay is not given, yet both fields are set.
  auto fast = parseOptions({"--autoplay-levels-only", "--levels", "5", "--account", "/etc/aa/account.json"});
  ASSERT_EQ(fast.error, "");
  EXPECT_TRUE(fast.options.autoplay && fast.options.levelsOnly);
  EXPECT_EQ(fast.options.accountFile, "/etc/aa/account.json");
}

TEST(OptionsTest, RefusesUnknownAndMalformedOptions) {
  // Some rows are wrong only in context: --levels 3 is refused without the bot, though the same
  // option is accepted with it. 12abc checks that a number followed by other characters is not
  // read as 12.
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},        {"--frames"},          {"--frames", "ten"},    {"--frames", "-3"},
      {"--seed", "1.5"},  {"--frame-time", "1"}, {"--frame-time", "x"},  {"--window", "540"},
      {"--window", "0x0"}, {"--data-dir"},       {"--frames", "12abc"},  {"--autoplay", "--skill", "1.5"},
      {"--levels", "3"},  {"--autoplay", "--levels", "0"}, {"--account"},
  };
  for (const auto& args : bad) EXPECT_NE(parseOptions(args).error, "") << args[0];
}

TEST(FrameStatsTest, QuantilesByNearestRankWithinHalfABin) {
  app::FrameStats stats;
  EXPECT_EQ(stats.quantile(0.5), 0);
  EXPECT_EQ(stats.max(), 0);
  for (int i = 1; i <= 100; ++i) stats.add(i * 1e-3);
  // With samples of 1 to 100 ms, rank 50 of 100 is the 50 ms one. The tolerance is relative, 0.5 %
  // of the value, so 0.25 ms here.
  EXPECT_NEAR(stats.quantile(0.5), 50e-3, 50e-3 * 0.005);
  EXPECT_NEAR(stats.quantile(0.95), 95e-3, 95e-3 * 0.005);
  EXPECT_EQ(stats.quantile(0), 1e-3);  // clamped to what was seen
  EXPECT_EQ(stats.max(), 100e-3);
  EXPECT_EQ(stats.count(), 100u);
}

TEST(FrameStatsTest, AnHourOfFramesKeepsItsQuantilesAndOddSamplesAreSafe) {
  app::FrameStats stats;
  // An hour at 60 frames a second: 1 ms frames with one in twenty at 30 ms.
  for (int i = 0; i < 216000; ++i) stats.add(i % 20 == 0 ? 0.030 : 0.001);
  EXPECT_NEAR(stats.quantile(0.5), 0.001, 0.001 * 0.005);
  EXPECT_NEAR(stats.quantile(0.96), 0.030, 0.030 * 0.005);
  // Four of the six are finite and are counted, even zero and the negative one. Infinity is left
  // out, so the largest value stays 1e6.
  for (double odd : {0.0, -1.0, 1e-12, 1e6, std::nan(""), static_cast<double>(INFINITY)}) stats.add(odd);
  EXPECT_EQ(stats.count(), 216004u);  // the two non-finite samples are left out
  EXPECT_EQ(stats.max(), 1e6);
  EXPECT_EQ(stats.quantile(1), 1e6);
}
