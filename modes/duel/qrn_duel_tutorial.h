// The lesson of the first duel stage, on the duel's in-play overlay: in front
// of a closed gate, while the player's hand holds a ball and the screen is not
// touched, a hand presses near the ball, drags down until the marker lands
// half way to the gate, then up to the drag that throws at it, and lets go; the player's
// own aim arc and landing marker follow the hand. It loops until one of the player's throws touches an option;
// then the lesson is stored as given and never shows again. A touch of the
// player's own puts it aside for a moment; it never takes the touch.
#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/node.h"

class Qrn_DuelPlayer;
class TutorialHandAnim;

class Qrn_DuelTutorial final : public engine::Component {
 public:
  engine::Handle<engine::Node> m_Hand_Obj;  // carries TutorialHandAnim
  engine::Handle<engine::Node> m_Hint_Obj;  // the line under the hand
  engine::Handle<engine::Node> m_PlayHint_Obj;  // the overlay's own short hint, put aside meanwhile
  int32_t family = 1;                       // 1 or 3: whose player it teaches
  float throwRange = 14;                    // from the gate, along the track
  float idleTime = 1.2f;                    // after a touch, before the hand comes back
  float shortShare = 0.5f;                  // of the way to the gate, where the short throw lands
  float touchBelow = 50;                    // canvas units below the ball the hand presses

  template <class Table>
  static void describeFields(Table& t) {
    t.field("m_Hand_Obj", &Qrn_DuelTutorial::m_Hand_Obj);
    t.field("m_Hint_Obj", &Qrn_DuelTutorial::m_Hint_Obj);
    t.field("m_PlayHint_Obj", &Qrn_DuelTutorial::m_PlayHint_Obj);
    t.field("family", &Qrn_DuelTutorial::family);
    t.field("throwRange", &Qrn_DuelTutorial::throwRange);
    t.field("idleTime", &Qrn_DuelTutorial::idleTime);
    t.field("shortShare", &Qrn_DuelTutorial::shortShare);
    t.field("touchBelow", &Qrn_DuelTutorial::touchBelow);
  }

  bool IsDone() const { return isDone; }
  bool IsShowing() const;

 protected:
  void onEnable() override;
  // The overlay closes (a win, a fail): no demonstration arc is left behind.
  void onDisable() override;
  void onUpdate() override;

 private:
  void OnUpdate_Lesson(Qrn_DuelPlayer& player);
  // The point of the gate ahead a demonstration throw goes to: its shown
  // option nearest the track's middle. False without a gate in range.
  bool TargetAhead(Qrn_DuelPlayer& player, engine::Vec3& target) const;
  // Where the ball in the hand is on the screen, in window pixels.
  engine::Vec2 BallOnScreen(Qrn_DuelPlayer& player) const;
  float CanvasScale() const;
  void ShowArc(Qrn_DuelPlayer& player);
  void Hide(Qrn_DuelPlayer* player);
  void Finish(Qrn_DuelPlayer* player);
  TutorialHandAnim* Hand() const;

  bool isChecked = false;
  bool isDone = false;
  bool isArcShown = false;
  float idle = 0;  // seconds since the last touch
  int32_t hitsBefore = -1;  // the player's hits when the lesson began
  engine::Vec2 drag;       // that throws at the gate, pixels
  engine::Vec2 dragShort;  // that throws short of it
};
