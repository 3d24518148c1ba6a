// A won stage whose reward is not paid yet. It is recorded in the progress
// store as the screens after a win open, and it makes a won stage's effects
// happen once: the ranking climb, the pass-award step and the win report are
// marked as they are granted, so a screen opened again shows them without
// granting them again, and the gold is paid with the stage advance in one
// store transaction. A game that ends before the claim pays the recorded
// gold and advances the stage at its next start. One string key, so a kill
// leaves the record whole or absent; stores without it load as before.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

class StageCache;

struct PendingWin {
  static constexpr const char* kKey = "PendingWin";

  int32_t stage = 0;
  int32_t gold = 0;        // the level's gold times the multiplier reached
  int32_t multiplier = 1;  // the advert doubling, once earned
  bool ranked = false;     // the climb below is stored
  int32_t rankGain = 0;
  int32_t scoreGain = 0;
  bool passStepped = false;  // the pass award has taken this win's step
  bool reported = false;     // the win event and the interstitial check are done

  int32_t Payout() const;

  // The record of the stored stage, if there is one (a record of another
  // stage is stale and reads as none).
  static std::optional<PendingWin> Load();
  void Save() const;
  static void Clear();
  // The record of the stored stage, made from the stage cache when there is none.
  static PendingWin Begin(const StageCache& cache);
  // Credits `gold`, advances `stage` and drops the record, in one transaction.
  static void Claim(int32_t stage, int32_t gold);
  // At start: a win left unclaimed is paid and its stage advanced. True when one was.
  static bool SettleAtStart();

  // The level's gold ("passAwardNum", decimal text) times the multiplier
  // reached, cut to a whole number: float noise just under a whole number
  // (100 × 2.3 is 229.99998) counts as that number.
  static int32_t WinGold(const std::string& passAwardNum, float awardVar);

  std::string ToText() const;
  static std::optional<PendingWin> FromText(const std::string& text);
};
