// Holds both hands of a duel character on their targets through inverse
// kinematics while the character carries a ball. Sits on the character model,
// next to its Animator, whose IK pass calls it.
#pragma once
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/node.h"

class Qrn_PlayerHand : public engine::Component, public engine::IkListener {
 public:
  engine::Handle<engine::Node> m_LeftPos_Tra;
  engine::Handle<engine::Node> m_RightPos_Tra;
  engine::Handle<engine::Animator> animator;

  void OnIsIkActive_True() { isIkActive = true; }
  void OnIsIkActive_False() { isIkActive = false; }
  bool IsIkActive() const { return isIkActive; }

  void onAnimatorIK(engine::Animator& _animator) override;

  // The hand holder of a character model, added on first use when the model
  // (a shared character template) does not carry one: its targets are the
  // children "LeftHand" and "RightHand" of `targets`.
  static Qrn_PlayerHand* Ensure(engine::Node* model, engine::Node* targets);

  template <class Table>
  static void describeFields(Table& t) {
    t.field("m_LeftPos_Tra", &Qrn_PlayerHand::m_LeftPos_Tra);
    t.field("m_RightPos_Tra", &Qrn_PlayerHand::m_RightPos_Tra);
    t.field("animator", &Qrn_PlayerHand::animator);
  }

 private:
  bool isIkActive = false;
};
