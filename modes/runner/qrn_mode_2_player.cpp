// The runner: running and steering, the gates' effect, the walk in, the jump.
#include "modes/runner/qrn_mode_2_player.h"

#include <algorithm>

#include "data/static_data.h"
#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/anim/animator.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/template.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input_system.h"
#include "engine/physics/rigid_body.h"
#include "engine/tween/tweens.h"
#include "match/qrn_camera_share.h"
#include "match/qrn_game.h"
#include "modes/duel/qrn_player_hand.h"
#include "modes/runner/qrn_mode_2.h"
#include "modes/runner/qrn_mode_2_seesaw.h"
#include "modes/runner/qrn_mode_2_ui_play.h"

namespace {
// Moves the runner through a level as a small state machine. In moveState 0 it runs forward and
// follows the drag, in 1 it walks to the finish point, in 2 it flies through the jump and in 3 it
// has landed. OnUpdate_Move does the per-frame motion, while triggers and timed sequences change
// the state. isMove switches all of this off during the pauses between them. Gates change
// launchSpeed and the body size on the way, and the speed gauge overlay takes over between the
// walk and the jump.
constexpr float kArrived = 0.2f;
constexpr float kPulseSeconds = 0.1f;
// Lower bound on curScale, so repeated wrong answers cannot shrink the runner to nothing or turn
// its scale negative.
constexpr float kMinScale = 0.3f;
constexpr float kPixelsToUnits = 0.01f;
}  // namespace

void Qrn_Mode_2_Player::SetAnimState(int32_t state) {
  animState = state;
  if (engine::Animator* a = animator.get()) a->setInteger("AnimState", state);
}

// With velocity and gravity off, the jump's own arithmetic and the landing tween alone decide the
// height.
void Qrn_Mode_2_Player::StopBody() {
  if (auto* body = node().getComponent<engine::RigidBody>()) {
    body->setVelocity(engine::Vec3::zero());
    body->setUseGravity(false);
  }
}

void Qrn_Mode_2_Player::Init() {
  if (Qrn_Mode_2* mode = Qrn_Mode_2::instance) {
    moveSpeedX = mode->moveSpeedX;
    moveSpeedZ = mode->moveSpeedZ;
  }
  if (engine::Node* effect = m_Effect_Obj.get()) effect->setActive(false);
  OnPlayer_Idle();
  node().setEulerAngles({0, 0, 0});
  if (engine::Node* model = m_PersonModel_Obj.get()) {
    // Running tweens are stopped before the rotation and scale are written, otherwise they would
    // overwrite the reset values.
    engine::tween::kill(model);
    model->setLocalEulerAngles({0, 0, 0});
    if (auto* hand = model->getComponent<Qrn_PlayerHand>()) hand->OnIsIkActive_False();
  }
  engine::tween::kill(&node());
  curScale = 1;
  node().setLocalScale(engine::Vec3::one());
  isMove = false;
  moveState = 0;

  int32_t recentHat = UserData::GetRecentHat();
  // The hat already worn is kept when the selection has not changed. An id of 0 means none has
  // been put on yet and goes on to the lookup.
  if (hatID != 0 && hatID == recentHat) return;
  if (engine::Node* old = hatObj.get()) scene().destroy(old);
  hatObj = nullptr;
  // Stored before the template is loaded, so a hat that cannot be shown is not tried again until
  // the selection changes.
  hatID = recentHat;
  if (hatID <= 0) return;
  const HatData* data = UI_Config::GetHatData(hatID);
  auto prefab = data ? UI_Config::LoadObj(data->prefab) : nullptr;
  if (!prefab || !m_Hat_Tra) {
    engine::log::warn("runner: hat %d cannot be shown (no record, template or hat anchor)", hatID);
    return;
  }
  hatObj = engine::instantiate(scene(), prefab.get(), m_Hat_Tra.get());
  if (engine::Node* hat = hatObj.get()) hat->setLocalPosition({0, 0, 0});
}

void Qrn_Mode_2_Player::OnPlayer_Idle() {
  SetAnimState(0);
  if (engine::Animator* a = animator.get()) a->speed = 1;
  // Equal points mean a drag of zero, so no old movement is left over.
  mouseStartPos = mouseEndPos;
}

