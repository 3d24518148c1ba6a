/*
 * Recycles copies of one template through two handle lists: instances out in the scene, and
 * inactive ones under the group's parking node. spawn takes a parked copy, resets it to the
 * template, places it and runs its hooks; despawn runs the hooks, stops tweens and parks it again.
 * A parked copy whose structure has drifted from the template is destroyed instead of reused.
 * Nodes can also be destroyed from outside, so prune drops dead handles before the lists are
 * relied on for spawning, preloading or culling.
 */
#include "engine/pool/object_pool.h"

#include <algorithm>
#include <typeinfo>

#include "engine/assets/component_registry.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/pool/pool_group.h"
#include "engine/pool/poolable.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween_system.h"

namespace engine {
namespace {

// The components a copy of `source` has: instantiate copies registered ones only.
std::vector<const Component*> copiedComponents(const Node& source) {
  std::vector<const Component*> out;
  ComponentRegistry& registry = ComponentRegistry::global();
  // Template order is kept, because sameShape and pairUp match components by index.
  for (const auto& c : source.components())
    if (registry.typeOf(*c)) out.push_back(c.get());
  return out;
}

// The template's registered components are compared with everything on the instance. If one of
// three template components is unregistered, the instance must have exactly the other two;
// anything added since makes it fail.
bool sameShape(const Node& source, const Node& instance) {
  if (source.childCount() != instance.childCount()) return false;
  std::vector<const Component*> expected = copiedComponents(source);
  const auto& actual = instance.components();
  if (expected.size() != actual.size()) return false;
  for (size_t i = 0; i < expected.size(); ++i) {
    // Marked components are about to go: the copy no longer matches.
    const Component& want = *expected[i];
    const Component& have = *actual[i];
    if (typeid(want) != typeid(have) || have.isMarkedForDestruction()) return false;
  }
  for (size_t i = 0; i < source.childCount(); ++i)
    if (!sameShape(*source.child(i), *instance.child(i))) return false;
  return true;
}

// Walks both trees by index without checks, so sameShape must have passed first.
void pairUp(const Node& source, Node& instance, CloneMap& map,
            std::vector<std::pair<Component*, const Component*>>& components) {
  map.add(&source, &instance);
  std::vector<const Component*> from = copiedComponents(source);
  for (size_t i = 0; i < from.size(); ++i) {
    Component* to = instance.components()[i].get();
    map.add(from[i], to);
    components.emplace_back(to, from[i]);
  }
  for (size_t i = 0; i < source.childCount(); ++i) pairUp(*source.child(i), *instance.child(i), map, components);
}

void restoreNode(const Node& source, Node& instance, bool isRoot) {
  instance.setName(source.name());
  instance.setLayer(source.layer());
  instance.setLocalPosition(source.localPosition());
  instance.setLocalRotation(source.localRotation());
  instance.setLocalScale(source.localScale());
  if (!isRoot) instance.setActive(source.activeSelf());  // the root's flag is the spawn's to set
  for (size_t i = 0; i < source.childCount(); ++i) restoreNode(*source.child(i), *instance.child(i), false);
}

// Inactive nodes are visited too, and a node's own components come before those of its children.
void collectPoolables(Node& node, std::vector<Poolable*>& out) {
  for (const auto& c : node.components())
    if (auto* p = dynamic_cast<Poolable*>(c.get())) out.push_back(p);
  for (const auto& child : node.children()) collectPoolables(*child, out);
}

// A node marked for destruction can still be reached through its handle, but must not be handed
// out again.
bool usable(const Handle<Node>& h) {
  Node* n = h.get();
  return n && !n->isMarkedForDestruction();
}

}  // namespace

ObjectPool::ObjectPool(PoolGroup& group, std::shared_ptr<const Template> source, const PoolSettings& settings)
    : group_(group), source_(std::move(source)), settings_(settings) {}

const std::string& ObjectPool::name() const { return source_->root().name(); }

size_t ObjectPool::spawnedCount() const { return std::count_if(spawned_.begin(), spawned_.end(), usable); }

size_t ObjectPool::despawnedCount() const { return std::count_if(despawned_.begin(), despawned_.end(), usable); }

void ObjectPool::prune() {
  std::erase_if(spawned_, [](const Handle<Node>& h) { return !usable(h); });
  std::erase_if(despawned_, [](const Handle<Node>& h) { return !usable(h); });
}

bool ObjectPool::owns(const Node& instance) const {
  auto same = [&instance](const Handle<Node>& h) { return h.get() == &instance; };
  return std::any_of(spawned_.begin(), spawned_.end(), same) || std::any_of(despawned_.begin(), despawned_.end(), same);
}

bool ObjectPool::isSpawned(const Node& instance) const {
  return std::any_of(spawned_.begin(), spawned_.end(), [&instance](const Handle<Node>& h) { return h.get() == &instance; });
}

Node* ObjectPool::makeParked() {
  Node* parking = group_.parkingNode();
  if (!parking) return nullptr;
  // Created inactive, so the copy can wait in the pool until spawn activates it.
  Node* instance = instantiate(*parking->scene(), source_.get(), parking, InstantiateOptions::inactive());
  if (instance) despawned_.emplace_back(instance);
  return instance;
}

// `count` is the total to have parked, not the number to add: with 3 parked, preload(5) makes 2. A
// failed copy ends the loop, which could otherwise never finish.
void ObjectPool::preload(int count) {
  prune();
  while (static_cast<int>(despawned_.size()) < count)
    if (!makeParked()) return;
}

// Returns false, with the instance untouched, when the structure differs.
bool ObjectPool::resetToTemplate(Node& instance) const {
  const Node& source = source_->root();
  if (!sameShape(source, instance)) return false;
  restoreNode(source, instance, true);
  CloneMap map;
  std::vector<std::pair<Component*, const Component*>> components;
  pairUp(source, instance, map, components);
  ComponentRegistry& registry = ComponentRegistry::global();
  for (auto& [to, from] : components) {
    // Never null: pairUp lists registered components only.
    const ComponentType* type = registry.typeOf(*from);
    for (const auto& field : type->fields) field->copy(*to, *from);
    to->setEnabled(from->enabled());
    // The renderer's own material copy is not a field: share the template's again.
    if (auto* renderer = dynamic_cast<MeshRenderer*>(to))
      renderer->setSharedMaterial(static_cast<const MeshRenderer*>(from)->sharedMaterial());
  }
  // Copied references may still point into the template; the map turns them to this instance's own
  // nodes and components.
  for (auto& [to, from] : components)
    for (const auto& field : registry.typeOf(*from)->fields) field->remap(*to, map);
  return true;
}

void ObjectPool::notify(Node& root, bool spawned) const {
  // Collected first: a hook may change the tree.
  std::vector<Poolable*> listeners;
  collectPoolables(root, listeners);
  for (Poolable* p : listeners) spawned ? p->onSpawned() : p->onDespawned();
}

Node* ObjectPool::spawn(Node* parent, const InstantiateOptions& options) {
  prune();
  Node* instance = nullptr;
  // The most recently parked copy is tried first, while culling removes from the other end.
  while (!instance && !despawned_.empty()) {
    Node* candidate = despawned_.back().get();
    despawned_.pop_back();
    if (resetToTemplate(*candidate)) {
      instance = candidate;
    } else {
      candidate->scene()->destroy(candidate);  // changed since it was made: replace it
    }
  }
  if (!instance && settings_.limitInstances && static_cast<int>(spawned_.size()) >= settings_.limitAmount) {
    // With limitFifo the instance that has been out longest is recycled; without it the caller
    // gets nullptr. The empty test covers a cap of zero with nothing to recycle.
    if (!settings_.limitFifo || spawned_.empty()) {
      if (!warnedCap_) {
        log::warn("pool \"%s\": %d instances are out, the cap; nothing spawned", name().c_str(), settings_.limitAmount);
        warnedCap_ = true;
      }
      return nullptr;
    }
    Node* oldest = spawned_.front().get();
    despawn(*oldest);
    // despawn destroys the node when there is no parking node, so it is taken back only if it
    // really landed at the end of the list.
    if (!despawned_.empty() && despawned_.back().get() == oldest) {
      despawned_.pop_back();
      if (resetToTemplate(*oldest)) {
        instance = oldest;
      } else {
        oldest->scene()->destroy(oldest);
      }
    }
  }
  if (!instance) {
    if (!makeParked()) return nullptr;
    instance = despawned_.back().get();
    despawned_.pop_back();
  }

  AA_ASSERT(!parent || parent->scene() == instance->scene(), "spawn: the parent belongs to another scene");
  instance->setParent(parent, false);
  // The pose is set after the parent, which it depends on, and before activation, so components
  // wake in their final place.
  if (options.position) instance->setPosition(*options.position);
  if (options.rotation) instance->setRotation(*options.rotation);
  // Listed before activation and the hooks, so that an onSpawned hook can already despawn the
  // instance.
  spawned_.emplace_back(instance);
  if (options.active && source_->root().activeSelf()) instance->setActive(true);
  notify(*instance, true);
  return instance;
}

// False means the node is not in this pool. One that is already parked gives a warning and true.
bool ObjectPool::despawn(Node& instance) {
  if (!owns(instance)) return false;
  if (!isSpawned(instance)) {
    log::warn("pool \"%s\": \"%s\" is already back in the pool", name().c_str(), instance.name().c_str());
    return true;
  }
  // Removed before the hooks run, so a nested despawn from onDespawned finds no entry and returns
  // false rather than parking it twice.
  std::erase_if(spawned_, [&instance](const Handle<Node>& h) { return h.get() == &instance; });
  if (instance.isMarkedForDestruction()) return true;
  Node* parking = group_.parkingNode();
  if (!parking) {
    instance.scene()->destroy(&instance);
    return true;
  }
  // The hooks run while the instance is still active and in place. Tweens are stopped afterwards,
  // which also catches any that a hook has just started.
  notify(instance, false);
  if (TweenSystem* tweens = TweenSystem::of(*instance.scene())) tweens->killInSubtree(instance);
  instance.setActive(false);
  instance.setParent(parking, false);
  despawned_.emplace_back(&instance);
  return true;
}

void ObjectPool::despawnAll() {
  std::vector<Handle<Node>> out = spawned_;  // despawn() edits the list
  // Each handle is resolved just before use, since a hook for one instance may destroy another.
  for (auto& h : out)
    if (Node* n = h.get()) despawn(*n);
}

void ObjectPool::updateCulling(float seconds) {
  if (!settings_.cullDespawned) return;
  cullTimer_ += seconds;
  // The small margin lets a sum of frame times that rounding left just short of the delay count as
  // reaching it.
  if (cullTimer_ + 1e-6f < settings_.cullDelay) return;
  cullTimer_ = 0;
  prune();
  int surplus = static_cast<int>(despawned_.size()) - std::max(0, settings_.cullAbove);
  // With 12 parked, cullAbove 5 and cullMaxPerPass 3, the surplus is 7 and 3 go now, leaving 9. A
  // pass limit below 1 still removes one, and a negative surplus skips both the loop and the
  // erase.
  int count = std::min(surplus, std::max(1, settings_.cullMaxPerPass));
  // The longest parked go first.
  for (int i = 0; i < count; ++i) {
    Node* n = despawned_[static_cast<size_t>(i)].get();
    n->scene()->destroy(n);
  }
  if (count > 0) despawned_.erase(despawned_.begin(), despawned_.begin() + count);
}

}  // namespace engine
