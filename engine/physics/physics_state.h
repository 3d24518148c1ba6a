// The Bullet side of bodies and volumes, private to the physics module.
// Every Bullet collision object points back at its state: a body's rigid body
// at its BodyState (user index kBodyObject), a static volume or a body's
// trigger volume at its VolumeState (kVolumeObject). Every shape points at its
// VolumeState, so that per-volume layers can be checked inside compounds.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace engine {

class Collider;
class Node;
class PhysicsWorld;
class RigidBody;

namespace detail {

enum ObjectKind : int { kBodyObject = 1, kVolumeObject = 2 };

struct BodyState;

struct VolumeState {
  Collider* collider = nullptr;
  Node* node = nullptr;
  PhysicsWorld* world = nullptr;
  bool registered = false;
  bool dirty = true;           // rebuild (shape, filter, trigger flag) before use
  bool shapeDirty = true;      // the shape's parameters changed
  bool badScaleLogged = false;
  bool trigger = false;        // the trigger flag the volume was built with
  uint32_t serial = 0;         // new each time the volume enters as a new pair partner
  BodyState* body = nullptr;   // owning body, or nullptr: static
  std::unique_ptr<btCollisionShape> shape;
  Vec3 builtScale;
  bool builtForBody = false;
  // Static volumes and a body's trigger volumes are objects of their own.
  std::unique_ptr<btCollisionObject> object;
  bool objectInWorld = false;
  btTransform local = btTransform::getIdentity();  // relative to the body
  uint64_t seenPose = ~0ull;
  uint32_t seenLayer = ~0u;
};

struct BodyState {
  RigidBody* component = nullptr;
  Node* node = nullptr;
  bool registered = false;
  bool dirty = true;
  bool inWorld = false;
  bool badPoseLogged = false;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;  // only with more than one solid, or an offset one
  std::unique_ptr<btSphereShape> placeholder; // a body with no solid volume
  std::vector<VolumeState*> volumes;          // every volume it owns
  std::vector<VolumeState*> solids;           // compound children, in order
  std::vector<VolumeState*> triggers;
  uint64_t seenPose = ~0ull;
  float sweepDistance = 0;  // a pushed move longer than this is swept
  // Where the body stood before game code first moved it since the last step:
  // a query may push the move early, the step still sweeps all of it.
  btTransform sweepFrom = btTransform::getIdentity();
  bool sweepPending = false;
  Vec3 preStepVelocity;     // contacts report the velocity before the impact

  VolumeState* solidAt(int childIndex) const {
    if (solids.empty()) return nullptr;
    if (!compound) return solids[0];
    return childIndex >= 0 && static_cast<size_t>(childIndex) < solids.size() ? solids[static_cast<size_t>(childIndex)]
                                                                               : nullptr;
  }
};

// The module's own way into the components' private parts.
struct Access {
  static std::unique_ptr<btCollisionShape> createShape(Collider& c, Vec3 scale, bool forBody) {
    return c.createShape(scale, forBody);
  }
  static bool scaleUsable(const Collider& c, Vec3 scale) { return c.scaleUsable(scale); }
  static BodyState* state(const RigidBody& rb) { return rb.state_.get(); }
  static Vec3 storedVelocity(const RigidBody& rb) { return rb.velocity_; }
  static Vec3 storedAngularVelocity(const RigidBody& rb) { return rb.angularVelocity_; }
  static void applySettings(RigidBody& rb) { rb.applySettings(); }
};

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

}  // namespace detail
}  // namespace engine
