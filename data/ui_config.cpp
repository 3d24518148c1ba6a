/*
 * Loads and checks the content tables, settles the saved player state, then answers look-ups,
 * formulas, language, time and vibration requests. onCreate runs Boot, which gives up if a table
 * fails and otherwise works on the save through UserData. The tables, the label list and the
 * question language are static, while the interface texts and the vibration state belong to the
 * instance. A language change goes through SetLang, which stores the value, loads the texts and
 * questions and refreshes the collected labels. Callers should check IsLoadedDone, since a failed
 * boot still leaves the instance set.
 */
#include "data/ui_config.h"

#include <algorithm>

#include "data/content_checks.h"
#include "data/content_text.h"
#include "data/game_clock.h"
#include "data/game_format.h"
#include "data/game_random.h"
#include "data/game_tools.h"
#include "data/saturating.h"
#include "data/static_data.h"
#include "data/user_data.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/store/settings_store.h"
#include "match/stage_cache.h"

UI_Config* UI_Config::instance = nullptr;
std::map<int32_t, LevelConfig> UI_Config::levelConfigDic;
TrapConfig UI_Config::trapConfig;
EnemyConfig UI_Config::enemyConfig;
BallConfig UI_Config::ballConfig;
HatConfig UI_Config::hatConfig;
NameConfig UI_Config::nameConfig;
HandConfig UI_Config::handConfig;
std::vector<engine::Handle<TextNode>> UI_Config::textnodes;
QuestionLanguage UI_Config::questionLanguage;

namespace {

// Empty means no failure. It is file-local rather than a member, so the reason can still be read
// after the component is gone.
std::string bootError;

// Indexed by the Lang value and also used as file names under "Language/" and
// "Language/Questions/". A new language needs an entry here, one in Lang, and wider 0..6 checks in
// LanguageName and LoadLang.
const char* kLanguageNames[] = {"Chinese", "English", "TraditionalChinese", "Spain", "Portugal", "Russian", "Japanese"};

// On failure `out` keeps its old content and bootError takes the reader's message; the table is
// moved in only after the whole file has been read.
template <class Container>
bool readTable(const std::string& path, Container& out) {
  std::string error;
  auto table = GameTools::readJson<Container>(path, &error);
  if (!table) {
    bootError = error;
    return false;
  }
  out = std::move(*table);
  return true;
}

}  // namespace

UI_Config::UI_Config() = default;
UI_Config::~UI_Config() = default;

const std::string& UI_Config::BootError() { return bootError; }

void UI_Config::onCreate() {
  // Set before Boot, because SetLang refreshes the labels there and each label reads its text
  // through this pointer.
  instance = this;
  GameRandom::Use(&scene().random().stream("rules"));
  if (!Boot()) {
    engine::log::error("The game cannot start: %s", bootError.c_str());
  }
}

void UI_Config::onDestroy() {
  // If another instance has taken over, its random stream and questions must stay as they are.
  if (instance == this) {
    instance = nullptr;
    GameRandom::Use(nullptr);
    questionLanguage = {};  // the next boot starts from the English bank
  }
}

bool UI_Config::LoadContent() {
  bootError.clear();
  for (int32_t n = 1; n <= StaticData::modeSum; ++n) {
    LevelConfig list;
    if (!readTable(StaticData::LevelUrl + std::to_string(n), list)) return false;
    levelConfigDic[n] = std::move(list);
  }
  if (!(readTable(StaticData::TrapUrl, trapConfig) && readTable(StaticData::EnemyUrl, enemyConfig) &&
        readTable(StaticData::BallUrl, ballConfig) && readTable(StaticData::HatUrl, hatConfig) &&
        readTable(StaticData::NameUrl, nameConfig) && readTable(StaticData::HandUrl, handConfig)))
    return false;
  // The tables are checked together once all have been read; the message, empty when nothing is
  // wrong, decides the result.
  bootError = FirstContentError({levelConfigDic, trapConfig, enemyConfig, ballConfig, hatConfig, nameConfig, handConfig});
  return bootError.empty();
}

