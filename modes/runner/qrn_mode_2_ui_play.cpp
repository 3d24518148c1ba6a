// The runner overlay: the speed gauge and the answer flashes.
#include "modes/runner/qrn_mode_2_ui_play.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "modes/runner/qrn_mode_2.h"
#include "modes/runner/qrn_mode_2_player.h"
#include "ui/screen_buttons.h"

void Qrn_Mode_2_UIPlay::onCreate() {
  instance = this;
  ScreenButtons::Bind(m_AddSpeed_Btn_Obj.get(), "m_AddSpeed_Btn_Obj", *this, [this] { OnClick_AddSpeed_Btn(); });
}

// Loads the tuning values from the mode, or keeps the current fields without one, and leaves the
// gauge hidden and stopped. The values must be read before curTime and the slider are set from
// them.
void Qrn_Mode_2_UIPlay::Init() {
  engine::setShown(m_Correct_Obj.get(), false);
  engine::setShown(m_Error_Obj.get(), false);
  if (Qrn_Mode_2* mode = Qrn_Mode_2::instance) {
    subSpeedVar = mode->ui_subSpeedVar;
    addSpeedVar = mode->ui_addSpeedVar;
    maxSpeed = mode->ui_maxSpeed;
    clickTime = mode->ui_clickTime;
  }
  engine::setShown(m_UI_Obj.get(), false);
  curTime = clickTime;
  ShowTime();
  curSpeed = 0;
  // The range is set before ShowSpeed, so the value is shown against the right maximum.
  if (engine::Slider* slider = m_CurSpeed_Slider.get()) slider->setMaxValue(maxSpeed);
  ShowSpeed();
  isStart = false;
}

void Qrn_Mode_2_UIPlay::ShowTime() {
  // Whole seconds left, counting the one running: 11 when the gauge opens at 10.
  if (engine::Text* text = m_Time_Text.get()) text->setText(std::to_string(static_cast<int>(curTime + 1)));
}

void Qrn_Mode_2_UIPlay::ShowSpeed() {
  if (engine::Slider* slider = m_CurSpeed_Slider.get()) slider->setValueWithoutNotify(curSpeed);
}

// Opens the gauge: it refills the time, empties the speed and tap count, and sets isStart, which
// lets onUpdate run the countdown.
void Qrn_Mode_2_UIPlay::OnGame_Win() {
  engine::setShown(m_UI_Obj.get(), true);
  curTime = clickTime;
  ShowTime();
  curSpeed = 0;
  ShowSpeed();
  tapCount = 0;
  isStart = true;
}

// Each tap adds a fixed step, which onUpdate then drains over time. The tap count never drains,
// and the tutorial reads it to judge progress.
void Qrn_Mode_2_UIPlay::OnClick_AddSpeed_Btn() {
  curSpeed += addSpeedVar;
  ++tapCount;
}

void Qrn_Mode_2_UIPlay::onUpdate() {
  if (!isStart) return;
  const float dt = time().delta;
  curTime -= dt;
  // Clearing isStart makes this branch run once per opening, so the runner gets its speed a single
  // time.
  if (curTime < 0) {
    // The value before this frame's drain is what the runner takes.
    isStart = false;
    engine::setShown(m_UI_Obj.get(), false);
    if (Qrn_Mode_2_Player* runner = Qrn_Mode_2_Player::instance) runner->SetMoveState_1_2(curSpeed);
    else engine::log::warn("speed gauge: the time is up but there is no runner to launch");
  }
  ShowTime();
  // The drain scales with frame time: at subSpeedVar 10, a frame of 0.02 s takes off 0.2. The
  // floor of 0 keeps an idle gauge from building up a debt that later taps would have to repay.
  curSpeed = std::max(curSpeed - dt * subSpeedVar, 0.0f);
  ShowSpeed();
}

// Hides the opposite mark before waiting, so a quick change of verdict does not show both, then
// takes its own mark down after one second.
engine::Sequence Qrn_Mode_2_UIPlay::IOnOption_Correct() {
  engine::setShown(m_Correct_Obj.get(), true);
  engine::setShown(m_Error_Obj.get(), false);
  co_await engine::waitSeconds(1.0f);
  engine::setShown(m_Correct_Obj.get(), false);
}

engine::Sequence Qrn_Mode_2_UIPlay::IOnOption_Error() {
  engine::setShown(m_Correct_Obj.get(), false);
  engine::setShown(m_Error_Obj.get(), true);
  co_await engine::waitSeconds(1.0f);
  engine::setShown(m_Error_Obj.get(), false);
}
