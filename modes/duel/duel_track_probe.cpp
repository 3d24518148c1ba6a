/*
 * Answers a racer's questions about its track with one forward ray per question, and judges
 * arrival by distance and z alone.
 */
#include "modes/duel/duel_track_probe.h"

#include <string_view>

#include "data/static_data.h"
#include "engine/core/node.h"
#include "engine/core/layers.h"
#include "engine/physics/physics_world.h"

namespace duel {
namespace {

constexpr float kProbeHeight = 1;  // rays start at a racer's waist, above the track's edges
constexpr float kWallProbeLength = 10;
constexpr float kArrivedDistance = 0.3f;

// Only the asked layer is in the mask, so things on other layers don't hide the target. Without a
// scene or a physics world the answer is null.
engine::Node* FirstAhead(engine::Node& racer, std::string_view layer, float length) {
  engine::PhysicsWorld* world = racer.scene() ? engine::PhysicsWorld::of(*racer.scene()) : nullptr;
  if (!world) return nullptr;
  engine::RayOptions options;
  options.layerMask = engine::Layers::mask(layer);
  auto hit = world->raycast(racer.position() + engine::Vec3{0, kProbeHeight, 0}, racer.forward(), length, options);
  return hit ? hit->node : nullptr;
}

}  // namespace

bool WallAhead(engine::Node& racer) { return FirstAhead(racer, StaticData::Wall, kWallProbeLength) != nullptr; }

engine::Node* GateAhead(engine::Node& racer, float range) { return FirstAhead(racer, StaticData::Problem, range); }

// With the finish at z 50, z 49.8 arrives by distance and z 50.4 by the second test.
bool HasArrived(engine::Vec3 at, engine::Vec3 finish) {
  return engine::distance(at, finish) < kArrivedDistance || at.z >= finish.z;
}

}  // namespace duel
