// The account settings: development values until configuration replaces
// them, and refused values that leave the current ones in place.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ads/ads_account.h"
#include "ads/game_advert.h"
#include "ads/statistic_data.h"
#include "ads/ui_ads.h"
#include "engine/core/log.h"

namespace {

// Returns the whole file as text. A file that cannot be opened gives an empty string and no error,
// so a wrong name shows up only in what the caller does with the text.
std::string ReadFixture(const char* name) {
  std::ifstream in(std::string(AA_SOURCE_DIR) + "/tests/fixtures/ads_game/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The settings are static members shared by all tests of the process. The reset sits in TearDown
// because gtest runs it even after an ASSERT has left the test body early.
struct AccountTest : ::testing::Test {
  void TearDown() override { AdsAccount::Reset(); }
};

TEST_F(AccountTest, ConfigurationReplacesTheDevelopmentValues) {
  EXPECT_EQ(HxAds::UIAds::baseAddress, "http://127.0.0.1:8642");
  EXPECT_EQ(HxAds::UIAds::publisherId.size(), 7u);
  ASSERT_TRUE(AdsAccount::ApplyJson(ReadFixture("account.json"), "account.json"));
  EXPECT_EQ(GameAdvert::advert_And_1, "ca-app-pub-1111111111111111/1000000001");
  EXPECT_EQ(GameAdvert::advert_And_3, "ca-app-pub-1111111111111111/1000000003");
  EXPECT_EQ(StatisticData::appKey, "ReleaseKey000000000042");
  EXPECT_EQ(StatisticData::appID_Android, "com.answerarena.game");
  EXPECT_EQ(HxAds::UIAds::baseAddress, "https://ads.example.com");
  EXPECT_EQ(HxAds::UIAds::publisherId, "7654321");
  AdsAccount::Reset();
  EXPECT_EQ(GameAdvert::advert_And_1, GameAdvert::kDevBannerUnit);
  EXPECT_EQ(HxAds::UIAds::publisherId, HxAds::UIAds::kDevPublisherId);
}

TEST_F(AccountTest, RefusedValuesKeepTheCurrentOnesAndNameTheMember) {
  struct Case {
    const char* json;
    const char* member;
  };
  // One bad member per case, so the log line can be tied to it. The second publisherId has seven
  // digits like an accepted one, but is a JSON number and not a string.
  const Case cases[] = {
      {R"({"publisherId": "12345"})", "publisherId"},
      {R"({"publisherId": 1234567})", "publisherId"},
      {R"({"houseAdBaseAddress": "ftp://ads.example.com"})", "houseAdBaseAddress"},
      {R"({"houseAdBaseAddress": "https://ads.example.com/?x=1"})", "houseAdBaseAddress"},
      {R"({"appKey": "short"})", "appKey"},
      {R"({"advert_And_2": ""})", "advert_And_2"},
  };
  for (const Case& c : cases) {
    // A new capture per case, so that a message from an earlier case cannot satisfy this one's
    // check.
    engine::LogCapture log;
    EXPECT_FALSE(AdsAccount::ApplyJson(c.json, "test.json")) << c.json;
    EXPECT_TRUE(log.contains(std::string("test.json: member \"") + c.member + "\" refused")) << c.json;
  }
  // Nothing has been accepted so far in this test, so the current values that must survive are the
  // development ones.
  EXPECT_EQ(HxAds::UIAds::publisherId, HxAds::UIAds::kDevPublisherId);
  EXPECT_EQ(HxAds::UIAds::baseAddress, HxAds::UIAds::kDevBaseAddress);
  EXPECT_EQ(GameAdvert::advert_And_2, GameAdvert::kDevInterstitialUnit);

  engine::LogCapture log;
  // Valid JSON, but an array and not an object, so it has no members to read.
  EXPECT_FALSE(AdsAccount::ApplyJson("[1, 2]", "test.json"));
  EXPECT_FALSE(AdsAccount::ApplyJson(R"({"appKey": "ReleaseKey00000000004!"})", "test.json"));
  EXPECT_FALSE(log.contains("ReleaseKey00000000004!"));  // a key is only ever shown masked
}

TEST_F(AccountTest, AtStartTheFileGivenOrTheDataFoldersIsReadAndABadOneIsAClearError) {
  namespace fs = std::filesystem;
  const fs::path fixture = fs::path(AA_SOURCE_DIR) / "tests/fixtures/ads_game/account.json";
  // The process id keeps test processes running at the same time out of each other's folder;
  // remove_all then clears what an earlier run with the same id may have left.
  const fs::path folder = fs::path(::testing::TempDir()) / ("account_at_start_" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "empty");
  fs::copy_file(fixture, folder / "account.json");
  // The first text lacks its closing brace. The second is the same text completed: its key is
  // acceptable and comes before the bad publisherId, so applying members one by one would leave
  // the key changed.
  std::ofstream(folder / "broken.json") << R"({"appKey": "ReleaseKey000000000042", "publisherId": "12")";
  std::ofstream(folder / "refused.json") << R"({"appKey": "ReleaseKey000000000042", "publisherId": "12"})";

  struct Case {
    const char* name;
    fs::path file, dataFolder;
    bool ok;
    const char* publisherId;  // after the call
  };
  // An empty path means that no file was given. For the missing file the data folder does hold a
  // good account.json, so falling back to it would give 7654321 and fail the case: a file that was
  // asked for must not be replaced silently.
  const Case cases[] = {
      {"the file given", fixture, folder / "empty", true, "7654321"},
      {"the data folder's", {}, folder, true, "7654321"},
      {"neither: development values", {}, folder / "empty", true, HxAds::UIAds::kDevPublisherId},
      {"a file given that is not there", folder / "missing.json", folder, false, HxAds::UIAds::kDevPublisherId},
      {"not JSON", folder / "broken.json", folder, false, HxAds::UIAds::kDevPublisherId},
      {"a member refused", folder / "refused.json", folder, false, HxAds::UIAds::kDevPublisherId},
  };
  AdsAccount::Reset();
  const std::string devKey = StatisticData::appKey;
  for (const Case& c : cases) {
    // The first two cases leave the fixture's values in the static members, which would hide
    // whether a later case kept the development ones.
    AdsAccount::Reset();
    engine::LogCapture log;
    std::string error;
    EXPECT_EQ(AdsAccount::LoadAtStart(c.file, c.dataFolder, &error), c.ok) << c.name;
    EXPECT_EQ(error.empty(), c.ok) << c.name << ": " << error;
    if (!c.ok) {
      EXPECT_NE(error.find(c.file.filename().string()), std::string::npos) << c.name << ": " << error;
      EXPECT_EQ(StatisticData::appKey, devKey) << c.name << ": nothing half-applied";
    }
    EXPECT_EQ(HxAds::UIAds::publisherId, c.publisherId) << c.name;
    EXPECT_FALSE(log.contains("ReleaseKey000000000042")) << c.name << ": a key is only ever logged masked";
    EXPECT_EQ(error.find("ReleaseKey000000000042"), std::string::npos) << c.name;
  }
  fs::remove_all(folder);
}

}  // namespace
