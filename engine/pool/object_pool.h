// The instances of one template: parked ones ready to spawn, spawned ones out
// in the scene. Made and driven by a PoolGroup.
//
// What "fresh" means: a spawned instance has, like a new copy of the
// template, the template's names, layers, active flags and local transforms
// below its root, every registered field of every component (references into
// the template rewired to the instance) and every component's enabled flag; a
// mesh renderer shares the template's material again. State outside the
// registered fields is the component's own to reset, in onEnable (it runs on
// every spawn; onCreate runs once per instance) or in Poolable::onSpawned. An
// instance whose tree no longer matches the template (children or components
// added or removed) is destroyed and replaced by a new copy.
//
// A despawned instance is inactive, parked under the group's hidden node, has
// no timed sequences (deactivation ends them) and no tweens on its tree.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/instantiate.h"
#include "engine/core/handle.h"
#include "engine/pool/pool_settings.h"

namespace engine {

class Node;
class PoolGroup;
class Template;

class ObjectPool {
 public:
  ObjectPool(PoolGroup& group, std::shared_ptr<const Template> source, const PoolSettings& settings);
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  const Template& source() const { return *source_; }
  // The template's root name, by which the game also finds pools.
  const std::string& name() const;
  const PoolSettings& settings() const { return settings_; }

  // A fresh instance under `parent` (nullptr: a scene root). Pose: the
  // options' world position and rotation, else the template root's local pose.
  // nullptr at the cap without limitFifo.
  Node* spawn(Node* parent = nullptr, const InstantiateOptions& options = {});
  // Back to the pool; false when the object is not this pool's.
  bool despawn(Node& instance);
  void despawnAll();
  bool owns(const Node& instance) const;
  bool isSpawned(const Node& instance) const;

  // Adds parked instances until `count` are parked.
  void preload(int count);
  // One frame of culling, `seconds` of real time long.
  void updateCulling(float seconds);

  size_t spawnedCount() const;
  size_t despawnedCount() const;

 private:
  Node* makeParked();
  bool resetToTemplate(Node& instance) const;
  void notify(Node& root, bool spawned) const;
  void prune();

  PoolGroup& group_;
  std::shared_ptr<const Template> source_;
  PoolSettings settings_;
  std::vector<Handle<Node>> spawned_;    // oldest first
  std::vector<Handle<Node>> despawned_;  // oldest first; spawning takes the newest
  float cullTimer_ = 0;
  bool warnedCap_ = false;
};

}  // namespace engine
