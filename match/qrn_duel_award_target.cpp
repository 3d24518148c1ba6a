// The hit zone of a duel reward target.
#include "match/qrn_duel_award_target.h"

#include "data/static_data.h"
#include "engine/core/layers.h"
#include "match/qrn_award_var.h"

// Turns a ball entering the trigger into OnCollisionObj on the Qrn_AwardVar of m_Parent_Obj; with
// no parent or component, nothing happens.
void Qrn_Duel_AwardTarget::onTriggerEnter(engine::Node& other) {
  if (other.layer() != engine::Layers::find(StaticData::Ball)) return;
  engine::Node* parent = m_Parent_Obj.get();
  if (!parent) return;
  if (Qrn_AwardVar* award = parent->getComponent<Qrn_AwardVar>()) award->OnCollisionObj();
}
