// A physics body on a node: the volumes on this node and below it (down to
// the next body) move with it. Dynamic bodies move under forces and write
// their pose back to the node after each step; kinematic bodies follow their
// node and push dynamic ones. Moving the node of a dynamic body teleports it.
// Values set before the body enters the world are kept and applied then.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class PhysicsWorld;
namespace detail {
struct BodyState;
struct Access;
}

class RigidBody : public Component {
 public:
  RigidBody();
  ~RigidBody() override;

  float mass() const { return mass_; }
  void setMass(float mass);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool use);
  bool isKinematic() const { return isKinematic_; }
  void setKinematic(bool kinematic);

  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  // Radians per second about each world axis.
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 w);

  float restitution() const { return restitution_; }
  void setRestitution(float r);
  float friction() const { return friction_; }
  void setFriction(float f);
  float drag() const { return drag_; }
  void setDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d);

  // Rotation and position locks per world axis (true: locked).
  void setRotationLocks(bool x, bool y, bool z);
  void setPositionLocks(bool x, bool y, bool z);
  bool freezeRotation() const { return lockRotX_ && lockRotY_ && lockRotZ_; }
  void setFreezeRotation(bool freeze) { setRotationLocks(freeze, freeze, freeze); }

  // Continuous collision for fast dynamic bodies (motion threshold and swept
  // sphere radius come from the body's volumes).
  bool continuous() const { return continuous_; }
  void setContinuous(bool on);

  void addForce(Vec3 force);
  void addImpulse(Vec3 impulse);
  // Moves body and node at once, with no swept test and velocities kept.
  void teleport(Vec3 position, Quat rotation);
  void teleport(Vec3 position);
  bool isSleeping() const;
  void wakeUp();

  template <class Table>
  static void describeFields(Table& t) {
    t.field("mass", &RigidBody::mass_);
    t.field("useGravity", &RigidBody::useGravity_);
    t.field("isKinematic", &RigidBody::isKinematic_);
    t.field("restitution", &RigidBody::restitution_);
    t.field("friction", &RigidBody::friction_);
    t.field("drag", &RigidBody::drag_);
    t.field("angularDrag", &RigidBody::angularDrag_);
    t.field("lockRotationX", &RigidBody::lockRotX_);
    t.field("lockRotationY", &RigidBody::lockRotY_);
    t.field("lockRotationZ", &RigidBody::lockRotZ_);
    t.field("lockPositionX", &RigidBody::lockPosX_);
    t.field("lockPositionY", &RigidBody::lockPosY_);
    t.field("lockPositionZ", &RigidBody::lockPosZ_);
    t.field("continuous", &RigidBody::continuous_);
  }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;
  friend struct detail::Access;

  // Pushes the settings to the Bullet body, if there is one.
  void applySettings();

  float mass_ = 1;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  float restitution_ = 0;
  float friction_ = 0.6f;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool lockRotX_ = false, lockRotY_ = false, lockRotZ_ = false;
  bool lockPosX_ = false, lockPosY_ = false, lockPosZ_ = false;
  bool continuous_ = true;
  // Kept while the body is out of the world.
  Vec3 velocity_;
  Vec3 angularVelocity_;
  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<detail::BodyState> state_;
};

}  // namespace engine
