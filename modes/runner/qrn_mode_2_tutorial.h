// The lesson of the first runner stage, on the runner's in-play overlay:
// while the runner runs, a hand drags left and right (the steer) until the
// player has steered; when the speed gauge opens, a hand taps its button
// until the player has tapped a few times or the gauge closes. Then the
// lesson is stored as given and never shows again. It never takes a touch.
#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/node.h"

class TutorialHandAnim;

class Qrn_Mode_2_Tutorial final : public engine::Component {
 public:
  engine::Handle<engine::Node> m_Hand_Obj;      // carries TutorialHandAnim
  engine::Handle<engine::Node> m_Hint_Obj;      // the steer line under the hand
  engine::Handle<engine::Node> m_PlayHint_Obj;  // the overlay's own short hint, put aside meanwhile
  float steerToLearn = 160;  // canvas units of sideways drag that end the steer lesson
  int32_t tapsToLearn = 3;
  float steerSpan = 170;     // canvas units each side of the middle the hand drags
  float steerHeight = 0.26f;  // of the canvas height, where the hand drags

  template <class Table>
  static void describeFields(Table& t) {
    t.field("m_Hand_Obj", &Qrn_Mode_2_Tutorial::m_Hand_Obj);
    t.field("m_Hint_Obj", &Qrn_Mode_2_Tutorial::m_Hint_Obj);
    t.field("m_PlayHint_Obj", &Qrn_Mode_2_Tutorial::m_PlayHint_Obj);
    t.field("steerToLearn", &Qrn_Mode_2_Tutorial::steerToLearn);
    t.field("tapsToLearn", &Qrn_Mode_2_Tutorial::tapsToLearn);
    t.field("steerSpan", &Qrn_Mode_2_Tutorial::steerSpan);
    t.field("steerHeight", &Qrn_Mode_2_Tutorial::steerHeight);
  }

  // 0 steer, 1 tap, 2 done.
  int32_t Step() const { return step; }
  bool IsShowing() const;

 protected:
  void onEnable() override;
  void onUpdate() override;

 private:
  void OnUpdate_Steer();
  void OnUpdate_Tap();
  void Hide();
  void Finish();
  TutorialHandAnim* Hand() const;
  float CanvasScale() const;

  bool isChecked = false;
  int32_t step = 0;
  float steered = 0;  // canvas units dragged sideways so far
};