void UI_Config::KeepStoredItemsInTables() {
  // A stored id the tables lack (a damaged save, or content that dropped the
  // item) would leave the player with nothing to throw or wear.
  int32_t ball = UserData::GetRecentBall();
  // Only the id's presence in the table is tested, not whether the player owns the ball. The
  // replacement is also marked as owned, so it can be used at once.
  if (!GetBallData(ball)) {
    engine::log::warn("stored ball %d is not in %s; the starting ball %d is used and stored", ball,
                      StaticData::BallUrl.c_str(), StaticData::startBallID);
    UserData::SetRecentBall(StaticData::startBallID);
    UserData::SetBallNum(StaticData::startBallID, 1);
  }
  int32_t hat = UserData::GetRecentHat();
  // "No hat" has no record to find, so it is exempt from the look-up and needs no ownership mark
  // when it is the replacement.
  if (hat != StaticData::startHatID && !GetHatData(hat)) {
    engine::log::warn("stored hat %d is not in %s; the starting hat %d is used and stored", hat, StaticData::HatUrl.c_str(),
                      StaticData::startHatID);
    UserData::SetRecentHat(StaticData::startHatID);
  }
}

// The order matters. Content comes first, so a failed load returns before the save is touched;
// labels are collected before the first SetLang, which refreshes them; and an old save's stage is
// carried over before GetTutorial judges progress by it.
bool UI_Config::Boot() {
  KeepScreenAwake();
  // Numbers are parsed and formatted with std::from_chars / std::to_chars
  // throughout, which never follow the user's locale.
  if (!LoadContent()) return false;
  stageCache = std::make_unique<StageCache>();
  CollectTextNodes();

  // Comes before the boot reads its first key, so a wiped store goes through the first-start
  // branch below.
  if (StaticData::deleteall == 1) UserData::Store().deleteAll();
  // Saves from before the stage counter existed: carry the recent level over.
  if (UserData::GetFirstLoginGame() != 0 && UserData::GetIsNewPlayer() == 0) {
    UserData::SetGameStage(UserData::GetRecentLevel(1));
    // Marks the carry-over as done; otherwise each later boot would overwrite the stage with the
    // old level again.
    UserData::SetIsNewPlayer(1);
  }
  if (UserData::GetFirstLoginGame() == 0) {
    SetLang(SystemLanguageIsEnglish() ? Lang::English : static_cast<Lang>(StaticData::defaultLang));
    UserData::SetFirstLoginGame(1);
    UserData::SetIsNewPlayer(1);
  }
  // Settled while the stage still tells a new player from one with progress.
  UserData::GetTutorial();
  // On later starts this is the only language load. On a first start it repeats the one above with
  // the same value.
  SetLang(static_cast<Lang>(UserData::GetLang()));
  // Runs at every boot, so a starting item added to the content later also reaches existing
  // players. initNum only acts as a switch: 5 still stores a count of 1.
  for (const BallData& ball : ballConfig.balls)
    if (ball.initNum > 0) UserData::SetBallNum(ball.id, 1);
  for (const HatData& hat : hatConfig.hats)
    if (hat.initNum > 0) UserData::SetHatNum(hat.id, 1);
  KeepStoredItemsInTables();
  isloadeddone = true;
  return true;
}

void UI_Config::onStart() { UserData::SetToday(); }

void UI_Config::onPause(bool paused) {
  // The date may have changed while the game was in the background.
  if (!paused) UserData::SetToday();
}

void UI_Config::onUpdate() {
  // Switching vibration off in mid-series leaves the count and the timer as they are, so the
  // remaining pulses follow when it is switched on again.
  if (!UserData::IsOpenShake() || !isShake || shakeNum <= 0) return;
  if (shakeTime <= 0) PlayShake();
  else shakeTime -= scene().time().delta;
}

// ---------------------------------------------------------------- look-ups

const LevelData* UI_Config::GetLevelData(int32_t mode, int32_t level) {
  // The result points into the static table, as with GetBallData and GetHatData. Callers must not
  // keep it across another boot, which replaces the tables.
  AA_ASSERT(mode >= 1 && mode <= StaticData::modeSum, "GetLevelData: level lists are 1 to 4");
  auto list = levelConfigDic.find(mode);
  if (list == levelConfigDic.end()) return nullptr;
  for (const LevelData& record : list->second.levels)
    if (record.level == level) return &record;
  return nullptr;
}

size_t UI_Config::LevelCount(int32_t mode) {
  // find, unlike operator[], adds no empty list for an unknown mode.
  auto list = levelConfigDic.find(mode);
  return list == levelConfigDic.end() ? 0 : list->second.levels.size();
}

