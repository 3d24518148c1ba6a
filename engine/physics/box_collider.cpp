/*
 * Turns a size and the node's world scale into a Bullet box; setting the size only asks for a
 * rebuild, which the physics world carries out later through createShape.
 */
#include "engine/physics/box_collider.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/physics/physics_state.h"

namespace engine {

void BoxCollider::setSize(Vec3 size) {
  if (!size.isFinite()) {
    log::warn("physics: box size on \"%s\" ignored: not finite", node().path().c_str());
    return;
  }
  size_ = size;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::createShape(Vec3 scale, bool) {
  Vec3 half = {std::fabs(size_.x * scale.x) * 0.5f, std::fabs(size_.y * scale.y) * 0.5f,
               std::fabs(size_.z * scale.z) * 0.5f};
  // The thinnest half extent decides both whether a box is made and how thick its margin is: half
  // extents (1, 1, 0.02) give 0.005, not 0.04.
  float smallest = std::min(half.x, std::min(half.y, half.z));
  if (!(smallest > 1e-6f)) {
    log::warn("physics: box volume on \"%s\" has an empty size (%g, %g, %g); it is left out", node().path().c_str(),
              size_.x, size_.y, size_.z);
    return nullptr;
  }
  auto box = std::make_unique<btBoxShape>(detail::toBt(half));
  // Bullet's margin lies inside the box: keep it well inside thin panes.
  box->setMargin(std::min(0.04f, smallest * 0.25f));
  return box;
}

}  // namespace engine
