// The autoplay bot's hand on the screens between levels. It taps the real
// buttons with the scripted pointer, at their place on screen, once they
// show, can be pressed and have come to rest, after a short human pause:
// the main screen's start, the ranking's close, the pass award's next, claim
// or "No, thanks", the win screen's plain claim or advert doubling, the fail
// screen's advert skip or try again; every few stages the shop (the other
// tab, an advert's gold, a lotto when the gold allows, wearing an owned item)
// and the settings (sound and vibration twice each, a language and back).
// Choices come from the bot's random stream. Nothing is called behind the
// screens' backs: a screen changes only by what a tap on it does.
//
// It keeps a ledger of what it saw paid (a win's gold at its claim, the
// shop advert's gold when the advert pays, a lotto's price when the gift
// opens) and of the adverts shown, so a run can check the store against it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/node.h"

namespace engine {
class Random;
class Scene;
struct AdSession;
}  // namespace engine

namespace app {

struct PilotLedger {
  int64_t goldSeen = 0;  // what the screens paid in, minus lotto prices
  int64_t goldPaid = 0;  // what the screens paid in
  int32_t winsClaimed = 0;
  int32_t passClaims = 0;      // pass-award claims asked (an advert may refuse)
  int32_t shopAdverts = 0;     // shop gold paid after an advert
  int32_t lottos = 0;
  int32_t worn = 0;
  int32_t shopVisits = 0;
  int32_t settingsVisits = 0;
  int32_t interstitials = 0;   // shown (opened on screen)
  int32_t rewarded = 0;        // shown (opened on screen)
  int32_t backedOut = 0;       // rewarded adverts the bot left early
};

class ScreenPilot {
 public:
  struct Options {
    engine::Vec2 screen{1080, 1920};
    int32_t shopEvery = 4;      // visit the shop before every this-many-th stage
    int32_t settingsEvery = 7;  // and the settings
    float backOutShare = 0.1f;  // rewarded adverts left at once
  };

  ScreenPilot(engine::Scene& scene, Options options, std::function<engine::Random&()> random);

  // Once per frame; `stagesDone` picks the stages that visit the shop and the
  // settings. Does nothing while a level is being played.
  void update(int32_t stagesDone);
  const PilotLedger& ledger() const { return ledger_; }
  // The last choice at an end screen ("plain", "x3", "retry", "skip", ...),
  // and taken from there (the next stage's line says it).
  std::string takeChoice();
  // Seconds of game time since a tap last changed anything.
  double idleSeconds() const;
  // The screen the bot waits on, for a message when it seems stuck.
  std::string waitingOn() const { return waitingOn_; }

 private:
  enum class Step { TabOther, AdvertGold, Lotto, Wear, Close, Sound, Shake, LanguageOpen, LanguagePick, Done };

  bool tap(engine::Node* obj);
  bool stepOverdue();
  bool pressable(engine::Node* obj) const;
  bool ready() const;
  void watchAdverts();
  void watchPayouts();
  void onMain(int32_t stagesDone);
  void onWin();
  void onPassAward();
  void onFail();
  void onShop();
  void onSetting();
  void onGift();
  double now() const;
  void note(std::string choice);

  engine::Scene& scene_;
  Options options_;
  std::function<engine::Random&()> random_;
  PilotLedger ledger_;
  double nextTapAt_ = 0;
  double lastActionAt_ = 0;
  std::string waitingOn_;
  std::string choice_;
  // The button about to be tapped and where it was last frame: a button
  // still sliding in is tapped once it has come to rest.
  engine::Handle<engine::Node> aim_;
  engine::Vec3 aimAt_;
  int32_t aimStill_ = 0;
  // Per opening of an end screen: the choice made, and whether its advert was asked.
  uint64_t seenSession_ = 0;
  bool winChoiceMade_ = false, winDouble_ = false, winAsked_ = false, winTaken_ = false;
  bool passChoiceMade_ = false, passClaim_ = false, passAsked_ = false;
  bool failChoiceMade_ = false, failSkip_ = false, failAsked_ = false;
  int32_t visitedShopFor_ = -1, visitedSettingsFor_ = -1;
  std::vector<Step> script_;  // the shop or settings visit's steps left
  size_t stepsLeft_ = 0;
  double stepSince_ = 0;
  int32_t languageBefore_ = 0, languageTo_ = 0;
  int32_t lottoPrice_ = 0;
  bool lottoAsked_ = false;
  double lottoAskedAt_ = 0;
  bool giftSeen_ = false;
  int32_t shopAdvertGold_ = 0;
  uint64_t eventsSeen_ = 0;
};

}  // namespace app
