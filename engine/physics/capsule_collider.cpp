/*
 * Builds a Bullet capsule along one of the node's axes from a radius, a full height and the world
 * scale; the setters only ask for a rebuild, and createShape does the work later.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/physics/physics_state.h"

namespace engine {

void CapsuleCollider::setRadius(float radius) {
  if (!std::isfinite(radius)) return;
  radius_ = radius;
  shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
  if (!std::isfinite(height)) return;
  height_ = height;
  shapeChanged();
}

void CapsuleCollider::setAxis(Axis axis) {
  axis_ = axis;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::createShape(Vec3 scale, bool) {
  float s[3] = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
  int a = static_cast<int>(axis_);
  if (a < 0 || a > 2) {
    log::warn("physics: capsule axis %d on \"%s\" is not 0, 1 or 2; using 1 (y)", a, node().path().c_str());
    a = 1;
  }
  // The two other axes are found by counting on modulo 3: for y (1) they are z (2) and x (0).
  float across = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
  float r = std::fabs(radius_) * across;
  float h = std::fabs(height_) * s[a];
  if (!(r > 1e-6f)) {
    log::warn("physics: capsule volume on \"%s\" has radius %g; it is left out", node().path().c_str(), radius_);
    return nullptr;
  }
  // Bullet wants the length between the cap centres: height 2 and radius 0.5 at scale 1 give a
  // cylinder of 1.
  float cylinder = std::max(0.0f, h - 2 * r);  // a short capsule is a sphere
  switch (a) {
    case 0: return std::make_unique<btCapsuleShapeX>(r, cylinder);
    case 2: return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    default: return std::make_unique<btCapsuleShape>(r, cylinder);
  }
}

}  // namespace engine
