/*
 * Reads and writes the player's progress as single keys in one settings store, with no cached
 * copy, so each getter sees the last value set. Bind should come before the first access, or the
 * values land in a memory-only store. Most setters store what they are given; the range is
 * enforced on reading, where getInRange also repairs the stored value, so a getter may write.
 * Balances and counters change through saturating sums, and a few getters fall back on StaticData
 * when a key is missing.
 */
#include "data/user_data.h"

#include <algorithm>
#include <limits>

#include "data/game_clock.h"
#include "data/game_random.h"
#include "data/saturating.h"
#include "data/static_data.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"

namespace {

// Not owned: the bound store must outlive its use here.
engine::SettingsStore* bound = nullptr;

engine::SettingsStore& store() {
  if (!bound) {
    // Tests and tools that never bind a store still get a working one, in memory.
    static engine::SettingsStore memoryOnly;
    engine::log::warn("UserData: no settings store bound; progress stays in memory");
    // Remembering the fallback keeps the warning to one line. A later Bind replaces it, and
    // nothing written to memory is copied over.
    bound = &memoryOnly;
  }
  return *bound;
}

int32_t getInt(const std::string& key, int32_t fallback) { return store().getInt(key, fallback); }
void setInt(const std::string& key, int32_t value) { store().setInt(key, value); }
std::string getString(const std::string& key, const std::string& fallback) { return store().getString(key, fallback); }
void setString(const std::string& key, const std::string& value) { store().setString(key, value); }
std::string keyed(const char* prefix, int32_t n) { return prefix + std::to_string(n); }

// A damaged or edited save may hold any number. One outside its range is
// brought into it, said in the log and written back (so it is said once),
// before any arithmetic on it can overflow or show a stage the game lacks.
int32_t getInRange(const std::string& key, int32_t fallback, int32_t lo, int32_t hi) {
  int32_t value = getInt(key, fallback);
  if (value >= lo && value <= hi) return value;
  // A stored Gold of -50 becomes 0, for example, and a level of 0 becomes 1.
  int32_t clamped = std::clamp(value, lo, hi);
  engine::log::warn("UserData: stored %s = %d is outside %d..%d; %d is used and stored", key.c_str(), value, lo, hi,
                    clamped);
  setInt(key, clamped);
  return clamped;
}

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

}  // namespace

void UserData::Bind(engine::SettingsStore* s) { bound = s; }
engine::SettingsStore& UserData::Store() { return store(); }

void UserData::SetGold(int32_t num) { setInt("Gold", num); }
int32_t UserData::GetGold() { return getInRange("Gold", StaticData::startGold, 0, kIntMax); }
void UserData::AddGold(int32_t num) { SetGold(SaturatingAdd(GetGold(), num)); }
bool UserData::SubGold(int32_t num) {
  int32_t gold = GetGold();
  // Too little gold leaves the balance untouched, and the caller learns it from the result.
  if (gold < num) return false;
  // Widened before the sign changes, because negating the smallest int32_t would overflow.
  SetGold(SaturatingAdd(gold, -static_cast<int64_t>(num)));
  return true;
}
void UserData::SetJewel(int32_t num) { setInt("Jewel", num); }
int32_t UserData::GetJewel() { return getInRange("Jewel", StaticData::startJewel, 0, kIntMax); }
void UserData::SetKey(int32_t num) { setInt("Key", num); }
int32_t UserData::GetKey() { return getInRange("Key", StaticData::startKey, 0, kIntMax); }

void UserData::SetGameStage(int32_t stage) { setInt("GameStage", stage); }
int32_t UserData::GetGameStage() { return getInRange("GameStage", 1, 1, kMaxStage); }
void UserData::SetRecentLevel(int32_t mode, int32_t level) {
  // Mode 1 uses the bare key and the others a suffix, such as "RecentLevel_4". GetRecentLevel must
  // build the same key, or stored levels would be lost.
  setInt(mode == 1 ? std::string("RecentLevel") : keyed("RecentLevel_", mode), level);
}
int32_t UserData::GetRecentLevel(int32_t mode) {
  return getInRange(mode == 1 ? std::string("RecentLevel") : keyed("RecentLevel_", mode), 1, 1, kMaxStage);
}
void UserData::SetPlayMaxModeAndLevel(int32_t mode, int32_t level) { setInt(keyed("Game_", mode), level); }
int32_t UserData::GetPlayMaxModeAndLevel(int32_t mode) { return getInRange(keyed("Game_", mode), 1, 1, kMaxStage); }

void UserData::SetLang(int32_t lang) { setInt("Lang", lang); }
// Not brought into range here; UI_Config shows an unknown value as English. Without a stored value
// the result is 0, Chinese, which is why the first start sets a language before this is read.
int32_t UserData::GetLang() { return getInt("Lang", 0); }
// Stored the other way round, 0 for on and 1 for off, so sound is on when nothing is stored. Shake
// follows the same rule.
void UserData::OpenSound() { setInt("sound", 0); }
void UserData::CloseSound() { setInt("sound", 1); }
bool UserData::IsOpenSound() { return getInt("sound", 0) == 0; }
void UserData::OpenShake() { setInt("Shake", 0); }
void UserData::CloseShake() { setInt("Shake", 1); }
bool UserData::IsOpenShake() { return getInt("Shake", 0) == 0; }

