// The physics of one scene: a Bullet world stepped at the scene's fixed step.
// Per step: changed node poses are pushed to their bodies (a far move by game
// code is swept, so that a fast trigger still meets thin volumes), Bullet
// steps, dynamic bodies write their poses back, and trigger-enter and
// contact-begin are found by comparing this step's touching pairs with the
// last step's. Events go to the components of both objects after the step,
// never from inside Bullet; an event whose object was destroyed or
// deactivated meanwhile is dropped.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"

namespace engine {

class Collider;
class RigidBody;
namespace detail {
struct WorldState;
struct VolumeState;
struct BodyState;
}

struct RayHit {
  Node* node = nullptr;  // the node that owns the volume hit
  Collider* collider = nullptr;
  Vec3 point;
  Vec3 normal;
  float distance = 0;
};

struct RayOptions {
  uint32_t layerMask = ~0u;  // layers the ray can hit (Layers::mask)
  bool hitTriggers = true;   // trigger volumes are hit like solid ones unless false
};

class PhysicsWorld final : public SceneSystem {
 public:
  // The scene's physics, added on first call. Volumes and bodies already in
  // the scene join it.
  static PhysicsWorld& install(Scene& scene);
  // The scene's physics, or nullptr before install.
  static PhysicsWorld* of(const Scene& scene);

  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vec3 gravity() const { return gravity_; }
  void setGravity(Vec3 g);

  // Which layer pairs meet (contacts, triggers, swept tests); all by default.
  // A change applies before the next step or query.
  void setLayersCollide(int a, int b, bool collide);
  void setLayersCollide(std::string_view a, std::string_view b, bool collide);
  bool layersCollide(int a, int b) const;

  // Nearest volume along the ray within `length`, or nothing.
  std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float length, RayOptions options = {});
  // Every volume along the ray, nearest first.
  std::vector<RayHit> raycastAll(Vec3 origin, Vec3 direction, float length, RayOptions options = {});

  // Pushes node poses changed since the last step to the volumes now. Steps do
  // this themselves and the first query of a frame does it too; a query later
  // in the frame sees objects moved since then only after this call.
  // Enabling, disabling, layer and shape changes apply to every query at once.
  void syncTransforms();

  // --- for tests and benchmarks ---
  size_t bodyCount() const;
  size_t volumeCount() const;
  // Pairs touching after the last step.
  size_t touchingPairCount() const;

  // --- SceneSystem ---
  void physicsTick(Scene& scene, float step) override;
  void nodeDestroyed(Node& node) override;

 private:
  friend class Collider;
  friend class RigidBody;

  void addVolume(Collider& c);
  void removeVolume(Collider& c);
  // `shape`: the shape's parameters changed too, not only its flags.
  void volumeChanged(Collider& c, bool shape = true);
  void addBody(RigidBody& b);
  void removeBody(RigidBody& b);
  void bodyChanged(RigidBody& b);
  void bodyTeleported(RigidBody& b);

  Scene& scene_;
  Vec3 gravity_{0, -9.81f, 0};
  std::array<uint32_t, Layers::kMaxLayers> collideMasks_;
  std::unique_ptr<detail::WorldState> state_;
};

}  // namespace engine