void Qrn_Mode_2_Player::OnGame_Start() {
  isMove = true;
  // Each run starts from the mode's base value, 20 by default, and drops what earlier gates added.
  launchSpeed = Qrn_Mode_2::instance ? Qrn_Mode_2::instance->launchStartSpeed : launchSpeed;
  moveState = 0;
  SetAnimState(1);
  if (engine::Animator* a = animator.get()) a->speed = animatorSpeed;
  mouseStartPos = mouseEndPos;
}

void Qrn_Mode_2_Player::OnUpdate_Move() {
  if (!isMove || !Qrn_Game::IsPlaying()) return;
  const float dt = time().delta;
  switch (moveState) {
    case 0: {
      node().translate({0, 0, moveSpeedZ * dt}, true);
      const engine::Pointer& pointer = engine::pointerOf(scene());
      const engine::Vec3 at{pointer.position().x, pointer.position().y, 0};
      // Both points start under the pointer, so pressing far from the last touch does not make the
      // runner leap sideways.
      if (pointer.pressed()) mouseStartPos = mouseEndPos = at;
      if (pointer.held()) {
        mouseEndPos = at;
        engine::Vec3 d = mouseEndPos - mouseStartPos;
        d.z = 0;
        const float D = engine::distance(mouseStartPos, mouseEndPos);
        // A pointer at rest gives D = 0 and no direction to normalise.
        const engine::Vec3 n = D > 0 ? d.normalized() : engine::Vec3::zero();
        engine::Vec3 p = node().position();
        // D times n.x is just the horizontal drag in pixels. At moveSpeedX 3 a drag of 30 moves
        // the runner 3 * 30 * 0.01 = 0.9 units. Frame time plays no part, since the drag itself is
        // the distance.
        p.x = std::clamp(p.x + moveSpeedX * (D * n.x * kPixelsToUnits), -kSteerLimit, kSteerLimit);
        p.z = p.z + moveSpeedX * (D * n.z * kPixelsToUnits);
        p.y = 0;
        node().setPosition(p);
        // The drag is used up each frame; otherwise the same pixels would be added again in the
        // next one.
        mouseStartPos = mouseEndPos;
      }
      if (pointer.released()) mouseStartPos = mouseEndPos = at;
      break;
    }
    case 1: {
      engine::Vec3 p = node().position();
      if (engine::distance(p, movePos) < kArrived) {
        SetMoveState_1_1();
        break;
      }
      if (engine::Node* model = m_PersonModel_Obj.get()) model->lookAt(movePos);
      engine::Vec3 to = movePos - p;
      const float step = moveSpeedZ * dt;
      const float left = to.length();
      // The last step is cut to the remaining distance so the runner cannot overshoot and turn
      // back. At a step of 0.3 with 0.25 left it lands exactly on movePos, and the next frame
      // counts as arrived.
      node().setPosition(left <= step ? movePos : p + to * (step / left));
      break;
    }
    case 2:
      // Gravity is applied before the move: with speed 5, jumpSpeedG 10 and a frame of 0.1 the
      // speed drops to 4 and the runner rises 0.4.
      jumpSpeedY -= jumpSpeedG * dt;
      node().translate({0, jumpSpeedY * dt, jumpSpeedZ * dt}, true);
      break;
    default:
      break;
  }
}

void Qrn_Mode_2_Player::onTriggerEnter(engine::Node& other) {
  if (!isMove) return;
  if (other.layer() == engine::Layers::find(StaticData::GameWin)) {
    // The walk aims at the trigger's parent when it has one, otherwise at the trigger itself.
    engine::Node* point = other.parent() ? other.parent() : &other;
    movePos = point->position();
    moveState = 1;
    return;
  }
  // A wall counts only during the jump, and the first one ends it, because moveState then becomes
  // 3.
  if (moveState != 2 || other.layer() != engine::Layers::find(StaticData::Wall)) return;
  SetAnimState(5);
  moveState = 3;
  StopBody();
  engine::Vec3 p = node().position();
  engine::tween::move(&node(), engine::Vec3{p.x, other.position().y + 0.3f, p.z}, 0.2f);
}

void Qrn_Mode_2_Player::SetMoveState_1_1() { startSequence(ISetMoveState_1_1()); }

void Qrn_Mode_2_Player::SetMoveState_1_2(float _speed) {
  // Adds to what the gates left: a start of 20 with two right answers at 4 each is 28, and a
  // _speed of 5 makes it 33.
  launchSpeed += _speed;
  startSequence(ISetMoveState_1_2());
}

