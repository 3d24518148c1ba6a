// The transition opened over the main screen after every win, restart or
// skip: a picture shrinks from very large to its own size and grows back,
// hiding the level being rebuilt behind it, then the transition closes itself.
#pragma once
#include <cstdint>

#include "engine/core/handle.h"
#include "engine/core/node.h"
#include "ui/ui_parent.h"

class UI_CutTo : public UIParent {
 public:
  engine::Handle<engine::Node> m_Panel_Obj_0;  // the scaled picture
  float startScale = 100;  // at the start of the first half and the end of the second
  float endScale = 1;      // between the halves
  float time = 0.5f;       // seconds of game time of each half
  float curTime = 0;
  int32_t type = 0;  // 0 first half, 1 second half
  bool isStart = false;

  template <class Table>
  static void describeFields(Table& t) {
    UIParent::describeFields(t);
    t.field("m_Panel_Obj_0", &UI_CutTo::m_Panel_Obj_0);
    t.field("startScale", &UI_CutTo::startScale);
    t.field("endScale", &UI_CutTo::endScale);
    t.field("time", &UI_CutTo::time);
  }

  void OpenPanel() override;
  void ClosePanel() override;
  // Starts the first half; the opening does the same.
  void Init();
  void OnType_0();
  void OnType_1();
  void OnClose();

 protected:
  void onUpdate() override;

 private:
  // Puts the picture at scale `from` and tweens it to `to` over one half.
  void ScalePicture(float from, float to);
};
