/*
 * Copies a tree of nodes in two passes and places the copy in a scene. The first pass builds new
 * nodes and components and copies field values as they are, so handles still point into the
 * source, while a map records which new object stands for which old one. The second pass uses the
 * finished map to rewire those handles. Both instantiate overloads then set activity and pose on
 * the detached copy before the scene adopts it.
 */
#include "engine/assets/instantiate.h"

#include "engine/assets/component_registry.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

std::unique_ptr<Node> copyTree(const Node& source, CloneMap& map, std::vector<std::pair<Component*, const ComponentType*>>& made) {
  auto copy = std::make_unique<Node>(source.name());
  copy->setLayer(source.layer());
  copy->setActive(source.activeSelf());
  copy->setLocalPosition(source.localPosition());
  copy->setLocalRotation(source.localRotation());
  copy->setLocalScale(source.localScale());
  map.add(&source, copy.get());
  ComponentRegistry& registry = ComponentRegistry::global();
  for (const auto& component : source.components()) {
    const ComponentType* type = registry.typeOf(*component);
    if (!type) {
      log::warn("a component on \"%s\" was not copied: its class is not registered", source.path().c_str());
      continue;
    }
    // A handle copied here may name an object further on in the tree that has no copy yet, so
    // rewiring has to wait until the whole map is filled.
    std::unique_ptr<Component> fresh = type->create();
    for (const auto& field : type->fields) field->copy(*fresh, *component);
    fresh->setEnabled(component->enabled());
    map.add(component.get(), fresh.get());
    made.emplace_back(fresh.get(), type);
    copy->attach(std::move(fresh));  // a prototype: no hooks run
  }
  for (const auto& child : source.children()) copy->addChild(copyTree(*child, map, made));
  return copy;
}

}  // namespace

std::unique_ptr<Node> cloneDetached(const Node& source) {
  CloneMap map;
  std::vector<std::pair<Component*, const ComponentType*>> made;
  std::unique_ptr<Node> root = copyTree(source, map, made);
  // A handle to an object outside the source tree has no entry in the map and keeps its target.
  for (auto& [component, type] : made)
    for (const auto& field : type->fields) field->remap(*component, map);
  return root;
}

Node* instantiate(Scene& scene, const Node& source, Node* parent, const InstantiateOptions& options) {
  std::unique_ptr<Node> tree = cloneDetached(source);
  if (!options.active) tree->setActive(false);
  // The pose is in place before any hook runs.
  if (options.position) tree->setLocalPosition(parent ? parent->inverseTransformPoint(*options.position) : *options.position);
  // The option is a world rotation; the parent's inverse turns it into the local one that gives
  // this result under that parent.
  if (options.rotation) tree->setLocalRotation(parent ? parent->rotation().inverse() * *options.rotation : *options.rotation);
  return scene.adopt(std::move(tree), parent);
}

Node* instantiate(Scene& scene, const Template* source, Node* parent, const InstantiateOptions& options) {
  if (!source) {
    log::warn("instantiate was given no template");
    return nullptr;
  }
  return instantiate(scene, source->root(), parent, options);
}

}  // namespace engine
