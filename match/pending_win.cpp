/*
 * Keeps one won stage's reward as a line of eight numbers in the settings store until it is paid.
 * Begin returns the stored record or makes and saves a new one; callers that change a field must
 * call Save themselves. Claim pays, advances the stage and clears the key inside one batch, and
 * SettleAtStart sends a leftover record down the same path. A record counts only while its stage
 * equals the stored game stage.
 */
#include "match/pending_win.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "data/content_text.h"
#include "data/user_data.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "match/stage_cache.h"

namespace {

// A product of two float values is off by a few parts in ten million; a
// whole number missed by less than this share of it is that number.
constexpr double kWholeTolerance = 1e-6;

}  // namespace

// Multiplies in 64 bits, then clamps: 2000000000 gold times 2 is 4000000000, which pays
// 2147483647. A multiplier below 1 counts as 1.
int32_t PendingWin::Payout() const {
  int64_t paid = static_cast<int64_t>(gold) * std::max(multiplier, 1);
  return static_cast<int32_t>(std::clamp<int64_t>(paid, 0, INT32_MAX));
}

std::string PendingWin::ToText() const {
  // Eight 32-bit numbers of at most 11 characters, seven spaces and the final zero need 96 bytes,
  // so nothing is cut off.
  char text[160];
  std::snprintf(text, sizeof text, "%d %d %d %d %d %d %d %d", stage, gold, multiplier, ranked ? 1 : 0, rankGain,
                scoreGain, passStepped ? 1 : 0, reported ? 1 : 0);
  return text;
}

// Reads the fields in the order ToText writes them, so the two must change together. "5 120 2 1 3
// 40 0 1" is stage 5 with 120 gold, doubled, ranked and reported.
std::optional<PendingWin> PendingWin::FromText(const std::string& text) {
  int32_t v[8] = {};
  const char* p = text.data();
  const char* end = p + text.size();
  for (int32_t& value : v) {
    while (p < end && *p == ' ') ++p;
    auto [next, ec] = std::from_chars(p, end, value);
    // Covers a missing number as well as one too large for 32 bits.
    if (ec != std::errc()) return std::nullopt;
    p = next;
  }
  // Anything after the eighth number, even a space, rejects the record.
  if (p != end || v[0] < 1 || v[1] < 0 || v[2] < 1) return std::nullopt;
  PendingWin win;
  win.stage = v[0];
  win.gold = v[1];
  win.multiplier = v[2];
  win.ranked = v[3] != 0;
  win.rankGain = v[4];
  win.scoreGain = v[5];
  win.passStepped = v[6] != 0;
  win.reported = v[7] != 0;
  return win;
}

std::optional<PendingWin> PendingWin::Load() {
  engine::SettingsStore& store = UserData::Store();
  // The kind is checked first, so a missing key or a value of another type reads as no record.
  if (store.kindOf(kKey) != engine::SettingsStore::Kind::String) return std::nullopt;
  std::optional<PendingWin> win = FromText(store.getString(kKey));
  if (!win || win->stage != UserData::GetGameStage()) return std::nullopt;
  return win;
}

void PendingWin::Save() const { UserData::Store().setString(kKey, ToText()); }

void PendingWin::Clear() {
  if (UserData::Store().hasKey(kKey)) UserData::Store().deleteKey(kKey);
}

PendingWin PendingWin::Begin(const StageCache& cache) {
  // An existing record wins over the cache, which keeps its multiplier and granted marks when a
  // screen opens again.
  if (std::optional<PendingWin> win = Load()) return *win;
  PendingWin win;
  win.stage = UserData::GetGameStage();
  win.gold = WinGold(cache.levelData.passAwardNum, cache.awardVar);
  win.Save();
  return win;
}

void PendingWin::Claim(int32_t stage, int32_t gold) {
  // Declared first so that it stays open across all three changes below.
  engine::SettingsStore::Batch batch(UserData::Store());
  UserData::AddGold(gold);
  StageCache::AdvanceStage(stage);
  Clear();
}

bool PendingWin::SettleAtStart() {
  engine::SettingsStore& store = UserData::Store();
  if (!store.hasKey(kKey)) return false;
  std::optional<PendingWin> win = Load();
  if (!win) {
    Clear();  // a record of a stage already passed, or unreadable
    return false;
  }
  engine::log::info("stage %d was won but its reward not taken: %d gold paid and the stage passed", win->stage,
                    win->Payout());
  Claim(win->stage, win->Payout());
  return true;
}

int32_t PendingWin::WinGold(const std::string& passAwardNum, float awardVar) {
  // The fallback of -1 sends unreadable text and negative numbers down the same branch.
  double base = ContentText::ParseDouble(passAwardNum).value_or(-1);  // the validator's reader too
  if (base < 0) {
    engine::log::warn("the level's passAwardNum \"%s\" is not a number; the win pays no gold", passAwardNum.c_str());
    return 0;
  }
  double gold = base * static_cast<double>(awardVar);
  if (!std::isfinite(gold) || gold <= 0) return 0;
  // 100 times the float 2.3 is about 229.999995; the tolerance lifts it to about 230.0002, which
  // floors to 230. A product of 229.5 still gives 229.
  gold = std::floor(gold * (1 + kWholeTolerance));
  // Capped before the cast, since converting a double beyond the int32_t range is undefined.
  return static_cast<int32_t>(std::min(gold, 2147483647.0));
}
