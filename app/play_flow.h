// How `--play` goes on between levels while the screens after a level do not
// exist yet: it makes the calls those screens will make. After a win the
// stage cache records the won stage (which also raises list 4's recent level)
// and the next stage is built and started; after a fail the same stage is
// built again. A stage whose mode has no template is skipped (the stage
// advances) with a log line. Each step says in the log what it stands in for.
#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/sequence.h"

class PlayFlow : public engine::Component {
 public:
  // False when someone else (the autoplay bot) runs the levels: the flow then
  // only puts the screens aside once the loading screen has opened.
  bool driveLevels = true;
  // Game seconds between the end of a level and the next start.
  float pauseBetweenLevels = 1.0f;
  // Stops after this many levels have ended (0: never), for timed runs.
  int32_t levelLimit = 0;
  int32_t levelsEnded() const { return levelsEnded_; }

  // Builds the stored stage and starts it, as the main screen's start button does.
  void StartStage();

 protected:
  void onStart() override;
  void onDestroy() override;

 private:
  void OnWin();
  void OnFail();
  engine::Sequence IStart();
  engine::Sequence INextStage(bool won);
  // The placeholder screens cover the world; the start button will close them.
  void PutScreensAside();

  int32_t levelsEnded_ = 0;
  bool waiting_ = false;
};
