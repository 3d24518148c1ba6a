/*
 * Ties a volume's life as a component to the physics world: enabling registers it, disabling or
 * destroying removes it, and a changed setting only marks it for rebuilding. Until a world is
 * known, the setters just store their values.
 */
#include "engine/physics/collider.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
  if (world_ && state_ && state_->registered) world_->removeVolume(*this);
}

void Collider::setTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  // The geometry does not depend on the trigger flag, so the shape built before can be kept.
  if (world_) world_->volumeChanged(*this, false);
}

void Collider::setCenter(Vec3 center) {
  if (!center.isFinite()) {
    log::warn("physics: volume centre on \"%s\" ignored: not finite", node().path().c_str());
    return;
  }
  center_ = center;
  shapeChanged();
}

bool Collider::inWorld() const {
  if (!state_ || !state_->registered) return false;
  if (state_->objectInWorld) return true;
  // A solid on a body has no object of its own: it takes part when its body is in the world and
  // lists it.
  const detail::BodyState* b = state_->body;
  if (!b || !b->inWorld) return false;
  for (const detail::VolumeState* v : b->solids)
    if (v == state_.get()) return true;
  return false;
}

void Collider::onEnable() {
  if (!world_) world_ = PhysicsWorld::of(scene());
  if (!world_) {
    static bool warned = false;
    if (!warned)
      log::warn("physics: volume on \"%s\" ignored: its scene has no physics (call PhysicsWorld::install at start-up)",
                node().path().c_str());
    warned = true;
    return;
  }
  world_->addVolume(*this);
}

void Collider::onDisable() {
  if (world_) world_->removeVolume(*this);
}

bool Collider::scaleUsable(Vec3 scale) const { return scale.isFinite() && scale.x > 1e-6f && scale.y > 1e-6f && scale.z > 1e-6f; }

void Collider::shapeChanged() {
  if (world_) world_->volumeChanged(*this);
}

}  // namespace engine
