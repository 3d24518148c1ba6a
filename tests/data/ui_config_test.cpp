// The configuration service: the boot on the shipped content, the first-start
// and migration rules, the starting items, the question draw, the weighted
// pick, the formulas and the language table.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "data/game_random.h"
#include "data/static_data.h"
#include "data/text_node.h"
#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/store/settings_store.h"
#include "engine/ui/text.h"
#include "match/stage_cache.h"
#include "tests/engine/store/temp_folder.h"

namespace {

// Boots UI_Config on the shipped assets and checks what it leaves in its static tables, in the
// UserData store and in the scene. The fixture points Resources at the assets and binds a store
// held in memory, then boot() adds the component to a node. A test that needs an old or damaged
// save must write it before boot(), because the boot reads and corrects those values. The broken
// content test uses a folder, store and scene of its own for each case and puts the shared ones
// back afterwards.
class UI_ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Resources::setSharedRoot(std::filesystem::path(AA_SOURCE_DIR) / "assets");
    engine::registerAudioComponents();
    UserData::Bind(&store);
  }
  void TearDown() override { UserData::Bind(nullptr); }

  // The boot has run by the time addComponent returns, so callers check IsLoadedDone at once
  // without stepping the scene. The scene owns the component and the reference lasts no longer
  // than it.
  UI_Config& boot() {
    UI_Config* config = scene.createNode("Config")->addComponent<UI_Config>();
    return *config;
  }

  // Members are destroyed in reverse order, so the scene and its components go before the store
  // they may have used.
  engine::SettingsStore store;
  engine::Scene scene{7};
};

TEST_F(UI_ConfigTest, BootsTheShippedContentAndAppliesTheFirstStartRules) {
  UI_Config& config = boot();
  ASSERT_TRUE(config.IsLoadedDone()) << UI_Config::BootError();
  EXPECT_EQ(UI_Config::instance, &config);
  EXPECT_EQ(UI_Config::levelConfigDic.size(), 4u);
  EXPECT_GE(UI_Config::trapConfig.traps.size(), 600u);
  EXPECT_EQ(UserData::GetFirstLoginGame(), 1);
  EXPECT_EQ(UserData::GetIsNewPlayer(), 1);
  EXPECT_EQ(UserData::GetLang(), static_cast<int32_t>(UI_Config::Lang::English));
  // The key itself is checked because GetGameStage would return 1 for an absent stage too and
  // could not tell "left alone" from "written as 1".
  EXPECT_FALSE(store.hasKey("GameStage"));  // a first start leaves the stage alone
  EXPECT_TRUE(UserData::IsHasBall(StaticData::startBallID));
  EXPECT_FALSE(config.GetTxt("txt_unit_day").empty());
  EXPECT_NE(config.stageCache, nullptr);
}

TEST_F(UI_ConfigTest, AnOldSaveGetsItsStageFromTheRecentLevel) {
  // A save that has logged in before but carries no IsNewPlayer mark counts as an old one. Its
  // progress in list 1, level 9, then becomes the stage, and the boot sets the mark.
  UserData::SetFirstLoginGame(1);
  UserData::SetRecentLevel(1, 9);
  UserData::SetBallNum(StaticData::startBallID, 0);  // owned again after every boot
  boot();
  EXPECT_EQ(UserData::GetGameStage(), 9);
  EXPECT_EQ(UserData::GetIsNewPlayer(), 1);
  EXPECT_TRUE(UserData::IsHasBall(StaticData::startBallID));
}

TEST_F(UI_ConfigTest, AStoredLanguageOutsideTheTableFallsBackToEnglish) {
  UserData::SetFirstLoginGame(1);
  // With both marks set neither the first-start rules nor the move of an old save apply, so what
  // happens to the language comes from the fallback alone.
  UserData::SetIsNewPlayer(1);
  UserData::SetLang(42);
  engine::LogCapture log;
  UI_Config& config = boot();
  EXPECT_TRUE(log.contains("using English"));
  EXPECT_EQ(std::string(UI_Config::LanguageName(42)), "English");
  EXPECT_FALSE(config.GetTxt("txt_unit_day").empty());
}

