// The analytics and attribution sinks: JSON lines on disk and in memory, the
// advertising identifier never written, the developer key only masked.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/analytics/advertising_id.h"
#include "engine/analytics/analytics_sdk.h"
#include "engine/analytics/analytics_settings.h"
#include "engine/analytics/analytics_system.h"
#include "engine/analytics/attribution_sdk.h"
#include "engine/analytics/event_log.h"
#include "engine/analytics/never_log.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"

namespace engine {
namespace {

// True when `text` has `shape`'s length and characters, each 'd' in it standing for a digit.
bool MatchesShape(const std::string& text, std::string_view shape) {
  // Comparing lengths first also keeps text[i] in range throughout the loop.
  if (text.size() != shape.size()) return false;
  for (size_t i = 0; i < shape.size(); ++i) {
    bool digit = text[i] >= '0' && text[i] <= '9';
    // At a 'd' any digit will do; elsewhere the characters must be equal. For the shape "d-d",
    // "7-4" passes and "7-x" fails at its last character.
    if (shape[i] == 'd' ? !digit : text[i] != shape[i]) return false;
  }
  return true;
}

namespace fs = std::filesystem;

class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This state belongs to the whole process and not to a test object. Clearing it before and
    // after keeps one test's entries from altering the text another test logs.
    never_log::clear();
    // The process id and test name make the folder unique, so tests running in parallel don't
    // delete each other's files.
    folder = fs::temp_directory_path() /
             ("aa_analytics_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Removes leftovers but doesn't create the folder. Tests that need it beforehand make it
    // themselves; elsewhere opening the event log creates it.
    fs::remove_all(folder);
  }
  void TearDown() override {
    never_log::clear();
    fs::remove_all(folder);
  }
  // A file that can't be opened gives an empty string. A check that some text is absent therefore
  // needs another that finds something in the file.
  std::string fileText(const fs::path& file) const {
    std::ifstream in(file);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::vector<nlohmann::json> fileLines(const fs::path& file) const {
    std::vector<nlohmann::json> lines;
    std::istringstream in(fileText(file));
    // parse() throws on a line that isn't complete JSON, so a torn or malformed line fails the
    // test.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }
  fs::path folder;
};

TEST_F(AnalyticsTest, EventsAreJsonLinesOnDiskAndKeptInMemory) {
  EventLog log = EventLog::inDataFolder(folder);
  ASSERT_TRUE(log.writing());
  AnalyticsSdk analytics(log);
  AttributionSdk attribution(log);
  analytics.logEvent("GameLevel", "Start", "level_3");
  // The explicit int64_t sends the value as a number, which the file has to keep as one instead of
  // turning it into text.
  analytics.logEvent("FirstEvent", "Tutorial", int64_t{1});
  attribution.sendEvent("GameLevel", {{"Start", "level_3"}});

  // The log is still open here, so every event must reach the disk as it is logged and not when
  // the log closes.
  auto lines = fileLines(folder / EventLog::kFileName);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["sink"], "analytics");
  EXPECT_EQ(lines[0]["event"], "GameLevel");
  EXPECT_EQ(lines[0]["param"], "Start");
  EXPECT_EQ(lines[0]["value"], "level_3");
  EXPECT_TRUE(MatchesShape(lines[0]["time"].get<std::string>(), "dddd-dd-ddTdd:dd:dd.dddZ")) << lines[0]["time"];
  EXPECT_TRUE(lines[1]["value"].is_number_integer()) << "an integer stays an integer";
  EXPECT_EQ(lines[1]["value"], 1);
  EXPECT_EQ(lines[2]["sink"], "attribution");

  ASSERT_EQ(log.records().size(), 3u);
  EXPECT_EQ(log.records()[2].sink, "attribution");
  EXPECT_EQ(log.records()[2].value, "level_3");

  // A second run appends.
  EventLog again = EventLog::inDataFolder(folder);
  AnalyticsSdk(again).logEvent("GameLevel", "Win", "level_3");
  EXPECT_EQ(fileLines(folder / EventLog::kFileName).size(), 4u);
}

TEST_F(AnalyticsTest, AdvertisingIdIsPersistedAndNeverWritten) {
  ASSERT_TRUE(fs::create_directories(folder));
  // Declared outside the blocks, each of which destroys its store and plugin. The second plugin
  // can match this value only by reading back what the first one saved.
  std::string id;
  {
    SettingsStore store;
    ASSERT_TRUE(store.openFolder(folder));
    AdvertisingIdPlugin plugin(store);
    EXPECT_EQ(plugin.gaid(), "") << "unknown until requested, as on a phone";
    plugin.requestGaid();
    id = plugin.gaid();
    // 36 characters is the length of a UUID in text form: 32 hex digits and four hyphens.
    ASSERT_EQ(id.size(), 36u);
  }
  {
    SettingsStore store;
    ASSERT_TRUE(store.openFolder(folder));
    AdvertisingIdPlugin plugin(store);
    plugin.requestGaid();
    EXPECT_EQ(plugin.gaid(), id) << "the same identifier on the next run";
  }

  EventLog log = EventLog::inDataFolder(folder);
  AnalyticsSdk analytics(log);
  AttributionSdk attribution(log);
  LogCapture logs;
  // Nothing here registers the identifier: the plugin's request above did that, and it stays in
  // force after the plugin is gone. The four events carry it as a whole value, inside a longer
  // text, as event and parameter name, and through the other sink.
  analytics.logEvent("Show_Advert", "Advert", id);
  analytics.logEvent("Request", "query", "ifa=" + id + "&bundle=x");
  analytics.logEvent(id, id, "1");
  attribution.sendEvent("Show_Advert", {{"ifa", id}});

  std::string text = fileText(folder / EventLog::kFileName);
  EXPECT_EQ(text.find(id), std::string::npos) << text;
  EXPECT_NE(text.find("ifa=[removed]&bundle=x"), std::string::npos) << "only the identifier goes";
  // The copies in memory must be as free of the identifier as the file.
  for (const auto& r : log.records()) {
    EXPECT_EQ(r.event.find(id), std::string::npos);
    EXPECT_EQ(r.parameter.find(id), std::string::npos);
    EXPECT_EQ(r.value.find(id), std::string::npos);
  }
  EXPECT_TRUE(logs.contains("carried a protected identifier"));
  // The warning about the removal must not quote what was removed.
  for (const auto& line : logs.lines()) EXPECT_EQ(line.text.find(id), std::string::npos) << line.text;
}

TEST_F(AnalyticsTest, DeveloperKeyIsOnlyEverMasked) {
  AnalyticsSettings settings;
  ASSERT_TRUE(AnalyticsSettings::isValidKey(settings.appKey));
  EventLog log = EventLog::inDataFolder(folder);
  AttributionSdk attribution(log);
  LogCapture logs;
  attribution.init(settings.appKey, settings.appIdAndroid);
  attribution.start();
  // Sends the key as an ordinary event value, a route that doesn't pass through init().
  attribution.sendEvent("Leak", {{"key", settings.appKey}});
  EXPECT_TRUE(attribution.started());

  std::string masked = maskSecret(settings.appKey);
  EXPECT_EQ(masked, "De******************01");
  std::string text = fileText(folder / EventLog::kFileName);
  EXPECT_EQ(text.find(settings.appKey), std::string::npos) << text;
  EXPECT_NE(text.find(masked), std::string::npos);
  // The app id is not secret and stays readable, which shows that only the key is masked.
  EXPECT_NE(text.find(settings.appIdAndroid), std::string::npos);
  for (const auto& line : logs.lines()) EXPECT_EQ(line.text.find(settings.appKey), std::string::npos) << line.text;
  // The long key keeps two characters at each end. A text as short as this is starred completely,
  // since four visible characters would give nearly all of it away.
  EXPECT_EQ(maskSecret("short"), "*****");
}

TEST_F(AnalyticsTest, SettingsRefuseABadKeyWithoutEchoingIt) {
  AnalyticsSettings s;
  LogCapture logs;
  // Returns true although the key is refused: each field is judged by itself, so the app id is
  // taken and the key keeps its default. Only text that isn't JSON, as at the end, returns false.
  EXPECT_TRUE(s.applyJson(R"({"appKey": "tooShortSecret", "appID_Android": "com.example.quiz"})", "analytics.json"));
  EXPECT_EQ(s.appKey, AnalyticsSettings{}.appKey);
  EXPECT_EQ(s.appIdAndroid, "com.example.quiz");
  EXPECT_TRUE(logs.contains("22-character token"));
  EXPECT_FALSE(logs.contains("tooShortSecret"));
  EXPECT_FALSE(s.applyJson("nope", "analytics.json"));
}

TEST_F(AnalyticsTest, TheFileIsCappedByRotatingToOneOldFile) {
  const fs::path file = folder / EventLog::kFileName, old = folder / (std::string(EventLog::kFileName) + ".1");
  for (int run = 0; run < 2; ++run) {  // a second run goes on counting the file it finds
    EventLog log = EventLog::inDataFolder(folder);
    log.setFileLimit(2000);
    // The two passes number their events 0 to 99 and 100 to 199, so a value tells exactly which
    // event a line holds.
    for (int i = 0; i < 100; ++i) AnalyticsSdk(log).logEvent("GameLevel", "Start", "level_" + std::to_string(run * 100 + i));
  }
  ASSERT_TRUE(fs::exists(old));
  EXPECT_LE(fs::file_size(file), 2000u);
  EXPECT_LE(fs::file_size(old), 2000u);
  EXPECT_FALSE(fs::exists(folder / (std::string(EventLog::kFileName) + ".2")));
  auto lines = fileLines(file);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["value"], "level_199") << "the newest events are kept";
  // Shows that nothing is lost where the files meet. If the current file held 12 lines, they would
  // be 188 to 199, and the old file would have to end with 187.
  EXPECT_EQ(fileLines(old).back()["value"].get<std::string>(),
            "level_" + std::to_string(199 - static_cast<int>(lines.size())));
}

TEST_F(AnalyticsTest, UnwritableFileKeepsEventsInMemory) {
  ASSERT_TRUE(fs::create_directories(folder / EventLog::kFileName));  // a folder where the file should be
  LogCapture logs;
  EventLog log = EventLog::inDataFolder(folder);
  EXPECT_FALSE(log.writing());
  // Logging goes on without a file: the call succeeds and the record can be read from memory.
  AnalyticsSdk(log).logEvent("GameLevel", "Fail", "level_2");
  EXPECT_EQ(log.records().size(), 1u);
  EXPECT_TRUE(logs.contains("kept in memory only"));
}

TEST_F(AnalyticsTest, SystemGivesTheGameItsSdksThroughTheScene) {
  // Declared before the scene, so it is destroyed after it; the analytics system is given only a
  // pointer to the store.
  SettingsStore store;
  Scene scene;
  scene.addSystem<AnalyticsSystem>(AnalyticsSystem::Options{folder, {}, &store});
  AnalyticsSystem* system = AnalyticsSystem::of(scene);
  ASSERT_NE(system, nullptr);
  ASSERT_NE(system->advertisingId(), nullptr);
  system->advertisingId()->requestGaid();
  std::string id = system->advertisingId()->gaid();
  system->analytics().logEvent("GameLevel", "Win", "level_5");
  system->attribution().sendEvent("GameLevel", {{"Win", "level_5"}});
  system->analytics().logEvent("Leak", "ifa", id);
  // The event that carried the identifier is still written, with that part taken out, so all three
  // lines are there.
  EXPECT_EQ(fileLines(folder / EventLog::kFileName).size(), 3u);
  EXPECT_EQ(fileText(folder / EventLog::kFileName).find(id), std::string::npos);

  Scene memoryOnly;
  // Without a folder there is no file, and without a store there is no advertising id plugin, so
  // callers must check advertisingId() for null.
  auto* quiet = memoryOnly.addSystem<AnalyticsSystem>(AnalyticsSystem::Options{});
  EXPECT_FALSE(quiet->eventLog().writing());
  EXPECT_EQ(quiet->advertisingId(), nullptr);
}

}  // namespace
}  // namespace engine
