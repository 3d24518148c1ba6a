// The seesaw's launch trigger.
#include "modes/runner/qrn_mode_2_seesaw_collider.h"

#include "data/static_data.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "modes/runner/qrn_mode_2_player.h"
#include "modes/runner/qrn_mode_2_seesaw.h"

void Qrn_Mode_2_SeesawCollider::onTriggerEnter(engine::Node& other) {
  // isLaunch keeps repeated contacts from launching again until Init clears it.
  if (isLaunch || other.layer() != engine::Layers::find(StaticData::Player)) return;
  auto* runner = other.getComponent<Qrn_Mode_2_Player>();
  engine::Node* root = m_Seesaw_Obj.get();
  auto* seesaw = root ? root->getComponent<Qrn_Mode_2_Seesaw>() : nullptr;
  if (!runner || !seesaw) {
    engine::log::warn("seesaw: a \"Player\" object landed without a runner or a seesaw to launch");
    return;
  }
  // Set only once both the runner and the seesaw are found, so a failed contact does not use up
  // the launch.
  isLaunch = true;
  seesaw->OnLaunch(runner->launchSpeed);
}
