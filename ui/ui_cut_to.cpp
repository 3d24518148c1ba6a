/*
 * Plays a two-part scale animation timed by its own clock rather than by the tween's end. Opening
 * resets the clock and starts the first half; onUpdate adds up game time, switches to the second
 * half, then closes the screen through UIManager, which comes back into ClosePanel.
 */
#include "ui/ui_cut_to.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "ui/ui_manager.h"

void UI_CutTo::OpenPanel() {
  isStart = false;
  OnType_0();
  isStart = true;
  UIParent::OpenPanel();
}

void UI_CutTo::ClosePanel() {
  // A running tween would otherwise go on scaling the picture after the screen has closed.
  if (engine::Node* picture = m_Panel_Obj_0.get()) engine::tween::kill(picture);
  UIParent::ClosePanel();
}

void UI_CutTo::Init() {
  isStart = false;
  OnType_0();
  isStart = true;
}

void UI_CutTo::OnType_0() {
  curTime = 0;
  type = 0;
  ScalePicture(startScale, endScale);
}

void UI_CutTo::OnType_1() {
  curTime = 0;
  type = 1;
  ScalePicture(endScale, startScale);
}

void UI_CutTo::ScalePicture(float from, float to) {
  engine::Node* picture = m_Panel_Obj_0.get();
  if (!picture) {
    // Only the picture is lost here: the clock still runs, so the screen closes itself as usual.
    engine::log::warn("UI_CutTo on %s: no m_Panel_Obj_0; the transition shows nothing", node().path().c_str());
    return;
  }
  engine::tween::kill(picture);  // a reopening starts from the first half
  picture->setLocalScale(engine::Vec3{from, from, from});
  engine::tween::scale(picture, to, time);
}

void UI_CutTo::onUpdate() {
  if (!isStart) return;
  curTime += engine::Component::time().delta;
  // With time at 0.5 each half ends on the first frame that reaches 0.5 s; the excess is dropped
  // because OnType_1 sets curTime back to 0.
  if (curTime < time) return;
  if (type == 0) {
    OnType_1();
  } else {
    isStart = false;
    OnClose();
  }
}

void UI_CutTo::OnClose() { UIManager::CloseUI(&node()); }
