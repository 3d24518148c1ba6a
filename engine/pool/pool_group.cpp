/*
 * Forwards spawn and despawn requests to one ObjectPool per template and makes those pools when
 * needed. Spawning with a template goes through addPool and so creates a missing pool, while
 * spawning with a name or path only searches the existing ones. Despawning offers the instance to
 * the pools in turn until one accepts it. A template that cannot be found ends in warnMissing and
 * a null result.
 */
#include "engine/pool/pool_group.h"

#include "engine/assets/component_registry.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

std::string quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('"');
  out.append(text);
  out.push_back('"');
  return out;
}

}  // namespace

void PoolGroup::registerType() { ComponentRegistry::global().add<PoolGroup>("PoolGroup"); }

void PoolGroup::warnMissing(std::string_view what) {
  // Keyed by the message text, so a name asked for again and again logs once, and all null
  // templates share one entry.
  if (reported_.contains(what)) return;
  reported_.emplace(what);
  log::warn("pool group on \"%s\": no template for %.*s; nothing is pooled or spawned for it",
            node().path().c_str(), static_cast<int>(what.size()), what.data());
}

Node* PoolGroup::parkingNode() {
  // A parking node that is gone or marked for destruction is replaced by a new one, so instances
  // are not parked under a dying node.
  if (Node* parking = parking_.get(); parking && !parking->isMarkedForDestruction()) return parking;
  if (node().isPrototype()) {
    log::error("pool group on \"%s\": a prototype cannot hold instances", node().path().c_str());
    return nullptr;
  }
  Node* parking = scene().createNode("[Despawned]", &node());
  parking->setActive(false);
  parking_ = parking;
  return parking;
}

ObjectPool* PoolGroup::addPool(std::shared_ptr<const Template> source, const PoolSettings& settings) {
  if (!source) {
    warnMissing("a template that failed to load");
    return nullptr;
  }
  // For a template already pooled, the given settings are ignored and no preload runs.
  if (ObjectPool* existing = pool(source.get())) return existing;
  pools_.push_back(std::make_unique<ObjectPool>(*this, std::move(source), settings));
  // The unique_ptr keeps this address valid when pools_ grows later.
  ObjectPool* made = pools_.back().get();
  made->preload(settings.preloadAmount);
  return made;
}

ObjectPool* PoolGroup::addPool(std::string_view path, const PoolSettings& settings, Resources& resources) {
  if (ObjectPool* existing = pool(path)) return existing;
  std::shared_ptr<const Template> source = loadTemplate(path, resources);
  if (!source) {
    warnMissing(quoted(path));
    return nullptr;
  }
  return addPool(std::move(source), settings);
}

ObjectPool* PoolGroup::pool(const Template* source) const {
  for (const auto& p : pools_)
    if (&p->source() == source) return p.get();
  return nullptr;
}

ObjectPool* PoolGroup::pool(std::string_view nameOrPath) const {
  for (const auto& p : pools_)
    if (p->source().path() == nameOrPath) return p.get();
  // Names are tried only after every path has failed: with pool 0 named "Coin" and pool 1 loaded
  // from path "Coin", the lookup gives pool 1.
  for (const auto& p : pools_)
    if (p->name() == nameOrPath) return p.get();
  return nullptr;
}

Node* PoolGroup::spawn(const std::shared_ptr<const Template>& source, Node* parent, const InstantiateOptions& options) {
  // A pool first made here gets the default PoolSettings; call addPool beforehand for others.
  ObjectPool* p = addPool(source);
  return p ? p->spawn(parent, options) : nullptr;
}

Node* PoolGroup::spawn(std::string_view nameOrPath, Node* parent, const InstantiateOptions& options) {
  ObjectPool* p = pool(nameOrPath);
  if (!p) {
    warnMissing(quoted(nameOrPath));
    return nullptr;
  }
  return p->spawn(parent, options);
}

bool PoolGroup::despawn(Node* instance) {
  if (!instance) return false;
  for (const auto& p : pools_)
    if (p->despawn(*instance)) return true;
  log::warn("pool group on \"%s\": \"%s\" did not come from any of its pools; left as it is", node().path().c_str(),
            instance->path().c_str());
  return false;
}

void PoolGroup::despawnAll() {
  for (const auto& p : pools_) p->despawnAll();
}

void PoolGroup::onUpdate() {
  float seconds = time().realDelta;
  for (const auto& p : pools_) p->updateCulling(seconds);
}

}  // namespace engine