void UserData::SetToday() {
  if (IsPassDay()) setString("today", GameClock::Today());
}
std::string UserData::GetToday() { return getString("today", ""); }
// Compares the date texts for equality only, so a clock set back also counts as a new day.
bool UserData::IsPassDay() { return GetToday() != GameClock::Today(); }
void UserData::SetToday_1(const std::string& name) {
  if (IsPassDay_1(name)) setString("today_" + name, GameClock::Today());
}
// The old default date makes a name that was never stored count as a day passed.
std::string UserData::GetToday_1(const std::string& name) { return getString("today_" + name, "2017-1-1"); }
bool UserData::IsPassDay_1(const std::string& name) { return GetToday_1(name) != GameClock::Today(); }
void UserData::SetTodayTime(const std::string& name) {
  if (IsPassDayTime(name)) setString("time_" + name, GameClock::TodayTime());
}
std::string UserData::GetTodayTime(const std::string& name) { return getString("time_" + name, "2011-11-11-00:00:00"); }
bool UserData::IsPassDayTime(const std::string& name) { return GetTodayTime(name) != GameClock::TodayTime(); }

void UserData::SetFirstLoginGame(int32_t num) { setInt("FirstLoginGame", num); }
int32_t UserData::GetFirstLoginGame() { return getInt("FirstLoginGame", 0); }
void UserData::SetNoHasAdvert(int32_t value) { setInt("NoHasAdvert", value); }
int32_t UserData::GetNoHasAdvert() { return getInt("NoHasAdvert", 0); }
bool UserData::IsHasAdvert() { return GetNoHasAdvert() == 1; }

void UserData::SetBallNum(int32_t id, int32_t num) { setInt(keyed("BallNum_", id), num); }
// Ownership is a count above 0, so a missing key means the ball is not owned.
bool UserData::IsHasBall(int32_t id) { return getInt(keyed("BallNum_", id), 0) > 0; }
void UserData::SetRecentBall(int32_t id) { setInt("RecentBall", id); }
int32_t UserData::GetRecentBall() { return getInt("RecentBall", StaticData::startBallID); }
void UserData::SetHatNum(int32_t id, int32_t num) { setInt(keyed("HatNum_", id), num); }
bool UserData::IsHasHat(int32_t id) { return getInt(keyed("HatNum_", id), 0) > 0; }
void UserData::SetRecentHat(int32_t id) { setInt("RecentHat", id); }
int32_t UserData::GetRecentHat() { return getInt("RecentHat", StaticData::startHatID); }

void UserData::SetLottoNum(int32_t kind, int32_t num) { setInt(keyed("LottoNum_", kind), num); }
int32_t UserData::GetLottoNum(int32_t kind) { return getInRange(keyed("LottoNum_", kind), 0, 0, kIntMax); }
// Each step raises the price from GetLottoPrice by 1000; at the int maximum the count stays put.
void UserData::OnAddLottoNum(int32_t kind) { SetLottoNum(kind, SaturatingAdd(GetLottoNum(kind), 1)); }

void UserData::SetRecentPassAward(int32_t kind, int32_t id, int32_t progress) {
  setInt("RecentPassAward_Type", kind);
  setInt("RecentPassAward_ID", id);
  setInt("RecentPassAward_Progress", progress);
}
int32_t UserData::GetRecentPassAward_Type() {
  return getInRange("RecentPassAward_Type", StaticData::startPassAward_Type, -1, 1);  // -1: nothing left to win
}
int32_t UserData::GetRecentPassAward_ID() { return getInt("RecentPassAward_ID", StaticData::startPassAward_ID); }
int32_t UserData::GetRecentPassAward_Progress() { return getInRange("RecentPassAward_Progress", 0, 0, 100); }

void UserData::SetIsNewPlayer(int32_t value) { setInt("IsNewPlayer", value); }
int32_t UserData::GetIsNewPlayer() { return getInt("IsNewPlayer", 0); }
bool UserData::IsNewPlayer() { return GetIsNewPlayer() == 0; }

// Returns the lessons already shown as a set of bits. Without a valid stored set, it derives one
// from progress: past stage 1 all lessons count as shown, otherwise none. The result is stored, so
// a new player who reaches stage 2 later does not lose unseen lessons.
int32_t UserData::GetTutorial() {
  constexpr int32_t kAll = kTutorialDuel | kTutorialRunner;
  // The kind is checked first, so a value of another type is treated as damaged and not read as a
  // number.
  if (store().kindOf("Tutorial") == engine::SettingsStore::Kind::Int) {
    int32_t given = getInt("Tutorial", 0);
    if (given >= 0 && given <= kAll) return given;
  }
  int32_t settled = GetGameStage() > 1 ? kAll : 0;
  // A missing key is normal on a first start and gets no warning.
  if (store().hasKey("Tutorial"))
    engine::log::warn("UserData: stored Tutorial is not a set of lessons; %d is used and stored", settled);
  setInt("Tutorial", settled);
  return settled;
}
bool UserData::IsTutorialShown(int32_t lesson) { return (GetTutorial() & lesson) != 0; }
// Adding the bit to the current set keeps the lessons shown earlier.
void UserData::OnTutorialShown(int32_t lesson) { setInt("Tutorial", GetTutorial() | lesson); }

void UserData::SetPlayerRankAndScore(int32_t rank, int32_t score) {
  setInt("PlayerRank", rank);
  setInt("PlayerScore", score);
}
int32_t UserData::GetPlayerScore() { return getInRange("PlayerScore", 0, 0, kMaxCount); }
int32_t UserData::GetPlayerRank() {
  // Until a rank is stored, each call draws a new one and does not save it, so two calls can
  // differ. A caller that needs a steady rank must store it with SetPlayerRankAndScore.
  if (store().kindOf("PlayerRank") == engine::SettingsStore::Kind::Int) return getInRange("PlayerRank", 1, -kMaxCount, kMaxCount);  // a rank may pass 1
  return StaticData::startRank + GameRandom::Range(0, 100);
}
