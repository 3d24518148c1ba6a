// The base of every collision volume. A volume belongs to the body of its
// nearest ancestor (itself included) with a RigidBody; without one it is
// static. Solid volumes of a body form its shape; trigger volumes of a body
// follow it as separate objects, so that each keeps its own trigger flag.
// Every volume keeps the layer of its own node for filtering and reporting.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;
namespace detail {
struct VolumeState;
struct Access;
}

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  // Switches between solid (contacts) and passable (trigger-enter reports).
  void setTrigger(bool trigger);
  Vec3 center() const { return center_; }
  void setCenter(Vec3 center);
  // True while the volume takes part in contacts and ray casts.
  bool inWorld() const;

  template <class Table>
  static void describeFields(Table& t) {
    t.field("isTrigger", &Collider::isTrigger_);
    t.field("center", &Collider::center_);
  }

 protected:
  void onEnable() override;
  void onDisable() override;

  // The shape at world scale `scale`, or nullptr when this volume cannot be
  // built (the reason is logged). `forBody`: the volume moves with a body, so
  // it must be convex.
  virtual std::unique_ptr<btCollisionShape> createShape(Vec3 scale, bool forBody) = 0;
  // False when `scale` is unusable for this kind of volume (zero or negative).
  virtual bool scaleUsable(Vec3 scale) const;
  // The shape parameters changed: rebuild before the next step or query.
  void shapeChanged();

 private:
  friend class PhysicsWorld;
  friend struct detail::Access;

  bool isTrigger_ = false;
  Vec3 center_;
  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<detail::VolumeState> state_;
};

}  // namespace engine