TEST_F(UI_ConfigTest, AStoredBallOrHatTheTablesLackFallsBackToTheStartItemAndIsRewritten) {
  UserData::SetFirstLoginGame(1);
  UserData::SetIsNewPlayer(1);
  UserData::SetRecentBall(999);
  UserData::SetRecentHat(-4);
  engine::LogCapture log;
  ASSERT_TRUE(boot().IsLoadedDone()) << UI_Config::BootError();
  EXPECT_EQ(UserData::GetRecentBall(), StaticData::startBallID);
  // Read past the getter, straight from the store, to show that the boot rewrote the value and the
  // getter is not just correcting it on the way out.
  EXPECT_EQ(store.getInt("RecentBall", 0), StaticData::startBallID);
  EXPECT_TRUE(UserData::IsHasBall(StaticData::startBallID));
  EXPECT_EQ(UserData::GetRecentHat(), StaticData::startHatID);
  EXPECT_TRUE(log.contains("stored ball 999 is not in Config/BallConfig"));
  EXPECT_TRUE(log.contains("stored hat -4 is not in Config/HatConfig"));
}

TEST_F(UI_ConfigTest, ALanguageSwitchKeepsKeysTheNewFileLacks) {
  UI_Config& config = boot();
  // The key is in no language file, so it can only survive if SetLang loads over the existing
  // table without clearing it first.
  config.langtxt["only_here"] = "kept";
  config.SetLang(UI_Config::Lang::Spain);
  EXPECT_EQ(UserData::GetLang(), 3);
  EXPECT_EQ(config.GetTxt("only_here"), "kept");
  EXPECT_EQ(config.GetTxt("no such key"), "");
}

TEST_F(UI_ConfigTest, TheDrawNeverRepeatsAndStopsWhenTheCandidatesRunOut) {
  boot();
  std::vector<TrapData> drawn;
  // Type 1 holds 70 questions, so this draw takes them all. If the repeated type doubled the
  // candidates, 70 picks out of 140 would almost surely bring some id twice, and the set would end
  // up smaller than the vector.
  UI_Config::GetTrapDataList({"1", "1"}, 70, drawn);  // a type named twice is not doubled
  std::set<int32_t> ids;
  for (const TrapData& t : drawn) {
    EXPECT_EQ(t.type, 1);
    ids.insert(t.id);
  }
  EXPECT_EQ(ids.size(), drawn.size());
  // Counted from the bank loaded at boot, so the expected size follows the content. The test does
  // need fewer than 1000 questions of type 1, otherwise the draw would not run short and log it.
  size_t ofTypeOne = 0;
  for (const TrapData& t : UI_Config::trapConfig.traps) ofTypeOne += t.type == 1;
  engine::LogCapture log;
  UI_Config::GetTrapDataList({"1"}, 1000, drawn);
  EXPECT_EQ(drawn.size(), ofTypeOne);
  EXPECT_TRUE(log.contains("only"));
  // Asking for none must still clear the vector, which holds the previous draw at this point.
  UI_Config::GetTrapDataList({"1"}, 0, drawn);
  EXPECT_TRUE(drawn.empty());
}

TEST_F(UI_ConfigTest, FormulasAndTheWeightedPick) {
  boot();
  EXPECT_EQ(UI_Config::GetLevelMode(1), 4);
  EXPECT_EQ(UI_Config::GetLevelMode(500), 4);
  EXPECT_EQ(UI_Config::GetLottoPrice(0), 1000);
  // The price grows by 1000 for each draw already made of that kind: after 3 draws it is 1000 * (3
  // + 1) = 4000, while kind 1 still costs 1000.
  UserData::SetLottoNum(0, 3);
  EXPECT_EQ(UI_Config::GetLottoPrice(0), 4000);
  EXPECT_EQ(UI_Config::GetLottoPrice(1), 1000);
  // The smallest count that overflows: (2147483 + 1) * 1000 = 2147484000, which is 353 above the
  // largest int32_t.
  UserData::SetLottoNum(1, 2147483);
  EXPECT_EQ(UI_Config::GetLottoPrice(1), 2147483647);  // saturates
  // The score is random, so the range is sampled 200 times; both ends, 81 and 100, are allowed.
  for (int i = 0; i < 200; ++i) {
    int32_t score = UI_Config::GetPlayerAddScore(0);
    EXPECT_GE(score, 81);
    EXPECT_LE(score, 100);
  }
  // The second numbers act as rising upper bounds and are not added up: the pick is the first
  // entry whose bound lies above the roll. 0 is below 10 and gives 4, 10 is not below 10 but below
  // 30 and gives 7, 59 gives 9, and 60 is below none, so the result is -1. An empty list gives -1
  // as well.
  std::vector<std::pair<int32_t, int32_t>> dic = {{4, 10}, {7, 30}, {9, 60}};
  EXPECT_EQ(UI_Config::GetDicKey(0, dic), 4);
  EXPECT_EQ(UI_Config::GetDicKey(10, dic), 7);
  EXPECT_EQ(UI_Config::GetDicKey(59, dic), 9);
  EXPECT_EQ(UI_Config::GetDicKey(60, dic), -1);
  EXPECT_EQ(UI_Config::GetDicKey(0, {}), -1);
}

