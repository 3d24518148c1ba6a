// Stands in for the screens that follow a win until they are built, and with
// `--play` plays through the screens as a player in a hurry would: it presses
// start on the main screen as soon as that opens, after a fail presses the
// fail screen's restart as soon as it shows, and after a win closes the
// ranking, goes on from the pass award and takes the plain reward. After a win,
// while the screens that follow a win are not built yet, it makes the calls
// they will make: the stage cache records the won stage (which also raises
// list 4's recent level) and the main screen opens again under the
// transition. A stage that cannot be built (level record or mode missing)
// stops the presses with a log line and never advances the stored stage.
// Each stand-in step says so in the log.
//
// With driveLevels off (the autoplay bot runs the levels through the match
// controller) it only puts the screens aside once the loading screen has
// opened, so that no screen rebuilds the level under the bot.
#pragma once
#include <cstdint>
#include <functional>

#include "data/ui_config.h"
#include "engine/core/component.h"
#include "engine/core/sequence.h"

class PlayFlow : public engine::Component {
 public:
  bool driveLevels = true;
  // `--play`: press start and restart. Off, the player presses them and the
  // flow only stands in for the screens after a win.
  bool pressButtons = true;
  // Game seconds between the end of a level and the next press.
  float pauseBetweenLevels = 1.0f;
  // Stops after this many levels have ended (0: never), for timed runs.
  int32_t levelLimit = 0;
  int32_t levelsEnded() const { return levelsEnded_; }

  // True when the screen under `id` has a component of its own, not the
  // bare panel that stands in for a screen not built yet.
  static bool IsBuilt(UI_Config::UIID id);

 protected:
  void onStart() override;
  void onDestroy() override;

 private:
  void OnWin();
  void OnFail();
  engine::Sequence IStart();
  engine::Sequence IPressStart();
  engine::Sequence IAfterWin();
  engine::Sequence IPressWinScreens();
  engine::Sequence IAfterFail();
  // Presses the main screen's start; a stage that cannot be built is an error.
  // False when nothing started.
  bool PressStart();
  bool LimitReached() const { return levelLimit > 0 && levelsEnded_ >= levelLimit; }

  int32_t levelsEnded_ = 0;
  bool waiting_ = false;
  std::function<void()> uiShowWin_, uiShowFail_;  // the hooks as the screens set them
};
