// The autoplay driver: a skilled bot wins duels through pointer gestures
// alone, an unskilled one throws at wrong options, and a seed replays the
// same games.
#include "app/autoplay.h"
#include "data/user_data.h"

#include "duel_fixture.h"

using duel_test::DuelFixture;
using duel_test::DuelLevel;

namespace {

// Lets the autoplay driver play short lists of duel levels at a fixed 60 frames a second and
// checks the reports it leaves. Play boots the first level, replaces the level table with three
// stages and then steps the scene before the bot in each frame. The tests vary the bot's skill,
// put an unbuildable stage in the middle, or play the same games twice.
class AutoplayTest : public DuelFixture {
 public:
  std::vector<app::AutoplayReport> Play(int levels, float skill) {
    LevelData first = DuelLevel(1, 2);
    Boot(first);
    LevelData second = DuelLevel(3, 3, "1/2/7");
    second.level = 2;
    LevelData third = DuelLevel(1, 2, "100");
    third.level = 3;
    first.level = 1;
    UI_Config::levelConfigDic[4].levels = {first, second, third};
    app::Autoplay bot(scene, {.levels = levels, .skill = skill});
    // The limit is 36000 frames, ten minutes of game time, so a bot that gets stuck fails the
    // check below instead of hanging the run.
    for (int frame = 0; frame < 60 * 60 * 10 && !bot.finished(); ++frame) {
      scene.step(1.0f / 60);
      bot.update();
    }
    EXPECT_TRUE(bot.finished());
    return bot.reports();
  }
};

TEST_F(AutoplayTest, ASkilledBotWinsEveryDuelWithTheBestMultiplier) {
  auto reports = Play(3, 1.0f);
  ASSERT_EQ(reports.size(), 3u);
  int stage = 1;
  for (const auto& r : reports) {
    SCOPED_TRACE(app::Autoplay::format(r));
    EXPECT_EQ(r.stage, stage++);
    EXPECT_EQ(r.result, "win");
    EXPECT_EQ(r.wrong, 0);
    EXPECT_GE(r.right, 2);
    EXPECT_GT(r.multiplier, 1.0f);
    EXPECT_GT(r.gameSeconds, 10);
    EXPECT_LT(r.gameSeconds, 90);
  }
  EXPECT_EQ(reports[0].mode, 1);
  EXPECT_EQ(reports[1].mode, 3);
  EXPECT_FLOAT_EQ(reports[0].multiplier, 5);
  // Three wins from stage 1 leave the stored stage at 4, one past the last level played.
  EXPECT_EQ(UserData::GetGameStage(), 4);
}

TEST_F(AutoplayTest, AnUnskilledBotThrowsAtWrongOptions) {
  auto reports = Play(2, 0.0f);
  ASSERT_EQ(reports.size(), 2u);
  int wrong = 0;
  // Summed over both duels, so a single duel without a wrong throw does not fail the test.
  for (const auto& r : reports) wrong += r.wrong;
  EXPECT_GT(wrong, 0);
}

TEST_F(AutoplayTest, AStageWhoseModeCannotBeBuiltStopsTheRunAndKeepsTheStoredStage) {
  Boot(DuelLevel(1, 1));
  LevelData broken = DuelLevel(9, 1);  // no template for mode 9
  broken.level = 2;
  LevelData after = DuelLevel(1, 1);
  after.level = 3;
  UI_Config::levelConfigDic[4].levels = {DuelLevel(1, 1), broken, after};
  app::Autoplay bot(scene, {.levels = 3, .skill = 1});
  engine::LogCapture logs;
  for (int frame = 0; frame < 60 * 200 && !bot.finished(); ++frame) {
    scene.step(1.0f / 60);
    bot.update();
  }
  // Three levels were asked for, but the run ends at the second, so the third leaves no report.
  ASSERT_EQ(bot.reports().size(), 2u);
  EXPECT_EQ(bot.reports()[0].result, "win");
  EXPECT_EQ(bot.reports()[1].result, "unbuilt");
  EXPECT_TRUE(bot.stopped());
  EXPECT_EQ(UserData::GetGameStage(), 2) << "the stage that cannot be built is never passed over";
  EXPECT_TRUE(logs.contains("stage 2 (mode 9) cannot be built"));
}

class AutoplayReplayTest : public ::testing::Test {};

TEST_F(AutoplayReplayTest, TheSameSeedReplaysTheSameGame) {
  auto once = [] {
    // Built by hand so that each game gets its own fixture, destroyed before the next begins.
    // TestBody is pure virtual in gtest and needs a body here; gtest does not call SetUp or
    // TearDown on such an object.
    struct Run : AutoplayTest {
      void TestBody() override {}
    } run;
    return run.Play(2, 0.5f);
  };
  auto a = once();
  auto b = once();
  // The loop indexes both lists by the length of the first, so unequal lengths must stop the test
  // here.
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].result, b[i].result);
    EXPECT_EQ(a[i].right, b[i].right);
    EXPECT_EQ(a[i].wrong, b[i].wrong);
    EXPECT_FLOAT_EQ(a[i].multiplier, b[i].multiplier);
    EXPECT_DOUBLE_EQ(a[i].gameSeconds, b[i].gameSeconds);
  }
}

}  // namespace