const BallData* UI_Config::GetBallData(int32_t id) {
  for (const BallData& ball : ballConfig.balls)
    if (ball.id == id) return &ball;
  return nullptr;
}

const HatData* UI_Config::GetHatData(int32_t id) {
  for (const HatData& hat : hatConfig.hats)
    if (hat.id == id) return &hat;
  return nullptr;
}

// Gathers the allowed records as candidates, then draws from them at random and removes each one
// drawn. `dataList` is emptied first, so its old content is lost even when nothing can be drawn.
void UI_Config::GetTrapDataList(const std::vector<std::string>& types, int32_t num, std::vector<TrapData>& dataList) {
  dataList.clear();
  std::vector<int32_t> wanted;
  for (const std::string& piece : types) {
    if (auto type = ContentText::ParseInt(piece)) wanted.push_back(*type);
    else engine::log::warn("question draw: \"%s\" is not a question type", piece.c_str());
  }
  // A plain membership test, so a type named twice in `types` does not make its questions
  // likelier.
  auto isWanted = [&](int32_t type) { return std::find(wanted.begin(), wanted.end(), type) != wanted.end(); };
  std::vector<const TrapData*> candidates;
  // With types "1" and "5" and a language that has word questions, the English type-1 records
  // enter here and its own type-5 ones in the next loop. Without word questions the English type-5
  // records stay in.
  for (const TrapData& trap : trapConfig.traps)
    if (isWanted(trap.type) && !questionLanguage.Replaces(trap.type)) candidates.push_back(&trap);
  for (const TrapData& trap : questionLanguage.wordQuestions)
    if (isWanted(trap.type)) candidates.push_back(&trap);
  for (int32_t i = 0; i < num; ++i) {
    // Asking for 3 with 2 candidates delivers both, then logs "only 2 of 3" and returns.
    if (candidates.empty()) {
      engine::log::warn("question draw: only %d of %d questions available", i, num);
      return;
    }
    // The upper bound is exclusive, so the pick is a valid index as long as the list is not empty.
    int32_t pick = GameRandom::Range(0, static_cast<int32_t>(candidates.size()));
    // Localized returns a new record, so the shared English table keeps its own texts.
    dataList.push_back(questionLanguage.Localized(*candidates[static_cast<size_t>(pick)]));
    candidates.erase(candidates.begin() + pick);
  }
}

int32_t UI_Config::GetLevelMode(int32_t) { return 4; }

int32_t UI_Config::GetLottoPrice(int32_t type) {
  // Starts at 1000 and rises by 1000 with each counted draw: a count of 3 gives 4000. Very high
  // counts stop at the int maximum instead of turning negative.
  return SaturatingAdd(SaturatingMul(1000, UserData::GetLottoNum(type)), 1000);
}

int32_t UI_Config::GetADsAddGoldNum(int32_t) { return 5000; }

// The draw is 1 to 20, so the score is 81 to 100; the time passed in has no influence.
int32_t UI_Config::GetPlayerAddScore(float) { return GameRandom::Range(1, 21) + 80; }

// The totals must rise from entry to entry. With (7, 30) and (9, 100), a `num` of 29 gives 7, 30
// gives 9 and 100 gives -1.
int32_t UI_Config::GetDicKey(int32_t num, const std::vector<std::pair<int32_t, int32_t>>& dic) {
  for (const auto& [id, total] : dic)
    if (total > num) return id;
  return -1;
}

std::shared_ptr<const engine::Template> UI_Config::LoadObj(std::string_view path) {
  return engine::loadTemplate(path, engine::Resources::shared());
}

// ---------------------------------------------------------------- language

const char* UI_Config::LanguageName(int32_t lang) {
  if (lang < 0 || lang > 6) return "English";
  return kLanguageNames[lang];
}

void UI_Config::SetLang(Lang lang) {
  // Stored first, because LoadLang takes the language from UserData and not from a parameter.
  UserData::SetLang(static_cast<int32_t>(lang));
  LoadLang();
  RefreshTextNodes();
}

void UI_Config::LoadLang() {
  int32_t lang = UserData::GetLang();
  if (lang < 0 || lang > 6) engine::log::warn("stored language %d is not one of 0..6; using English", lang);
  std::string path = std::string("Language/") + LanguageName(lang);
  // If the file cannot be read, `langtxt` is left as it was, while the questions below still
  // change.
  if (auto text = GameTools::readTxt(path)) LanguageText::Load(*text, langtxt);
  LoadQuestionLanguage(lang);
}

