// A box volume: `size` in the node's local units, around `center`.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  Vec3 size() const { return size_; }
  void setSize(Vec3 size);

  template <class Table>
  static void describeFields(Table& t) {
    Collider::describeFields(t);
    t.field("size", &BoxCollider::size_);
  }

 protected:
  std::unique_ptr<btCollisionShape> createShape(Vec3 scale, bool forBody) override;

 private:
  Vec3 size_ = Vec3::one();
};

}  // namespace engine
