// A sphere volume. Its radius follows the node's x scale only, so a sphere
// stays a sphere under any scale.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float radius);

  template <class Table>
  static void describeFields(Table& t) {
    Collider::describeFields(t);
    t.field("radius", &SphereCollider::radius_);
  }

 protected:
  std::unique_ptr<btCollisionShape> createShape(Vec3 scale, bool forBody) override;
  bool scaleUsable(Vec3 scale) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