TEST_F(UI_ConfigTest, StagesResolveThroughListFourAndRepeatItsLastLevels) {
  UI_Config& config = boot();
  StageCache& cache = *config.stageCache;
  UserData::SetGameStage(5);
  UserData::SetRecentLevel(4, 5);
  // OnReset takes the stage and the recent level of list 4 from UserData, so both have to be
  // stored before it is called.
  cache.OnReset();
  EXPECT_EQ(cache.stageid, 5);
  EXPECT_EQ(cache.levelid, 5);
  EXPECT_EQ(cache.modeid, UI_Config::GetLevelData(4, 5)->mode);
  EXPECT_EQ(cache.awardVar, 1.0f);
  // A win moves the stage and the recent level of list 4 on together, each from 5 to 6.
  cache.OnGame_Win();
  EXPECT_EQ(UserData::GetGameStage(), 6);
  EXPECT_EQ(UserData::GetRecentLevel(4), 6);
  // 20 levels, repeat 2: 21, 22, 23, 24 play 19, 18, 19, 18.
  for (auto [recent, level] : std::vector<std::pair<int, int>>{{20, 20}, {21, 19}, {22, 18}, {23, 19}, {24, 18}})
    EXPECT_EQ(StageCache::ResolveLevel(recent, 20, 2), level) << recent;
  // One past the end steps back one from the last level, 2 - 1 = 1, just as 21 gives 20 - 1 = 19
  // above.
  EXPECT_EQ(StageCache::ResolveLevel(3, 2, 2), 1);  // a repeat as long as the list: never level 0
  cache.SetAwardVar(2);
  // After both calls awardVar is 2 and not the 1.5 passed last, while speedVar does take its new
  // 0.5.
  cache.SetAwardAndSpeedVar(1.5f, 0.5f);
  EXPECT_EQ(cache.awardVar, 2.0f);
  EXPECT_EQ(cache.curAwardID, 2);
  EXPECT_EQ(cache.speedVar, 0.5f);
}

}  // namespace

namespace {

// Adds nothing to the base; it gives these tests a suite name of their own, and each still gets a
// new store and scene.
class UI_ConfigServicesTest : public UI_ConfigTest {};

TEST_F(UI_ConfigServicesTest, AVibrationBurstOfThreeComesHalfASecondApart) {
  UI_Config& config = boot();
  engine::LogCapture log;
  config.OnPlayShake_Init(3);
  EXPECT_EQ(log.count(engine::LogLevel::Info), 1u);
  std::vector<float> at;
  // 120 frames are two seconds. The last pulse is due at about one second, so a fourth one, due at
  // 1.5, would be caught as well.
  for (int frame = 1; frame <= 120; ++frame) {
    size_t before = log.lines().size();
    scene.step(1 / 60.0f);
    // contains searches the whole capture and stays true after the first pulse; it is the growth
    // in lines during this step that dates a pulse.
    if (log.lines().size() > before && log.contains("vibrate")) at.push_back(frame / 60.0f);
  }
  ASSERT_EQ(at.size(), 2u);  // the first came at once
  EXPECT_NEAR(at[0], 0.5f, 0.05f);
  EXPECT_NEAR(at[1] - at[0], 0.5f, 0.05f);
  UserData::CloseShake();
  engine::LogCapture quiet;
  config.OnPlayShake_Init(3);
  EXPECT_FALSE(quiet.contains("vibrate"));
}

TEST_F(UI_ConfigServicesTest, SoundsPlayOnlyWhenSwitchedOnAndOneShotsGoAway) {
  UI_Config& config = boot();
  engine::Node* speaker = scene.createNode("Speaker");
  engine::AudioSource* shot = config.PlaySound("Audio/button", *speaker, 0.8f);
  ASSERT_NE(shot, nullptr);
  // The raw pointer would dangle once the source is destroyed, whereas the handle then tests
  // false, so only the handle may be used after the stepping.
  engine::Handle<engine::AudioSource> handle(shot);
  engine::AudioSource* loop = config.PlaySound_1("Audio/music", *speaker, 0.5f);
  ASSERT_NE(loop, nullptr);
  for (int i = 0; i < 120; ++i) scene.step(1 / 60.0f);
  EXPECT_FALSE(handle) << "a one-shot's source is destroyed once its clip has played";
  // Both sources were added to the same node, so with the one-shot gone the one still found here
  // is the loop.
  EXPECT_NE(speaker->getComponent<engine::AudioSource>(), nullptr) << "the loop is kept";
  UserData::CloseSound();
  EXPECT_EQ(config.PlaySound("Audio/button", *speaker, 1), nullptr);
  UserData::OpenSound();
  // The sound switch is on again here, so the null result comes from isPauseSound alone.
  config.isPauseSound = true;
  EXPECT_EQ(config.PlayMusic("Audio/music", *speaker, true, 1), nullptr);
}

TEST_F(UI_ConfigServicesTest, AdvertsStopGameTimeAndSoundAndTheSwitchDecidesTheReturn) {
  UI_Config& config = boot();
  config.IsPauseSound_True();
  EXPECT_EQ(scene.time().timeScale, 0.0f);
  EXPECT_EQ(engine::Audio::get().masterVolume(), 0.0f);
  UserData::CloseSound();
  // Game time comes back whatever the switch says; only the volume depends on it.
  config.IsPauseSound_False();
  EXPECT_EQ(scene.time().timeScale, 1.0f);
  EXPECT_EQ(engine::Audio::get().masterVolume(), 0.0f) << "sound switched off stays silent";
  UserData::OpenSound();
  config.IsPauseSound_False();
  EXPECT_EQ(engine::Audio::get().masterVolume(), 1.0f);
}

}  // namespace

