// SDK settings from a JSON file and key=value overrides.
#include <gtest/gtest.h>

#include "engine/ads/ads_settings.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Builds AdsSettings from defaults, a JSON file and key=value overrides, and checks which source
// wins. load reads the file first and then applies the overrides, so a later source replaces only
// the keys it names. A bad value is logged and leaves its field as it was, whether it comes
// through applyOverride or applyJson. LogCapture has to exist before the call whose messages a
// test looks for.
TEST(AdsSettings, FileThenOverrides) {
  AdsSettings s = AdsSettings::load(AA_ADS_FIXTURES "/ads_sdk.json", {"fillRate=0.25", "rewarded.show=ok,fail"});
  EXPECT_FLOAT_EQ(s.fillRate, 0.25f) << "an override wins over the file";
  EXPECT_FLOAT_EQ(s.loadLatency, 1.5f);
  EXPECT_EQ(s.seed, 42u);
  EXPECT_TRUE(s.autoClose);
  EXPECT_FLOAT_EQ(s.rewardedCountdown, 4);
  EXPECT_EQ(s.rewardType, "gold");
  // The override names only rewarded.show and splits at the comma; the other rewarded lists still
  // come from the file.
  const auto& r = s.scriptsFor(AdFormat::Rewarded);
  EXPECT_EQ(r.load, (std::vector<std::string>{"fail", "fail", "ok"}));
  EXPECT_EQ(r.show, (std::vector<std::string>{"ok", "fail"}));
  EXPECT_EQ(r.duplicates, (std::vector<std::string>{"none", "reward"}));
  EXPECT_EQ(r.late, (std::vector<std::string>{"reward"}));
  EXPECT_EQ(s.scriptsFor(AdFormat::Interstitial).show, (std::vector<std::string>{"fail"}));
}

TEST(AdsSettings, MissingFileGivesDefaults) {
  LogCapture logs;
  // A missing file is a normal case: the defaults apply and no warning is logged.
  AdsSettings s = AdsSettings::load("/nonexistent/ads_sdk.json");
  EXPECT_FLOAT_EQ(s.fillRate, 1);
  EXPECT_FALSE(s.autoClose);
  EXPECT_EQ(logs.count(LogLevel::Warning), 0u);
}

TEST(AdsSettings, BadValuesAreLoggedAndKeepTheDefault) {
  struct Case {
    const char* override;
    const char* logged;
  } cases[] = {
      {"fillRate=1.5", "is not a number from 0 to 1"},
      {"fillRate=abc", "is not a number from 0 to 1"},
      {"loadLatency=-1", "0 or more"},
      {"rewardedCountdown=0", "above 0"},
      {"autoClose=maybe", "true or false"},
      {"seed=-3", "whole number"},
      {"rewarded.load=ok,boom", "a list of ok and fail"},
      {"rewarded.duplicates=twice", "none, reward, closed and both"},
      {"popup.load=ok", "unknown key"},
      {"noequals", "not key=value"},
  };
  for (const auto& c : cases) {
    LogCapture logs;
    AdsSettings s;
    EXPECT_FALSE(s.applyOverride(c.override)) << c.override;
    EXPECT_TRUE(logs.contains(c.logged)) << c.override;
    // A refused override must leave the settings as if it had never been given, hence the
    // comparison with untouched ones.
    AdsSettings defaults;
    EXPECT_EQ(s.fillRate, defaults.fillRate);
    EXPECT_EQ(s.loadLatency, defaults.loadLatency);
    EXPECT_EQ(s.rewardedCountdown, defaults.rewardedCountdown);
    EXPECT_EQ(s.autoClose, defaults.autoClose);
    // "ok,boom" is refused as a whole; its valid first entry is not kept.
    EXPECT_TRUE(s.scriptsFor(AdFormat::Rewarded).load.empty());
  }
}

TEST(AdsSettings, JsonThatIsNotAnObjectKeepsDefaults) {
  LogCapture logs;
  AdsSettings s;
  // The text is cut off and would be an array anyway; both end in the same message, which carries
  // the name passed as second argument.
  EXPECT_FALSE(s.applyJson("[1, 2", "broken.json"));
  EXPECT_TRUE(logs.contains("broken.json is not a JSON object"));
  // True only says that the text was an object: the bad loadLatency is logged under the file's
  // name while fillRate is still taken.
  EXPECT_TRUE(s.applyJson(R"({"fillRate": 0.5, "loadLatency": "x"})", "partly.json"));
  EXPECT_FLOAT_EQ(s.fillRate, 0.5f) << "good members apply beside bad ones";
  EXPECT_TRUE(logs.contains("partly.json"));
}

}  // namespace
}  // namespace engine
