// A general object pool over the engine's pool group: one per-template pool
// for each template of objTra_List (prepared before the first frame), found
// again by index, by name or by template. The match itself instantiates its
// pieces directly; this is for effects and whatever else wants recycling.
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/node.h"
#include "engine/pool/pool_group.h"
#include "engine/pool/pool_settings.h"

namespace engine {
class Template;
}

class ObjPool : public engine::Component {
 public:
  static ObjPool* instance;

  engine::Handle<engine::PoolGroup> poolGroup;
  std::vector<std::shared_ptr<const engine::Template>> objTra_List;

  // The settings every pool made here gets.
  static engine::PoolSettings DefaultSettings();

  void OnPoolInit();
  void OnAddPool(std::shared_ptr<const engine::Template> obj);
  void AddTemplatePool(std::shared_ptr<const engine::Template> templatePool, int preloadAmount, bool limitInstances,
                       bool limitFIFO, int limitAmount, bool cullDespawned, int cullAbove, float cullDelay,
                       int cullMaxPerPass);

  engine::Node* GetPoolObj(int id);
  engine::Node* GetPoolObj(int _id, engine::Node* _parent, bool _worldPosStart);
  engine::Node* GetPoolObj(std::string_view name);
  engine::Node* GetPoolObj(std::string_view _name, engine::Node* _parent, bool _worldPosStart);
  engine::Node* GetPoolObj(const engine::Template& _obj);
  engine::Node* GetPoolObj(const engine::Template& _obj, engine::Node* _parent, bool _worldPosStart);

  void OnDespawn(engine::Node* _tra);
  void OnDespawnAll();
  void OnDestroyObj(engine::Node* obj);

  // Pools made so far, in the order of objTra_List.
  size_t PoolCount() const { return objTemplatePool_List.size(); }

  template <class Table>
  static void describeFields(Table& t) {
    t.field("poolGroup", &ObjPool::poolGroup);
    t.field("objTra_List", &ObjPool::objTra_List);
  }

 protected:
  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

 private:
  engine::PoolGroup* Group();
  engine::Node* Place(engine::Node* spawned, engine::Node* parent, bool worldPosStart);

  std::vector<const engine::Template*> objTemplatePool_List;
};