namespace {

TEST_F(UI_ConfigServicesTest, LabelsTakeTheirTextFromTheLanguageTable) {
  // Labels under the configuration object exist before it boots, as in the scene.
  engine::Node* root = scene.createNode("Config");
  // The node's name is the key its label looks up in the language table, so renaming the node
  // changes its text.
  engine::Node* start = scene.createNode("txt_main_start", root);
  engine::Text* startText = start->addComponent<engine::Text>();
  start->addComponent<TextNode>();
  engine::Node* hidden = scene.createNode("txt_loading_info_1", root);
  // Hidden before the component is added, so that TextNode_2 gets its first opening at the
  // setActive(true) below, after the switch to Spanish.
  hidden->setActive(false);
  engine::Text* tipText = hidden->addComponent<engine::Text>();
  hidden->addComponent<TextNode_2>();
  UI_Config* config = root->addComponent<UI_Config>();
  ASSERT_TRUE(config->IsLoadedDone());
  EXPECT_EQ(startText->text, "Tap to play");
  config->SetLang(UI_Config::Lang::Spain);
  EXPECT_EQ(startText->text, "Toca para jugar") << "a language change refreshes TextNode labels";
  hidden->setActive(true);
  EXPECT_EQ(tipText->text, "Golpea la respuesta correcta para abrir la puerta.") << "TextNode_2 sets its text when opened";
  config->langtxt["txt_main_start"] = "Tap-to start";
  config->SetLang(UI_Config::Lang::Spain);  // reloading keeps keys but the file's text wins again
  config->langtxt["txt_main_start"] = "Tap-to start %n";
  // No reload comes after the last edit, so the label picks up the edited entry. Its "-" becomes a
  // line break, while "%n" stays until GetText puts a value in.
  static_cast<TextNode*>(start->getComponent<TextNode>())->UpdateText();
  EXPECT_EQ(startText->text, "Tap\nto start %n");
  config->GetText(*startText, "7");
  EXPECT_EQ(startText->text, "Tap\nto start 7");
}

}  // namespace

