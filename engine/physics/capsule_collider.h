// A capsule volume: `height` is the full length along `axis`, caps included;
// the radius follows the larger scale of the two other axes.
#pragma once

#include <cstdint>

#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  enum class Axis : int32_t { X = 0, Y = 1, Z = 2 };

  float radius() const { return radius_; }
  void setRadius(float radius);
  float height() const { return height_; }
  void setHeight(float height);
  Axis axis() const { return axis_; }
  void setAxis(Axis axis);

  template <class Table>
  static void describeFields(Table& t) {
    Collider::describeFields(t);
    t.field("radius", &CapsuleCollider::radius_);
    t.field("height", &CapsuleCollider::height_);
    t.field("axis", &CapsuleCollider::axis_);
  }

 protected:
  std::unique_ptr<btCollisionShape> createShape(Vec3 scale, bool forBody) override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  Axis axis_ = Axis::Y;
};

}  // namespace engine
