// The tutorial's hand on a screen canvas: it plays a gesture over and over
// until stopped. A drag appears at its start, presses, moves by way of a
// second point to its end, lets go and fades; taps press and let go in place.
// Positions are window pixels (the world positions of a screen canvas); the
// hand's pivot is its fingertip, so the fingertip is where it touches. It
// never takes a touch: its picture is no raycast target.
#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class UiImage;
}

class TutorialHandAnim : public engine::Component {
 public:
  float appearTime = 0.3f;   // fade in at the start point
  float pressTime = 0.2f;    // finger goes down
  float moveTime = 0.9f;     // each of the drag's two legs
  float releaseTime = 0.2f;  // finger lifts
  float fadeTime = 0.3f;
  float restTime = 0.6f;     // hidden between two gestures
  float tapTime = 0.35f;     // one tap, down and up
  float pressedScale = 0.82f;

  template <class Table>
  static void describeFields(Table& t) {
    t.field("appearTime", &TutorialHandAnim::appearTime);
    t.field("pressTime", &TutorialHandAnim::pressTime);
    t.field("moveTime", &TutorialHandAnim::moveTime);
    t.field("releaseTime", &TutorialHandAnim::releaseTime);
    t.field("fadeTime", &TutorialHandAnim::fadeTime);
    t.field("restTime", &TutorialHandAnim::restTime);
    t.field("tapTime", &TutorialHandAnim::tapTime);
    t.field("pressedScale", &TutorialHandAnim::pressedScale);
  }

  // A drag from `from` by way of `via` to `to`.
  void PlayDrag(engine::Vec2 from, engine::Vec2 via, engine::Vec2 to);
  void PlayTaps(engine::Vec2 at);
  // Moves the gesture without restarting it (the thing it points at moved).
  void SetPoints(engine::Vec2 from, engine::Vec2 via, engine::Vec2 to);
  void Stop();

  bool IsPlaying() const { return isPlaying; }
  // The finger is down (drags: from the press to the release).
  bool IsPressed() const;
  // How far along the drag the finger is: 0 at `from`, 0.5 at `via`, 1 at `to`.
  float DragProgress() const;
  // The finger's distance from `from`, window pixels.
  engine::Vec2 DragOffset() const;
  float CycleTime() const;

 protected:
  void onUpdate() override;

 private:
  engine::UiImage* Image() const;
  void Show();

  bool isPlaying = false;
  bool isTaps = false;
  engine::Vec2 fromPos, viaPos, toPos;
  float curTime = 0;  // into the current cycle
};
