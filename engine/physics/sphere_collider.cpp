/*
 * Builds a Bullet sphere from the radius and the node's x scale, refusing sizes too small to
 * collide.
 */
#include "engine/physics/sphere_collider.h"

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/physics/physics_state.h"

namespace engine {

void SphereCollider::setRadius(float radius) {
  if (!std::isfinite(radius)) {
    log::warn("physics: sphere radius on \"%s\" ignored: not finite", node().path().c_str());
    return;
  }
  radius_ = radius;
  shapeChanged();
}

// Zero and negative x scales are refused; y and z are not looked at, as they never reach the
// radius.
bool SphereCollider::scaleUsable(Vec3 scale) const { return std::isfinite(scale.x) && scale.x > 1e-6f; }

std::unique_ptr<btCollisionShape> SphereCollider::createShape(Vec3 scale, bool) {
  float r = std::fabs(radius_ * scale.x);
  // Negated so that NaN is left out too. Radius 0.5 at scale 2 gives 1.
  if (!(r > 1e-6f)) {
    log::warn("physics: sphere volume on \"%s\" has radius %g; it is left out", node().path().c_str(), radius_);
    return nullptr;
  }
  return std::make_unique<btSphereShape>(r);
}

}  // namespace engine
