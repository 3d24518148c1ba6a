/*
 * Teaches the throw by demonstration. Each frame onUpdate first settles whether the lesson is
 * still wanted; OnUpdate_Lesson then either hides it or picks an option on the gate ahead, asks
 * the player for the drags that reach it and plays them through TutorialHandAnim. ShowArc turns
 * the hand's present offset back into an aim and draws it with the player's own line, so
 * isArcShown records that the lesson drew that line and has to clean it.
 */
#include "modes/duel/qrn_duel_tutorial.h"

#include <algorithm>
#include <cmath>

#include "data/user_data.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "match/qrn_game.h"
#include "match/qrn_option.h"
#include "match/qrn_problem.h"
#include "modes/duel/qrn_duel_mode.h"
#include "modes/duel/qrn_duel_player.h"
#include "ui/tutorial_hand_anim.h"

TutorialHandAnim* Qrn_DuelTutorial::Hand() const {
  engine::Node* hand = m_Hand_Obj.get();
  return hand ? hand->getComponent<TutorialHandAnim>() : nullptr;
}

bool Qrn_DuelTutorial::IsShowing() const {
  TutorialHandAnim* hand = Hand();
  return !isDone && hand && hand->IsPlaying();
}

void Qrn_DuelTutorial::onEnable() {
  if (TutorialHandAnim* hand = Hand()) hand->Stop();
  else engine::setShown(m_Hand_Obj.get(), false);
  engine::setShown(m_Hint_Obj.get(), false);
  isArcShown = false;
  idle = idleTime;  // the first demonstration needs no wait
}

void Qrn_DuelTutorial::onDisable() {
  Qrn_DuelPlayer* player = DuelPlayerOf(family);
  if (player && isArcShown) player->OnLine_Clean();
  isArcShown = false;
}

void Qrn_DuelTutorial::onUpdate() {
  if (isDone) return;
  // The stored flag is read once, on the first update. Finish can take nullptr here because the
  // lesson has drawn no arc yet.
  if (!isChecked) {
    isChecked = true;
    if (UserData::IsTutorialShown(UserData::kTutorialDuel)) {
      Finish(nullptr);
      return;
    }
  }
  Qrn_DuelPlayer* player = DuelPlayerOf(family);
  if (!player) {
    Hide(nullptr);
    return;
  }
  // The player lives across stages: only hits made while the lesson is up count.
  if (hitsBefore < 0) hitsBefore = player->HitThrows();
  // A player who arrives with 3 hits sets hitsBefore to 3, so the lesson ends when the count
  // reaches 4.
  if (player->HitThrows() > hitsBefore) {
    UserData::OnTutorialShown(UserData::kTutorialDuel);
    Finish(player);
    return;
  }
  OnUpdate_Lesson(*player);
}

void Qrn_DuelTutorial::OnUpdate_Lesson(Qrn_DuelPlayer& player) {
  const engine::Pointer& pointer = engine::pointerOf(scene());
  if (pointer.held() || pointer.released()) {
    // The player's own drag draws the arc now.
    idle = 0;
    // The claim on the line is dropped first and Hide gets no player, so the arc of the real drag
    // is not wiped. The release frame counts as a touch too, and the idle wait starts again from
    // there.
    isArcShown = false;
    Hide(nullptr);
    return;
  }
  idle += time().delta;
  Qrn_Game* game = Qrn_Game::instance;
  engine::Vec3 target;
  // TargetAhead stands last so that the options are searched only once the other conditions hold.
  // IsWin is tested as well because kCanThrow also covers steering the final ball.
  bool ready = game && game->gameState == GameState::Playing && player.CannotThrowReason() == Qrn_DuelPlayer::kCanThrow &&
               !player.IsWin() && idle >= idleTime && TargetAhead(player, target);
  TutorialHandAnim* hand = Hand();
  if (!ready || !hand) {
    Hide(&player);
    return;
  }
  // The drag is chosen before each gesture and kept through it.
  engine::Vec2 from = BallOnScreen(player);
  if (!hand->IsPlaying() || hand->DragProgress() <= 0) {
    player.DragToward(target, player.G, drag);
    // The short throw lands on the ground part of the way to the gate.
    engine::Vec3 at = player.node().position();
    // With the player at z 10, the target at z 20 and a share of 0.5, the short throw is aimed at
    // z 15.
    engine::Vec3 shortOf = at + (target - at) * shortShare;
    shortOf.y = 0;
    player.DragToward(shortOf, player.G, dragShort);
  }
  engine::Vec2 via = from + dragShort;
  // The start point is taken anew each frame and SetPoints passes it to the running gesture, while
  // both drags keep their values.
  if (!hand->IsPlaying()) hand->PlayDrag(from, via, from + drag);
  else hand->SetPoints(from, via, from + drag);
  engine::setShown(m_Hint_Obj.get(), true);
  engine::setShown(m_PlayHint_Obj.get(), false);
  ShowArc(player);
}

