// The runner of mode 2: runs forward at a constant speed while a drag steers
// it sideways, grows (and gains launch speed) at each right gate and shrinks
// at each wrong one, walks in to the finish point, waits there while the
// speed gauge is tapped, then jumps onto the seesaw. Its launchSpeed when it
// touches the seesaw is the power of the launched ball.
#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/node.h"

namespace engine {
class Animator;
}

class Qrn_Mode_2_Player final : public engine::Component {
 public:
  static inline Qrn_Mode_2_Player* instance = nullptr;

  engine::Handle<engine::Node> m_PersonModel_Obj;
  engine::Handle<engine::Animator> animator;
  float animatorSpeed = 1.5f;
  engine::Handle<engine::Node> m_Hat_Tra;
  engine::Handle<engine::Node> hatObj;
  int32_t hatID = 0;
  engine::Handle<engine::Node> m_Effect_Obj;  // shown while waiting at the finish
  float moveSpeedZ = 3;
  float moveSpeedX = 3;
  engine::Vec2 jumpSpeed{40, 40};  // x: forward (world z), y: upward
  float jumpSpeedG = 20;
  float jumpSpeedZ = 40;
  float jumpSpeedY = 0;
  engine::Vec3 mouseStartPos;
  engine::Vec3 mouseEndPos;
  float addScale = 0.2f;
  float curScale = 1;
  bool isMove = false;
  int32_t moveState = 0;  // 0 run, 1 walk in, 2 jump, 3 landed
  engine::Vec3 movePos;
  float launchSpeed = 20;

  // Sideways limit of the runner's x while steering.
  static constexpr float kSteerLimit = 4.5f;

  void Init();
  void OnGame_Start();
  void OnPlayer_Idle();
  void OnProblem_Tick();
  void OnProblem_Fail();
  void SetMoveState_1_1();
  void SetMoveState_1_2(float _speed);
  void OnSilly();
  void OnFail();

  void OnUpdate_Move();
  // Starts the wind-up and the jump (the gauge's end of tapping time).
  void StartJump() { startSequence(ISetMoveState_1_2()); }
  int32_t AnimState() const { return animState; }

  template <class Table>
  static void describeFields(Table& t) {
    t.field("m_PersonModel_Obj", &Qrn_Mode_2_Player::m_PersonModel_Obj);
    t.field("animator", &Qrn_Mode_2_Player::animator);
    t.field("animatorSpeed", &Qrn_Mode_2_Player::animatorSpeed);
    t.field("m_Hat_Tra", &Qrn_Mode_2_Player::m_Hat_Tra);
    t.field("hatID", &Qrn_Mode_2_Player::hatID);
    t.field("m_Effect_Obj", &Qrn_Mode_2_Player::m_Effect_Obj);
    t.field("moveSpeedZ", &Qrn_Mode_2_Player::moveSpeedZ);
    t.field("moveSpeedX", &Qrn_Mode_2_Player::moveSpeedX);
    t.field("jumpSpeed", &Qrn_Mode_2_Player::jumpSpeed);
    t.field("jumpSpeedG", &Qrn_Mode_2_Player::jumpSpeedG);
    t.field("addScale", &Qrn_Mode_2_Player::addScale);
    t.field("launchSpeed", &Qrn_Mode_2_Player::launchSpeed);
  }

  engine::Sequence ISetMoveState_1_1();
  engine::Sequence ISetMoveState_1_2();
  engine::Sequence IOnProblemAnim();

 protected:
  void onCreate() override { instance = this; }
  void onDestroy() override {
    if (instance == this) instance = nullptr;
  }
  void onUpdate() override { OnUpdate_Move(); }
  void onTriggerEnter(engine::Node& other) override;

 private:
  void SetAnimState(int32_t state);
  void StopBody();

  int32_t animState = 0;
};
