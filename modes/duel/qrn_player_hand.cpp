/*
 * Pulls both hands fully onto their targets during the animator's IK pass, or leaves them to the
 * animation when the flag is off. Ensure supplies the component to models that lack it.
 */
#include "modes/duel/qrn_player_hand.h"

void Qrn_PlayerHand::onAnimatorIK(engine::Animator& _animator) {
  using engine::IkGoal;
  engine::Node* right = m_RightPos_Tra.get();
  engine::Node* left = m_LeftPos_Tra.get();
  // One missing target releases both hands, and the weights are zeroed explicitly so no earlier
  // pull remains.
  if (!isIkActive || !right || !left) {
    for (IkGoal goal : {IkGoal::RightHand, IkGoal::LeftHand}) {
      _animator.setIkPositionWeight(goal, 0);
      _animator.setIkRotationWeight(goal, 0);
    }
    return;
  }
  for (IkGoal goal : {IkGoal::RightHand, IkGoal::LeftHand}) {
    engine::Node* target = goal == IkGoal::RightHand ? right : left;
    _animator.setIkPositionWeight(goal, 1);
    _animator.setIkRotationWeight(goal, 1);
    _animator.setIkPosition(goal, target->position());
    _animator.setIkRotation(goal, target->rotation());
  }
}

Qrn_PlayerHand* Qrn_PlayerHand::Ensure(engine::Node* model, engine::Node* targets) {
  if (!model) return nullptr;
  // A component already present is returned as it is; `targets` is not applied to it.
  if (auto* hand = model->getComponent<Qrn_PlayerHand>()) return hand;
  auto* hand = model->addComponent<Qrn_PlayerHand>();
  hand->animator = model->getComponent<engine::Animator>();
  if (targets) {
    hand->m_LeftPos_Tra = targets->find("LeftHand");
    hand->m_RightPos_Tra = targets->find("RightHand");
  }
  return hand;
}
