// A group of per-template pools on one scene object. Despawned instances are
// parked under a hidden, inactive child of that object; the group's frame
// tick culls surplus parked instances. Pools are keyed by template and found
// again by template, resource path or template root name.
//
//   auto* pools = node->addComponent<PoolGroup>();
//   pools->addPool(loadTemplate("Prefabs/Effect/Coin"), settings);
//   Node* coin = pools->spawn("Coin", parent, options);  // by root name or path
//   pools->despawn(coin);
//
// A missing template (a failed load: nullptr) is reported once and gives nullptr.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/core/component.h"
#include "engine/pool/object_pool.h"

namespace engine {

class PoolGroup : public Component {
 public:
  // Registers the component type ("PoolGroup") so templates can hold it.
  static void registerType();

  // The pool of `source`, made (with its preload) on first call; nullptr for no template.
  ObjectPool* addPool(std::shared_ptr<const Template> source, const PoolSettings& settings = {});
  ObjectPool* addPool(std::string_view path, const PoolSettings& settings = {},
                      Resources& resources = Resources::shared());
  ObjectPool* pool(const Template* source) const;
  // By resource path or by template root name.
  ObjectPool* pool(std::string_view nameOrPath) const;
  const std::vector<std::unique_ptr<ObjectPool>>& pools() const { return pools_; }

  // Spawns from the template's pool, making the pool if needed.
  Node* spawn(const std::shared_ptr<const Template>& source, Node* parent = nullptr,
              const InstantiateOptions& options = {});
  // From an existing pool found by path or name.
  Node* spawn(std::string_view nameOrPath, Node* parent = nullptr, const InstantiateOptions& options = {});
  // Back to its pool; false (with a warning) when no pool of this group made it.
  bool despawn(Node* instance);
  void despawnAll();

  // The hidden node despawned instances wait under; nullptr off a scene.
  Node* parkingNode();

 protected:
  void onUpdate() override;

 private:
  void warnMissing(std::string_view what);

  std::vector<std::unique_ptr<ObjectPool>> pools_;
  Handle<Node> parking_;
  std::set<std::string, std::less<>> reported_;  // missing templates already logged
};

}  // namespace engine
