// The progress store: defaults of a fresh install, the guarded and saturating
// sums, distinct keys per mode, the day stamp, and values surviving a reopen.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <memory>

#include "data/game_clock.h"
#include "data/game_device.h"
#include "data/user_data.h"
#include "engine/core/log.h"
#include "engine/device/device_services.h"
#include "engine/store/settings_store.h"
#include "tests/engine/store/temp_folder.h"

namespace {

// Checks how UserData turns raw entries of a settings store into game values: defaults for absent
// keys, clamping of damaged ones and sums that stop at the limits. The fixture binds a new store
// in memory for each test, so setters and getters can be compared with the raw keys. UserData
// keeps a pointer to the bound store, so tests that open stores of their own must bind another
// one, or none, before theirs is destroyed. The device test at the end does without the fixture
// and does its own binding.
class UserDataTest : public ::testing::Test {
 protected:
  void SetUp() override { UserData::Bind(&store); }
  void TearDown() override {
    UserData::Bind(nullptr);
    // Drops the clock set by the day stamp test, whose function refers to a local variable that no
    // longer exists once the test body has ended.
    GameClock::SetNowForTests({});
  }
  engine::SettingsStore store;  // in memory
};

TEST_F(UserDataTest, AFreshStoreReadsTheStartingValues) {
  EXPECT_EQ(UserData::GetGold(), 0);
  EXPECT_EQ(UserData::GetGameStage(), 1);
  for (int mode = 1; mode <= 4; ++mode) EXPECT_EQ(UserData::GetRecentLevel(mode), 1);
  EXPECT_EQ(UserData::GetRecentBall(), 1);
  EXPECT_EQ(UserData::GetRecentHat(), 0);
  EXPECT_TRUE(UserData::IsOpenSound());
  EXPECT_TRUE(UserData::IsOpenShake());
  EXPECT_EQ(UserData::GetRecentPassAward_Type(), 1);
  EXPECT_EQ(UserData::GetRecentPassAward_ID(), 1);
  EXPECT_EQ(UserData::GetRecentPassAward_Progress(), 0);
  EXPECT_EQ(UserData::GetFirstLoginGame(), 0);
  EXPECT_TRUE(UserData::IsNewPlayer());
  EXPECT_FALSE(UserData::IsHasAdvert());
  EXPECT_EQ(UserData::GetToday_1("x"), "2017-1-1");
  EXPECT_EQ(UserData::GetTodayTime("x"), "2011-11-11-00:00:00");
  EXPECT_EQ(store.size(), 0u);  // reading writes nothing
}

TEST_F(UserDataTest, GoldIsGuardedAndSaturates) {
  UserData::SetGold(50);
  // Spending the exact balance is allowed. One more than the balance, 11 out of 10, is refused as
  // a whole and leaves the gold untouched.
  EXPECT_TRUE(UserData::SubGold(50));
  EXPECT_EQ(UserData::GetGold(), 0);
  UserData::SetGold(10);
  EXPECT_FALSE(UserData::SubGold(11));
  EXPECT_EQ(UserData::GetGold(), 10);
  // Five below the limit plus 1000 would overflow by 995, so the sum has to stop at the maximum
  // instead of turning negative.
  UserData::SetGold(std::numeric_limits<int32_t>::max() - 5);
  UserData::AddGold(1000);
  EXPECT_EQ(UserData::GetGold(), std::numeric_limits<int32_t>::max());
  UserData::SetLottoNum(0, std::numeric_limits<int32_t>::max());
  UserData::OnAddLottoNum(0);
  EXPECT_EQ(UserData::GetLottoNum(0), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(UserData::GetLottoNum(1), 0);  // the kinds count apart
}

TEST_F(UserDataTest, StoredNumbersOutsideTheirRangeAreClampedSaidAndWrittenBack) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
  // read is a plain function pointer; getters that need an argument are wrapped in lambdas without
  // captures, which convert to one. A type of 7 returns to 1, the value of a fresh store, whereas
  // a progress of 250 is cut to its upper limit of 100.
  struct Case {
    const char* key;
    int32_t stored;
    int32_t (*read)();
    int32_t expected;
  } cases[] = {
      {"GameStage", kMax, UserData::GetGameStage, UserData::kMaxStage},
      {"GameStage", -5, UserData::GetGameStage, 1},
      {"RecentLevel_4", 0, [] { return UserData::GetRecentLevel(4); }, 1},
      {"Game_2", kMax, [] { return UserData::GetPlayMaxModeAndLevel(2); }, UserData::kMaxStage},
      {"Gold", -100, UserData::GetGold, 0},
      {"Jewel", kMin, UserData::GetJewel, 0},
      {"Key", -1, UserData::GetKey, 0},
      {"LottoNum_1", -3, [] { return UserData::GetLottoNum(1); }, 0},
      {"RecentPassAward_Type", 7, UserData::GetRecentPassAward_Type, 1},
      {"RecentPassAward_Progress", 250, UserData::GetRecentPassAward_Progress, 100},
      {"PlayerScore", kMax, UserData::GetPlayerScore, UserData::kMaxCount},
      {"PlayerRank", kMin, UserData::GetPlayerRank, -UserData::kMaxCount},
  };
  for (const Case& c : cases) {
    // Written straight into the store, because the bad value has to arrive as it would from a
    // damaged save, without passing through a setter.
    store.setInt(c.key, c.stored);
    engine::LogCapture log;
    EXPECT_EQ(c.read(), c.expected) << c.key << " = " << c.stored;
    EXPECT_TRUE(log.contains(std::string("stored ") + c.key + " = " + std::to_string(c.stored) + " is outside")) << c.key;
    EXPECT_EQ(store.getInt(c.key, 0), c.expected) << c.key << ": written back";
    // The first read has stored the corrected value, so this one finds it in range and logs
    // nothing, which keeps the line count at 1.
    EXPECT_EQ(c.read(), c.expected);
    EXPECT_EQ(log.lines().size(), 1u) << c.key << ": said once";
  }
}

TEST_F(UserDataTest, KeysFollowTheStoredFormat) {
  UserData::SetRecentLevel(1, 7);
  UserData::SetRecentLevel(2, 9);
  // Mode 1 uses the bare key and mode 2 adds its number. Existing saves are found by these exact
  // names, so changing one would lose the progress stored under it.
  EXPECT_EQ(store.getInt("RecentLevel"), 7);
  EXPECT_EQ(store.getInt("RecentLevel_2"), 9);
  UserData::SetBallNum(12, 1);
  EXPECT_EQ(store.getInt("BallNum_12"), 1);
  EXPECT_TRUE(UserData::IsHasBall(12));
  EXPECT_FALSE(UserData::IsHasHat(12));
  store.setInt("sound", 2);  // anything but 0 is off
  EXPECT_FALSE(UserData::IsOpenSound());
  UserData::SetNoHasAdvert(1);
  EXPECT_TRUE(UserData::IsHasAdvert());  // true means exempt from adverts
}

TEST_F(UserDataTest, RankIsRandomUntilWrittenThenStable) {
  bool differed = false;
  int32_t first = UserData::GetPlayerRank();
  // Nothing has been stored yet, so each read draws again from 60000 to 60099. Fifty draws that
  // all equal the first are practically impossible, and one that differs proves that reading does
  // not store the rank.
  for (int i = 0; i < 50; ++i) {
    int32_t rank = UserData::GetPlayerRank();
    EXPECT_GE(rank, 60000);
    EXPECT_LT(rank, 60100);
    differed = differed || rank != first;
  }
  EXPECT_TRUE(differed);
  UserData::SetPlayerRankAndScore(60042, 90);
  EXPECT_EQ(UserData::GetPlayerRank(), 60042);
  EXPECT_EQ(UserData::GetPlayerRank(), 60042);
  EXPECT_EQ(UserData::GetPlayerScore(), 90);
}

TEST_F(UserDataTest, TheDayStampPassesAtLocalMidnight) {
  std::tm noon{};
  // std::tm counts years from 1900 and months from 0, so 126 and 11 mean December 2026.
  noon.tm_year = 126;
  noon.tm_mon = 11;
  noon.tm_mday = 23;
  noon.tm_hour = 23;
  noon.tm_min = 59;
  noon.tm_sec = 50;
  // A negative value lets mktime work out whether daylight saving time applies.
  noon.tm_isdst = -1;
  std::time_t now = std::mktime(&noon);
  // The clock reads the variable by reference, so adding to now further down moves the game's time
  // without setting the clock again.
  GameClock::SetNowForTests([&] { return now; });
  // The store holds no stamp yet, and the default date of 2017 counts as a day gone by.
  EXPECT_TRUE(UserData::IsPassDay());
  UserData::SetToday();
  EXPECT_EQ(UserData::GetToday(), "2026-12-23");
  EXPECT_FALSE(UserData::IsPassDay());
  // 23:59:50 plus 20 seconds is 00:00:10 on the 24th, so the stamp of the 23rd has passed although
  // hardly any time has.
  now += 20;  // past midnight
  EXPECT_TRUE(UserData::IsPassDay());
  EXPECT_EQ(GameClock::TodayTime(), "2026-12-24-00:00:10");
  EXPECT_EQ(GameClock::ParseTime("2026-12-24-00:00:10"), now);
  // The format wants a dash between date and time; with a space there the parse gives no value.
  EXPECT_FALSE(GameClock::ParseTime("2026-12-24 00:00:10"));
}

TEST_F(UserDataTest, ProgressSurvivesReopeningTheStore) {
  engine::test::TempFolder temp;  // a folder of its own: checkouts may run their tests at once
  auto folder = temp / "store";
  {
    // The block destroys this store before the folder is opened again, so the values checked below
    // must have come from disk.
    engine::SettingsStore file;
    ASSERT_TRUE(file.openFolder(folder));
    UserData::Bind(&file);
    UserData::SetGold(1234);
    UserData::SetGameStage(17);
    UserData::SetToday();
  }
  engine::SettingsStore again;
  ASSERT_TRUE(again.openFolder(folder));
  UserData::Bind(&again);
  EXPECT_EQ(UserData::GetGold(), 1234);
  EXPECT_EQ(UserData::GetGameStage(), 17);
  EXPECT_FALSE(UserData::IsPassDay());
  // The reopened store is a local that dies before TearDown runs, so the fixture's store is bound
  // again first.
  UserData::Bind(&store);
}

// The lessons given: a damaged or absent value means "none yet" only for a
// save that has won no stage; once settled it is written, so a new player
// who wins the first stage still gets the runner's lesson.
TEST_F(UserDataTest, TheLessonsGivenSettleFromProgressAndSurviveAReopen) {
  struct Case {
    const char* what;
    int32_t stage;
    // Damages the entry in its own way for each case, after the stage has been set and before the
    // lessons are read.
    std::function<void(engine::SettingsStore&)> stored;
    int32_t given;
  };
  // The lessons are bits in one number, so this value means that both were given. Progress beyond
  // stage 1 turns an absent or unusable entry into it, while a stored 1 is in range and stays 1
  // even at stage 2.
  constexpr int32_t kAll = UserData::kTutorialDuel | UserData::kTutorialRunner;
  const Case cases[] = {
      {"fresh", 1, [](engine::SettingsStore&) {}, 0},
      {"absent, with progress", 5, [](engine::SettingsStore&) {}, kAll},
      {"a string", 1, [](engine::SettingsStore& s) { s.setString("Tutorial", "x"); }, 0},
      {"a string, with progress", 3, [](engine::SettingsStore& s) { s.setString("Tutorial", "x"); }, kAll},
      {"out of range", 1, [](engine::SettingsStore& s) { s.setInt("Tutorial", 9); }, 0},
      {"negative, with progress", 2, [](engine::SettingsStore& s) { s.setInt("Tutorial", -1); }, kAll},
      {"the duel's given, with progress", 2, [](engine::SettingsStore& s) { s.setInt("Tutorial", 1); }, 1},
  };
  for (const Case& c : cases) {
    engine::SettingsStore fresh;
    UserData::Bind(&fresh);
    UserData::SetGameStage(c.stage);
    c.stored(fresh);
    EXPECT_EQ(UserData::GetTutorial(), c.given) << c.what;
    // -99 is no possible result, so an entry that was never written cannot pass for a settled 0.
    EXPECT_EQ(fresh.getInt("Tutorial", -99), c.given) << c.what << ": written back settled";
  }

  // Settled at stage 1, a win does not make the runner's lesson look given.
  engine::test::TempFolder temp;
  auto folder = temp / "store";
  {
    engine::SettingsStore file;
    ASSERT_TRUE(file.openFolder(folder));
    UserData::Bind(&file);
    // Lessons are read and marked while the stage is still 1. Were the entry still absent at stage
    // 2, it would be taken for progress with both lessons given, and the runner's lesson would be
    // skipped.
    EXPECT_FALSE(UserData::IsTutorialShown(UserData::kTutorialDuel));
    UserData::OnTutorialShown(UserData::kTutorialDuel);
    UserData::SetGameStage(2);
  }
  engine::SettingsStore again;
  ASSERT_TRUE(again.openFolder(folder));
  UserData::Bind(&again);
  EXPECT_TRUE(UserData::IsTutorialShown(UserData::kTutorialDuel));
  EXPECT_FALSE(UserData::IsTutorialShown(UserData::kTutorialRunner));
  UserData::OnTutorialShown(UserData::kTutorialRunner);
  EXPECT_EQ(UserData::GetTutorial(), kAll);
  UserData::Bind(&store);
}

// Nothing is bound to the device services before the app starts: the default
// one must follow the progress store bound now, not the first one it saw.
TEST(GameDeviceTest, TheDefaultDeviceKeepsItsIdInTheStoreBoundNow) {
  {
    auto first = std::make_unique<engine::SettingsStore>();
    UserData::Bind(first.get());
    EXPECT_FALSE(GameDevice::Get().deviceId().empty());
    // Unbound before the first store is destroyed, so the device cannot reach it through UserData
    // and has to use the second one below.
    UserData::Bind(nullptr);
  }
  engine::SettingsStore second;
  UserData::Bind(&second);
  // The second call must return the same id, which means the first one stored it and did not make
  // a new id for each question.
  std::string id = GameDevice::Get().deviceId();
  EXPECT_FALSE(id.empty());
  EXPECT_EQ(GameDevice::Get().deviceId(), id) << "kept in the store bound now";
  UserData::Bind(nullptr);
}

}  // namespace
