/*
 * Runs a two-step lesson by polling the runner, the pointer and the speed gauge each frame. The
 * steer step adds up sideways drag, and the opening of the gauge moves the lesson on to the tap
 * step, whether or not enough was steered. Enough taps, or the gauge closing, store the lesson as
 * shown and end it. Both steps share one hand animation, which is started once and then only has
 * its points updated.
 */
#include "modes/runner/qrn_mode_2_tutorial.h"

#include <cmath>

#include "data/user_data.h"
#include "engine/core/scene.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "match/qrn_game.h"
#include "modes/runner/qrn_mode_2_player.h"
#include "modes/runner/qrn_mode_2_ui_play.h"
#include "ui/tutorial_hand_anim.h"

TutorialHandAnim* Qrn_Mode_2_Tutorial::Hand() const {
  engine::Node* hand = m_Hand_Obj.get();
  return hand ? hand->getComponent<TutorialHandAnim>() : nullptr;
}

bool Qrn_Mode_2_Tutorial::IsShowing() const {
  TutorialHandAnim* hand = Hand();
  return step < 2 && hand && hand->IsPlaying();
}

// Screen pixels per canvas unit, or 1 without a canvas.
float Qrn_Mode_2_Tutorial::CanvasScale() const {
  auto* rect = node().getComponent<engine::RectTransform>();
  engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
  return canvas ? canvas->scaleFactor() : 1;
}

void Qrn_Mode_2_Tutorial::onEnable() {
  if (TutorialHandAnim* hand = Hand()) hand->Stop();
  else engine::setShown(m_Hand_Obj.get(), false);
  engine::setShown(m_Hint_Obj.get(), false);
}

void Qrn_Mode_2_Tutorial::onUpdate() {
  if (step >= 2) return;
  // The stored flag is read once, on the first update, and a lesson already given ends before
  // anything is drawn.
  if (!isChecked) {
    isChecked = true;
    if (UserData::IsTutorialShown(UserData::kTutorialRunner)) {
      Finish();
      return;
    }
  }
  Qrn_Mode_2_UIPlay* gauge = Qrn_Mode_2_UIPlay::instance;
  if (gauge && gauge->IsStart()) {
    // The steer hand must stop first; otherwise the tap step would find it playing and only move
    // its points instead of starting the taps.
    if (step == 0) Hide();
    step = 1;
  }
  if (step == 0) OnUpdate_Steer();
  else OnUpdate_Tap();
}

void Qrn_Mode_2_Tutorial::OnUpdate_Steer() {
  const engine::Pointer& pointer = engine::pointerOf(scene());
  // Dividing by the scale makes the goal independent of resolution: at scale 2, a drag of 320
  // pixels counts as 160 units.
  float scale = CanvasScale();
  // The press itself may jump the pointer from anywhere: only its moves count.
  if (pointer.held() && !pointer.pressed()) steered += std::abs(pointer.delta().x) / scale;
  Qrn_Mode_2_Player* runner = Qrn_Mode_2_Player::instance;
  Qrn_Game* game = Qrn_Game::instance;
  bool running = runner && game && game->gameState == GameState::Playing && runner->isMove && runner->moveState == 0;
  TutorialHandAnim* hand = Hand();
  // A held pointer hides the hand while the player steers; it returns on release if the total is
  // still short.
  if (steered >= steerToLearn || !running || !hand || pointer.held()) {
    Hide();
    return;
  }
  auto* rect = node().getComponent<engine::RectTransform>();
  engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
  engine::Vec2 screen = canvas ? canvas->screenSize() : engine::Vec2{1080, 1920};
  // On a 1080 by 1920 screen at scale 1, the default fields give y = 499.2 and a drag between x =
  // 370 and 710.
  engine::Vec2 middle{screen.x * 0.5f, screen.y * steerHeight};
  engine::Vec2 side{steerSpan * scale, 0};
  if (!hand->IsPlaying()) hand->PlayDrag(middle - side, middle + side, middle - side);
  else hand->SetPoints(middle - side, middle + side, middle - side);
  engine::setShown(m_Hint_Obj.get(), true);
  engine::setShown(m_PlayHint_Obj.get(), false);
}

void Qrn_Mode_2_Tutorial::OnUpdate_Tap() {
  Qrn_Mode_2_UIPlay* gauge = Qrn_Mode_2_UIPlay::instance;
  // This step is entered only with the gauge open, so a closed gauge here means its time has run
  // out.
  if (!gauge || !gauge->IsStart() || gauge->TapCount() >= tapsToLearn) {
    UserData::OnTutorialShown(UserData::kTutorialRunner);
    Finish();
    return;
  }
  TutorialHandAnim* hand = Hand();
  engine::Node* button = gauge->m_AddSpeed_Btn_Obj.get();
  auto* rect = button ? button->getComponent<engine::RectTransform>() : nullptr;
  if (!hand || !rect) return;
  // A little below the button's middle, so the hand does not hide its word.
  engine::Vec3 c = rect->worldCenter();
  engine::Vec2 at{c.x + rect->size().x * 0.12f * CanvasScale(), c.y - rect->size().y * 0.18f * CanvasScale()};
  if (!hand->IsPlaying()) hand->PlayTaps(at);
  else hand->SetPoints(at, at, at);
}

void Qrn_Mode_2_Tutorial::Hide() {
  if (TutorialHandAnim* hand = Hand(); hand && hand->IsPlaying()) hand->Stop();
  engine::setShown(m_Hint_Obj.get(), false);
}

// Step 2 makes onUpdate return at once from then on.
void Qrn_Mode_2_Tutorial::Finish() {
  Hide();
  engine::setShown(m_Hand_Obj.get(), false);
  step = 2;
}