namespace {

// A level list of `count` levels; the first level's members are changed by `first`.
std::string Levels(const std::string& first, int count = 3) {
  // Three levels by default, because the boot refuses a list of two and that error would hide the
  // one a case is after.
  std::string out = R"({"levels": [)";
  for (int i = 1; i <= count; ++i) {
    std::string level = R"({"mode": 1, "level": )" + std::to_string(i) + R"(, "trapNum": 1, "trapTypes": "1", "passAwardNum": "20")";
    // With "level": 5 the first record holds "level" twice, first 1 and then 5, and is read as
    // level 5. This way a case can spoil one member and keep the others valid.
    if (i == 1) level += ", " + first;  // a repeated member: the last one counts
    out += level + "}" + (i < count ? ", " : "");
  }
  return out + "]}";
}

TEST_F(UI_ConfigTest, ABrokenContentFileStopsTheBootWithFileRecordAndField) {
  namespace fs = std::filesystem;
  // Each case overwrites one file in a copy of the shipped content, so the error can only come
  // from that text. 1e999 is well-formed JSON but too large for a number, and "1/" splits into "1"
  // and an empty type, which is why the error quotes "".
  struct Case {
    const char* file;
    std::string text;
    std::vector<std::string> expected;  // each must appear in the boot error
  } cases[] = {
      {"EnemyConfig", R"({"enemies": [{"id": 1, "name": "Mia"}, {"id": "two", "name": "Leo"}]})",
       {"Config/EnemyConfig", "enemies[1]", "\"id\""}},
      {"EnemyConfig", R"({"enemies": [{"id": 1, "name": "Mia"}, {"id": 1e999, "name": "Leo"}]})",
       {"Config/EnemyConfig", "enemies[1].id", "number out of range"}},
      {"HatConfig", R"({"hats": )" + std::string(100000, '[') + "}", {"Config/HatConfig", "nested deeper than 64"}},
      // A table that reads but cannot be played.
      {"TrapConfig", R"({"trups": []})", {"Config/TrapConfig: traps: the table is missing or empty"}},
      {"BallConfig", R"({"balls": []})", {"Config/BallConfig: balls: the table is missing or empty"}},
      {"HatConfig", R"({})", {"Config/HatConfig: hats: the table is missing or empty"}},
      {"EnemyConfig", R"({"enemies": []})", {"Config/EnemyConfig: enemies"}},
      {"NameConfig", R"({"names": []})", {"Config/NameConfig: names"}},
      {"LevelConfig_1", R"({"levels": []})", {"Config/LevelConfig_1: levels: the table is missing or empty"}},
      {"LevelConfig_4", Levels(R"("trapTypes": "1")", 2), {"Config/LevelConfig_4: levels: a list needs more than 2 levels"}},
      {"LevelConfig_4", Levels(R"("trapTypes": "1/999")"), {"Config/LevelConfig_4: levels[0] (level 1): trapTypes: no question has type 999"}},
      {"LevelConfig_4", Levels(R"("trapTypes": "1/")"), {"levels[0] (level 1): trapTypes: \"\" is not a question type"}},
      {"LevelConfig_4", Levels(R"("mode": 7)"), {"levels[0] (level 1): mode: mode must be 1, 2 or 3"}},
      {"LevelConfig_4", Levels(R"("passAwardNum": "lots")"), {"levels[0] (level 1): passAwardNum: \"lots\" is not a number of gold"}},
      {"LevelConfig_4", Levels(R"("trapNum": 500)"), {"levels[0] (level 1): trapNum: 500 gates, but its types hold only 70 questions"}},
      {"LevelConfig_4", Levels(R"("level": 5)"), {"levels[0] (level 5): level: levels must be numbered 1 to n"}},
      {"BallConfig", R"({"balls": [{"id": 2, "initNum": 1, "odds": 1, "sprite": "s", "prefab": "p"}]})",
       {"Config/BallConfig: balls: the starting ball 1 is missing"}},
  };
  for (const Case& c : cases) {
    // A folder of its own: several checkouts run this suite at once.
    engine::test::TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const fs::path& root = folder.path();
    fs::copy(fs::path(AA_SOURCE_DIR) / "assets" / "Config", root / "Config", fs::copy_options::recursive);
    fs::copy(fs::path(AA_SOURCE_DIR) / "assets" / "Language", root / "Language", fs::copy_options::recursive);
    {
      // The inner block closes the stream, so the text is on disk before the boot reads it.
      std::ofstream broken(root / "Config" / (std::string(c.file) + ".json"), std::ios::trunc);
      broken << c.text;
    }
    engine::Resources::setSharedRoot(root);
    engine::SettingsStore fresh;
    UserData::Bind(&fresh);
    engine::LogCapture log;
    // Hides the fixture's scene, so no component of an earlier case is left over. It is declared
    // after the store and therefore destroyed before it.
    engine::Scene scene{7};
    UI_Config* config = scene.createNode("Config")->addComponent<UI_Config>();
    EXPECT_FALSE(config->IsLoadedDone()) << c.file;
    for (const std::string& part : c.expected)
      EXPECT_NE(UI_Config::BootError().find(part), std::string::npos) << "wanted: " << part << "\n   got: " << UI_Config::BootError();
    EXPECT_TRUE(log.contains("The game cannot start"));
    EXPECT_EQ(UserData::GetFirstLoginGame(), 0) << "nothing of the first start is written";
    // The store of this case dies at the end of the iteration, so UserData has to let go of it
    // first; the asset root likewise must not stay on the temporary folder.
    UserData::Bind(&store);
    engine::Resources::setSharedRoot(fs::path(AA_SOURCE_DIR) / "assets");
  }
}

}  // namespace
