// The game's object pool over the engine's pool group.
#include "match/obj_pool.h"

#include <algorithm>

#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

ObjPool* ObjPool::instance = nullptr;

// The pool created last becomes the current one.
void ObjPool::onCreate() { instance = this; }

void ObjPool::onDestroy() {
  // Only the current pool clears the pointer: if A is created, then B, and A is destroyed, the
  // pointer still leads to B.
  if (instance == this) instance = nullptr;
}

void ObjPool::onStart() { OnPoolInit(); }

// Both callers unpack this struct into arguments and AddTemplatePool builds it again, so a setting
// added here reaches a pool only when it is passed along at each of those places.
engine::PoolSettings ObjPool::DefaultSettings() {
  engine::PoolSettings s;
  s.preloadAmount = 1;
  s.limitInstances = false;
  s.limitFifo = false;
  s.limitAmount = 100;
  s.cullDespawned = true;
  s.cullAbove = 10;
  s.cullDelay = 1;
  s.cullMaxPerPass = 20;
  return s;
}

// Looks in the handle first, then for a group on this node, and adds one as a last resort. The
// result is stored in the handle, so later calls return at the first line while it still resolves.
engine::PoolGroup* ObjPool::Group() {
  if (engine::PoolGroup* group = poolGroup.get()) return group;
  // No group set in the template: keep one on this object.
  engine::PoolGroup* group = node().getComponent<engine::PoolGroup>();
  if (!group) group = node().addComponent<engine::PoolGroup>();
  poolGroup = group;
  return group;
}

// Skips null entries and repeats: a list of A, null, A, B makes two pools. An index into
// objTra_List is therefore not an index into objTemplatePool_List.
void ObjPool::OnPoolInit() {
  const engine::PoolSettings s = DefaultSettings();
  for (const auto& source : objTra_List) {
    if (!source) continue;
    if (std::find(objTemplatePool_List.begin(), objTemplatePool_List.end(), source.get()) !=
        objTemplatePool_List.end())
      continue;
    // The raw pointer serves for comparing and counting; ownership stays with the shared pointer
    // in objTra_List.
    objTemplatePool_List.push_back(source.get());
    AddTemplatePool(source, s.preloadAmount, s.limitInstances, s.limitFifo, s.limitAmount, s.cullDespawned,
                    s.cullAbove, s.cullDelay, s.cullMaxPerPass);
  }
}

void ObjPool::OnAddPool(std::shared_ptr<const engine::Template> obj) {
  if (!obj) {
    engine::log::warn("ObjPool: OnAddPool without a template; nothing pooled");
    return;
  }
  // A template already listed is left alone. A new one goes into both lists, so if this runs
  // before onStart, OnPoolInit finds it there and does not pool it twice.
  if (std::find(objTra_List.begin(), objTra_List.end(), obj) != objTra_List.end()) return;
  objTra_List.push_back(obj);
  objTemplatePool_List.push_back(obj.get());
  const engine::PoolSettings s = DefaultSettings();
  AddTemplatePool(obj, s.preloadAmount, s.limitInstances, s.limitFifo, s.limitAmount, s.cullDespawned, s.cullAbove,
                  s.cullDelay, s.cullMaxPerPass);
}

void ObjPool::AddTemplatePool(std::shared_ptr<const engine::Template> templatePool, int preloadAmount,
                              bool limitInstances, bool limitFIFO, int limitAmount, bool cullDespawned, int cullAbove,
                              float cullDelay, int cullMaxPerPass) {
  engine::PoolGroup* group = Group();
  // A template that already has a pool keeps its first settings, and the ones passed now are
  // dropped.
  if (!templatePool || group->pool(templatePool.get())) return;
  engine::PoolSettings s;
  s.preloadAmount = preloadAmount;
  s.limitInstances = limitInstances;
  s.limitFifo = limitFIFO;
  s.limitAmount = limitAmount;
  s.cullDespawned = cullDespawned;
  s.cullAbove = cullAbove;
  s.cullDelay = cullDelay;
  s.cullMaxPerPass = cullMaxPerPass;
  // The move comes last because the lookup above still needs the pointer.
  group->addPool(std::move(templatePool), s);
}

// A failed spawn passes through as nullptr, and without a parent the node stays where the group
// put it.
engine::Node* ObjPool::Place(engine::Node* spawned, engine::Node* parent, bool worldPosStart) {
  if (spawned && parent) spawned->setParent(parent, worldPosStart);
  return spawned;
}

engine::Node* ObjPool::GetPoolObj(int id) {
  // The range is checked before the cast to size_t, where a negative id would become a huge index.
  // A null list entry is treated like a bad index.
  if (id < 0 || id >= static_cast<int>(objTra_List.size()) || !objTra_List[static_cast<size_t>(id)]) {
    engine::log::warn("ObjPool: no pooled template at index %d (%zu listed)", id, objTra_List.size());
    return nullptr;
  }
  return GetPoolObj(*objTra_List[static_cast<size_t>(id)]);
}

engine::Node* ObjPool::GetPoolObj(int _id, engine::Node* _parent, bool _worldPosStart) {
  return Place(GetPoolObj(_id), _parent, _worldPosStart);
}

engine::Node* ObjPool::GetPoolObj(std::string_view name) { return Group()->spawn(name); }

engine::Node* ObjPool::GetPoolObj(std::string_view _name, engine::Node* _parent, bool _worldPosStart) {
  return Place(GetPoolObj(_name), _parent, _worldPosStart);
}

// Index and template lookups both end in the lookup by name, with the name of the template's root
// as the key.
engine::Node* ObjPool::GetPoolObj(const engine::Template& _obj) { return GetPoolObj(_obj.root().name()); }

engine::Node* ObjPool::GetPoolObj(const engine::Template& _obj, engine::Node* _parent, bool _worldPosStart) {
  return Place(GetPoolObj(_obj), _parent, _worldPosStart);
}

void ObjPool::OnDespawn(engine::Node* _tra) {
  // Null is ignored before Group() is called, so it never causes a group to be created.
  if (_tra) Group()->despawn(_tra);
}

void ObjPool::OnDespawnAll() { Group()->despawnAll(); }

void ObjPool::OnDestroyObj(engine::Node* obj) {
  // Goes to the scene for destruction, not back to the group for reuse.
  if (obj) scene().destroy(obj);
}
