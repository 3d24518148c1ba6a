// The player's progress, currencies, items and switches, kept in the
// settings store. Every operation reads or writes the store at once; the
// store holds every value in memory, so a value written is what the next read
// anywhere sees, and it is on disk before the call returns.
#pragma once
#include <cstdint>
#include <string>

namespace engine {
class SettingsStore;
}

class UserData {
 public:
  // Stored values are read within these (and counts and currencies from 0):
  // far beyond any real progress, far enough below the int range that the
  // game's own additions never overflow.
  static constexpr int32_t kMaxStage = 1000000;
  static constexpr int32_t kMaxCount = 1000000000;

  // The store every operation uses; the app binds the player's store at start.
  static void Bind(engine::SettingsStore* store);
  static engine::SettingsStore& Store();

  static void SetGold(int32_t num);
  static int32_t GetGold();
  static void AddGold(int32_t num);  // saturates at the int range
  static bool SubGold(int32_t num);  // false, and nothing changes, when the balance is short
  static void SetJewel(int32_t num);
  static int32_t GetJewel();
  static void SetKey(int32_t num);
  static int32_t GetKey();

  static void SetGameStage(int32_t stage);
  static int32_t GetGameStage();
  static void SetRecentLevel(int32_t mode, int32_t level);
  static int32_t GetRecentLevel(int32_t mode);
  static void SetPlayMaxModeAndLevel(int32_t mode, int32_t level);
  static int32_t GetPlayMaxModeAndLevel(int32_t mode);

  static void SetLang(int32_t lang);
  static int32_t GetLang();
  static void OpenSound();
  static void CloseSound();
  static bool IsOpenSound();
  static void OpenShake();
  static void CloseShake();
  static bool IsOpenShake();

  static void SetToday();
  static std::string GetToday();
  static bool IsPassDay();
  static void SetToday_1(const std::string& name);
  static std::string GetToday_1(const std::string& name);
  static bool IsPassDay_1(const std::string& name);
  static void SetTodayTime(const std::string& name);
  static std::string GetTodayTime(const std::string& name);
  static bool IsPassDayTime(const std::string& name);

  static void SetFirstLoginGame(int32_t num);
  static int32_t GetFirstLoginGame();
  static void SetNoHasAdvert(int32_t value);
  static int32_t GetNoHasAdvert();
  // True when the player is exempt from adverts ("NoHasAdvert" holds 1).
  static bool IsHasAdvert();

  static void SetBallNum(int32_t id, int32_t num);
  static bool IsHasBall(int32_t id);
  static void SetRecentBall(int32_t id);
  static int32_t GetRecentBall();
  static void SetHatNum(int32_t id, int32_t num);
  static bool IsHasHat(int32_t id);
  static void SetRecentHat(int32_t id);
  static int32_t GetRecentHat();

  static void SetLottoNum(int32_t kind, int32_t num);
  static int32_t GetLottoNum(int32_t kind);
  static void OnAddLottoNum(int32_t kind);  // saturates

  static void SetRecentPassAward(int32_t kind, int32_t id, int32_t progress);
  static int32_t GetRecentPassAward_Type();
  static int32_t GetRecentPassAward_ID();
  static int32_t GetRecentPassAward_Progress();

  static void SetIsNewPlayer(int32_t value);
  static int32_t GetIsNewPlayer();
  // True while the save has not been marked ("IsNewPlayer" holds 0).
  static bool IsNewPlayer();

  // The first-stage lessons already given ("Tutorial": a set of these bits).
  // An absent or damaged value counts as none given only while the player
  // has won no stage (a save with progress is not taught again); it is
  // written back settled, so a lesson still due stays due after a win.
  static constexpr int32_t kTutorialDuel = 1;    // the throw, on the first duel stage
  static constexpr int32_t kTutorialRunner = 2;  // the steer and the gauge tap, on the first runner stage
  static int32_t GetTutorial();
  static bool IsTutorialShown(int32_t lesson);
  static void OnTutorialShown(int32_t lesson);

  static void SetPlayerRankAndScore(int32_t rank, int32_t score);
  static int32_t GetPlayerScore();
  // An absent rank reads as the starting rank plus a fresh random 0..99.
  static int32_t GetPlayerRank();
};