// The first closed gate in list order that is not behind the player decides: if it is too far or
// has no option holder the answer is false, and later gates are not tried.
bool Qrn_DuelTutorial::TargetAhead(Qrn_DuelPlayer& player, engine::Vec3& target) const {
  Qrn_DuelMode* mode = DuelModeOf(family);
  if (!mode) return false;
  const engine::Vec3 at = player.node().position();
  for (const auto& handle : mode->PlayerProblems()) {
    engine::Node* gate = handle.get();
    engine::Node* first = gate ? gate->child(0) : nullptr;
    Qrn_Problem* problem = first ? first->getComponent<Qrn_Problem>() : nullptr;
    if (!problem || problem->IsOpen() || gate->position().z < at.z) continue;
    // With a range of 14 and the player at z 10, a gate at z 24 still counts and one at z 25 does
    // not.
    if (gate->position().z - at.z > throwRange) return false;
    engine::Node* holder = problem->m_OptionTra_Obj.get();
    if (!holder) return false;
    bool found = false;
    float best = 0;
    for (const auto& child : holder->children()) {
      auto* option = child->getComponent<Qrn_Option>();
      if (!child->activeInHierarchy() || !option || !option->IsArmed()) continue;
      // Sideways distance is measured from the player's own x. On a tie the earlier child stays
      // chosen.
      float off = std::abs(child->position().x - at.x);
      if (!found || off < best) {
        found = true;
        best = off;
        target = child->position();
      }
    }
    return found;
  }
  return false;
}

// Converts canvas units to screen pixels: at a scale of 1.5, a touchBelow of 50 becomes 75 pixels.
float Qrn_DuelTutorial::CanvasScale() const {
  auto* rect = node().getComponent<engine::RectTransform>();
  engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
  return canvas ? canvas->scaleFactor() : 1;
}

engine::Vec2 Qrn_DuelTutorial::BallOnScreen(Qrn_DuelPlayer& player) const {
  auto* rect = node().getComponent<engine::RectTransform>();
  engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
  engine::Vec2 screen = canvas ? canvas->screenSize() : engine::Vec2{1080, 1920};
  // Without a camera (a headless scene) the hand sits where a thumb rests.
  engine::Vec2 rest{screen.x * 0.5f, screen.y * 0.3f};
  engine::Camera* camera = engine::Camera::main(scene());
  engine::Node* ball = player.BallObj();
  if (!camera || !ball) return rest;
  engine::Vec3 p = camera->worldToScreenPoint(ball->position(), screen);
  // A point behind the camera has no usable screen position.
  if (p.z <= 0) return rest;
  // A little below the ball, so the hand leaves the ball and the start of the
  // arc in sight; clear of the edges, with room above for the drag.
  p.y -= touchBelow * CanvasScale();
  // On a 1080 by 1920 screen this keeps x within 162 to 918 and y within 230.4 to 960.
  return {std::clamp(p.x, screen.x * 0.15f, screen.x * 0.85f), std::clamp(p.y, screen.y * 0.12f, screen.y * 0.5f)};
}

void Qrn_DuelTutorial::ShowArc(Qrn_DuelPlayer& player) {
  TutorialHandAnim* hand = Hand();
  if (!hand || !hand->IsPressed()) {
    if (isArcShown) player.OnLine_Clean();
    isArcShown = false;
    return;
  }
  // The same aim a real drag of this length gives (see OnUpdate_AimAtLine).
  engine::Vec2 d = hand->DragOffset();
  // Normalizing makes the drag change only the direction, not the speed. With the default values,
  // 100 pixels down turns (0, 0.45, 1) into (0, -0.15, 1), which is then scaled to length 20.
  engine::Vec3 aim = player.startPos;
  aim.x += d.x * 0.01f * player.posSpeed;
  aim.y += d.y * 0.01f * player.posSpeed;
  player.OnDrawLine(aim.normalized() * player.launchSpeed);
  isArcShown = true;
}

// Without a player the arc is only forgotten, not cleaned.
void Qrn_DuelTutorial::Hide(Qrn_DuelPlayer* player) {
  if (TutorialHandAnim* hand = Hand(); hand && hand->IsPlaying()) hand->Stop();
  engine::setShown(m_Hint_Obj.get(), false);
  if (player && isArcShown) player->OnLine_Clean();
  isArcShown = false;
}

// Hide runs first so that an arc still on the player's line is cleaned before isDone stops further
// updates.
void Qrn_DuelTutorial::Finish(Qrn_DuelPlayer* player) {
  Hide(player);
  engine::setShown(m_Hand_Obj.get(), false);
  isDone = true;
}