engine::Sequence Qrn_Mode_2_Player::ISetMoveState_1_1() {
  // Needed at once: moveState is still 1 and the runner is within reach of movePos, so the next
  // update would start this sequence again.
  isMove = false;
  SetAnimState(0);
  if (engine::Node* model = m_PersonModel_Obj.get()) model->lookAt(node().position() + engine::Vec3{0, 0, 1});
  if (engine::Node* effect = m_Effect_Obj.get()) effect->setActive(true);
  co_await engine::waitSeconds(0.1f);
  SetAnimState(2);
  if (Qrn_Mode_2_UIPlay* overlay = Qrn_Mode_2_UIPlay::instance) {
    overlay->OnGame_Win();
  } else {
    // Without the gauge there is nothing to wait for: jump with what was earned.
    engine::log::warn("runner: no speed gauge overlay; the runner jumps at once");
    StartJump();
  }
}

engine::Sequence Qrn_Mode_2_Player::ISetMoveState_1_2() {
  if (engine::Node* effect = m_Effect_Obj.get()) effect->setActive(false);
  SetAnimState(3);
  co_await engine::waitSeconds(0.5f);
  SetAnimState(4);
  StopBody();
  jumpSpeedZ = jumpSpeed.x;
  jumpSpeedY = jumpSpeed.y;
  Qrn_Mode_2_Seesaw* seesaw = Qrn_Mode_2_Seesaw::instance;
  engine::Node* view = seesaw ? seesaw->m_CameraPos_Tra.get() : nullptr;
  if (Qrn_CameraShare* rig = Qrn_CameraShare::instance; rig && view)
    rig->OnSetTargetObj(nullptr, view->position(), view->eulerAngles());
  // Set after the jump speeds, and isMove last, so the update never runs the jump with old values.
  moveState = 2;
  isMove = true;
}

void Qrn_Mode_2_Player::OnProblem_Tick() {
  launchSpeed += Qrn_Mode_2::instance ? Qrn_Mode_2::instance->launchSpeedVar : 0;
  curScale += addScale;
  startSequence(IOnProblemAnim());
}

void Qrn_Mode_2_Player::OnProblem_Fail() {
  // Takes back what a right answer gives, 20 to 16 by default, but stops at 0: a speed of 3
  // becomes 0, not -1.
  launchSpeed = std::max(launchSpeed - (Qrn_Mode_2::instance ? Qrn_Mode_2::instance->launchSpeedVar : 0), 0.0f);
  curScale = std::max(curScale - addScale, kMinScale);
  startSequence(IOnProblemAnim());
}

// With curScale 1.1 and addScale 0.1 the size goes 1.1, 1.2, 1.1, 1.2, 1.1 in half a second. If
// another gate changes curScale meanwhile, both pulses still finish at the newest size.
engine::Sequence Qrn_Mode_2_Player::IOnProblemAnim() {
  // A pulse around the new size; each step reads the size anew.
  engine::tween::scale(&node(), curScale, kPulseSeconds);
  co_await engine::waitSeconds(kPulseSeconds);
  engine::tween::scale(&node(), curScale + addScale, kPulseSeconds);
  co_await engine::waitSeconds(kPulseSeconds);
  engine::tween::scale(&node(), curScale, kPulseSeconds);
  co_await engine::waitSeconds(kPulseSeconds);
  engine::tween::scale(&node(), curScale + addScale, kPulseSeconds);
  co_await engine::waitSeconds(kPulseSeconds);
  engine::tween::scale(&node(), curScale, kPulseSeconds);
}

void Qrn_Mode_2_Player::OnSilly() {
  isMove = false;
  if (engine::Animator* a = animator.get()) a->play("Silly");
  SetAnimState(2);
  if (engine::Node* model = m_PersonModel_Obj.get()) {
    engine::tween::kill(model);
    // Undoes the turn that lookAt gave the model, so that only the node's half turn below decides
    // where it faces.
    model->setLocalEulerAngles({0, 0, 0});
  }
  // Turns the runner to face back down the track. Its children turn too, including the viewpoint
  // that the mode's win sequence reads a second later.
  node().setEulerAngles({0, 180, 0});
}

void Qrn_Mode_2_Player::OnFail() {
  // Stops running and steering at once, so the runner stays where it failed while the animation
  // plays.
  isMove = false;
  if (engine::Animator* a = animator.get()) a->play("Fail");
  SetAnimState(3);
}
