// The calls the match makes into systems that live elsewhere (the panel
// manager, analytics, the advert manager, the reward display). Whoever builds
// one of them sets its entry at start-up; an entry left empty writes a log
// line instead, so a missing system shows in the log and never stops a match.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "data/award_data.h"
#include "engine/core/math.h"

namespace engine {
class Node;
}

struct MatchHooks {
  // UIManager.ShowWin / ShowFail: the end screens of a match.
  std::function<void()> showWin;
  std::function<void()> showFail;
  // StatisticData.OnStatistic_LevelStart / OnStatistic_LevelFail (stage number).
  std::function<void(int32_t)> levelStart;
  std::function<void(int32_t)> levelFail;
  // GameAdvert.IsShowInterstitial(value): adds interstitial pressure.
  std::function<void(float)> showInterstitial;
  // The reward display: the amount of an award into a text object, and the
  // coin flight to the top bar that credits the gold.
  std::function<void(engine::Node* awardImgObj, engine::Node* awardTextObj, const AwardData&)> showAward;
  std::function<void(const AwardData&, engine::Vec3 startPos)> addAwardAnim;

  // The process-wide set of hooks.
  static MatchHooks& Get();
  // Empties every entry (tests, and a restart of the app).
  static void Reset();

  static void ShowWin();
  static void ShowFail();
  static void LevelStart(int32_t stage);
  static void LevelFail(int32_t stage);
  static void ShowInterstitial(float value);
  static void ShowAward(engine::Node* awardImgObj, engine::Node* awardTextObj, const AwardData& data);
  static void AddAwardAnim(const AwardData& data, engine::Vec3 startPos);
};
