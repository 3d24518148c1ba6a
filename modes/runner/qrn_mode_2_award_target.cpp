// The runner award's hit zone.
#include "modes/runner/qrn_mode_2_award_target.h"

#include "data/static_data.h"
#include "engine/core/layers.h"
#include "modes/runner/qrn_mode_2_award_var.h"

// Forwards an object on the Ball layer to the award component on the parent node, which decides
// whether the pane breaks; other layers are ignored.
void Qrn_Mode_2_AwardTarget::onTriggerEnter(engine::Node& other) {
  if (other.layer() != engine::Layers::find(StaticData::Ball)) return;
  engine::Node* parent = m_Parent_Obj.get();
  if (auto* var = parent ? parent->getComponent<Qrn_Mode_2_AwardVar>() : nullptr) var->OnCollisionObj(&other);
}