void UI_Config::LoadQuestionLanguage(int32_t lang) {
  // Cleared before anything can fail, so a missing or broken file leaves English questions and not
  // those of the previous language.
  questionLanguage = {};
  std::string name = LanguageName(lang);
  // An out-of-range value ends here as well, since LanguageName turns it into "English".
  if (name == "English") return;
  std::string path = "Language/Questions/" + name;
  auto text = engine::Resources::shared().readText(path);
  if (!text) {
    engine::log::warn("language %s has no question file %s; its questions are English", name.c_str(), path.c_str());
    return;
  }
  std::string error;
  if (auto parsed = QuestionLanguage::Parse(*text, path, &error)) questionLanguage = std::move(*parsed);
  else engine::log::error("the question file of %s is broken, so its questions are English: %s", name.c_str(), error.c_str());
}

std::string UI_Config::GetTxt(std::string_view key) const {
  auto it = langtxt.find(key);
  // An unknown key gives an empty string without a log line, so its label shows blank.
  return it == langtxt.end() ? std::string() : it->second;
}

// ---------------------------------------------------------------- dates

std::string UI_Config::GetToday() { return GameClock::Today(); }
std::string UI_Config::GetTodayTime() { return GameClock::TodayTime(); }

// Positive for a past time and negative for a future one. Text that cannot be parsed gives 0,
// which a caller cannot tell from "just now".
int64_t UI_Config::GetTimeDifference_Seconds(std::string_view time) {
  auto when = GameClock::ParseTime(time);
  return when ? static_cast<int64_t>(GameClock::Now() - *when) : 0;
}
// Counts full 24-hour spans, not calendar days: 86399 seconds give 0 and 90000 give 1.
int64_t UI_Config::GetTimeDifference_Days(std::string_view time) { return GetTimeDifference_Seconds(time) / 86400; }
int64_t UI_Config::GetTimeDifference(std::string_view time) { return GetTimeDifference_Seconds(time); }

// ---------------------------------------------------------------- formatting

std::string UI_Config::OnNumConversions(double num, int decimal) { return GameFormat::NumConversions(num, decimal); }
std::string UI_Config::OnNumConversions(std::string_view num, int decimal) {
  return GameFormat::NumConversions(num, decimal);
}
std::string UI_Config::OnNumConversions(uint64_t num, int decimal) { return GameFormat::NumConversions(num, decimal); }

std::string UI_Config::OnTimeText(int32_t t) const {
  // The formatter asks for its words through this callback, so they come from the language loaded
  // at the time of the call.
  return GameFormat::TimeText(t, [this](std::string_view key) { return GetTxt(key); });
}
std::string UI_Config::OnTimeText_1(int32_t t) const {
  return GameFormat::TimeText_Seconds(t, [this](std::string_view key) { return GetTxt(key); });
}
std::string UI_Config::OnTimeText_2(int32_t t) const {
  return GameFormat::TimeText_Minutes(t, [this](std::string_view key) { return GetTxt(key); });
}
std::string UI_Config::OnTimeText_3(int32_t t) const {
  return GameFormat::TimeText_Hours(t, [this](std::string_view key) { return GetTxt(key); });
}
std::string UI_Config::OnTimeText_4(int32_t t) const {
  return GameFormat::TimeText_Days(t, [this](std::string_view key) { return GetTxt(key); });
}
std::string UI_Config::GetTimeText_Second(float t) { return GameFormat::Clock_Second(t); }
std::string UI_Config::GetTimeText_Minute(float t) { return GameFormat::Clock_Minute(t); }
std::string UI_Config::GetTimeText_Hour(float t) { return GameFormat::Clock_Hour(t); }
std::string UI_Config::GetLevelText(int32_t level) { return GameFormat::TwoDigits(level); }

// ---------------------------------------------------------------- vibration

void UI_Config::OnPlayShake_Init(int32_t num) {
  if (!UserData::IsOpenShake()) return;
  shakeNum = num;
  PlayShake();
}

void UI_Config::PlayShake() {
  if (!UserData::IsOpenShake()) return;
  shakeNum -= 1;
  // Half a second of scene time until the next pulse.
  shakeTime = 0.5f;
  isShake = shakeNum > 0;
  VibrateOnce();
}
