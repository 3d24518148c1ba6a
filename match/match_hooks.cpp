// The match's calls into other systems; an unset one is logged.
#include "match/match_hooks.h"

#include "engine/core/log.h"

namespace {
// The caller gets no sign that the entry was unset; the log line is the only trace.
void unset(const char* what) { engine::log::info("match: %s is not connected; nothing shown", what); }
}  // namespace

MatchHooks& MatchHooks::Get() {
  // Built on the first call, so it is ready whenever the first caller arrives.
  static MatchHooks hooks;
  return hooks;
}

// Assigns empty entries into the same object, so references obtained from Get() earlier stay
// valid.
void MatchHooks::Reset() { Get() = MatchHooks{}; }

void MatchHooks::ShowWin() {
  // The test matters because calling an empty std::function throws std::bad_function_call.
  if (Get().showWin) Get().showWin();
  else unset("UIManager.ShowWin");
}

void MatchHooks::ShowFail() {
  if (Get().showFail) Get().showFail();
  else unset("UIManager.ShowFail");
}

void MatchHooks::LevelStart(int32_t stage) {
  if (Get().levelStart) Get().levelStart(stage);
  else unset("StatisticData.OnStatistic_LevelStart");
}

void MatchHooks::LevelFail(int32_t stage) {
  if (Get().levelFail) Get().levelFail(stage);
  else unset("StatisticData.OnStatistic_LevelFail");
}

void MatchHooks::ShowInterstitial(float value) {
  if (Get().showInterstitial) Get().showInterstitial(value);
  else unset("GameAdvert.IsShowInterstitial");
}

void MatchHooks::ShowAward(engine::Node* awardImgObj, engine::Node* awardTextObj, const AwardData& data) {
  if (Get().showAward) Get().showAward(awardImgObj, awardTextObj, data);
  else unset("the reward display (OnShowAward)");
}

// No gold is added here: with the entry unset, the log line is the whole effect.
void MatchHooks::AddAwardAnim(const AwardData& data, engine::Vec3 startPos) {
  if (Get().addAwardAnim) Get().addAwardAnim(data, startPos);
  else unset("the coin flight (OnAddAwardAnim)");
}
