// The runner's on-screen overlay: the speed gauge shown while the runner
// waits at the finish (a countdown, a tap button and a slider; each tap adds
// speed, the gauge drains slowly, and at the end of the time its value goes
// into the runner's launch speed), and a one-second flash after each gate.
// Made by the in-play screen from "Prefabs/ModeUI/ModeUI_2".
#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/node.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

class Qrn_Mode_2_UIPlay final : public engine::Component {
 public:
  static inline Qrn_Mode_2_UIPlay* instance = nullptr;

  engine::Handle<engine::Node> m_UI_Obj;  // the gauge panel, shown only while tapping
  engine::Handle<engine::Text> m_Time_Text;
  engine::Handle<engine::Node> m_AddSpeed_Btn_Obj;
  engine::Handle<engine::Slider> m_CurSpeed_Slider;
  engine::Handle<engine::Node> m_Correct_Obj;
  engine::Handle<engine::Node> m_Error_Obj;
  float subSpeedVar = 0.1f;  // drain per second
  float addSpeedVar = 1;     // gain per tap
  float maxSpeed = 20;       // slider maximum; the value itself has no cap
  float clickTime = 10;      // tapping time, seconds
  float curSpeed = 0;

  void Init();
  void OnGame_Win();
  void OnClick_AddSpeed_Btn();
  void OnOption_Correct() { startSequence(IOnOption_Correct()); }
  void OnOption_Error() { startSequence(IOnOption_Error()); }
  engine::Sequence IOnOption_Correct();
  engine::Sequence IOnOption_Error();

  bool IsStart() const { return isStart; }
  // Taps since the gauge opened.
  int32_t TapCount() const { return tapCount; }
  float CurTime() const { return curTime; }

  template <class Table>
  static void describeFields(Table& t) {
    t.field("m_UI_Obj", &Qrn_Mode_2_UIPlay::m_UI_Obj);
    t.field("m_Time_Text", &Qrn_Mode_2_UIPlay::m_Time_Text);
    t.field("m_AddSpeed_Btn_Obj", &Qrn_Mode_2_UIPlay::m_AddSpeed_Btn_Obj);
    t.field("m_CurSpeed_Slider", &Qrn_Mode_2_UIPlay::m_CurSpeed_Slider);
    t.field("m_Correct_Obj", &Qrn_Mode_2_UIPlay::m_Correct_Obj);
    t.field("m_Error_Obj", &Qrn_Mode_2_UIPlay::m_Error_Obj);
    t.field("subSpeedVar", &Qrn_Mode_2_UIPlay::subSpeedVar);
    t.field("addSpeedVar", &Qrn_Mode_2_UIPlay::addSpeedVar);
    t.field("maxSpeed", &Qrn_Mode_2_UIPlay::maxSpeed);
    t.field("clickTime", &Qrn_Mode_2_UIPlay::clickTime);
  }

 protected:
  void onCreate() override;
  void onEnable() override { Init(); }
  void onDestroy() override {
    if (instance == this) instance = nullptr;
  }
  void onUpdate() override;

 private:
  void ShowTime();
  void ShowSpeed();

  float curTime = 0;
  bool isStart = false;
  int32_t tapCount = 0;
};
