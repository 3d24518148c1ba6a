// A scene object: name, layer, active flag, parent and ordered children, a
// transform and a list of components. Children and components are owned by
// their node; roots are owned by the scene. A node without a scene is a
// dormant prototype (an object template): it never runs component hooks.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component_cast.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {

class Component;
class Scene;

class Node final : public Tracked {
 public:
  explicit Node(std::string name = "Node");
  ~Node() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  int layer() const { return layer_; }
  void setLayer(int layer);
  // Bumped when the layer changes, so physics can re-filter at once.
  uint32_t layerVersion() const { return layerVersion_; }

  Scene* scene() const { return scene_; }
  bool isPrototype() const { return scene_ == nullptr; }
  bool isMarkedForDestruction() const { return markedForDestruction_; }

  // --- activation ---
  bool activeSelf() const { return activeSelf_; }
  // The node and all its ancestors are active: this decides ticks, hooks and sequences.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Runs activation or deactivation hooks at once, inside this call.
  void setActive(bool active);

  // --- hierarchy ---
  Node* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  Node* child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  // Moves under `parent` (nullptr: a root of the same scene). With keepWorldPose
  // the world position, rotation and (as far as it can) scale stay the same.
  void setParent(Node* parent, bool keepWorldPose = true);
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsFirstSibling() { setSiblingIndex(0); }
  void setAsLastSibling() { setSiblingIndex(static_cast<int>(parentChildCount()) - 1); }
  bool isDescendantOf(const Node* ancestor) const;
  // Appends a child to a prototype tree (a node outside any scene); scenes
  // place trees with Scene::adopt instead.
  Node* addChild(std::unique_ptr<Node> child);
  // Child by path of names separated by "/", relative to this node ("Doors/Left").
  Node* find(std::string_view path) const;
  // First node of that name in the subtree below this one, depth first.
  Node* findInDescendants(std::string_view name) const;
  // "Root/Child/Grandchild" from the topmost ancestor.
  std::string path() const;

  // --- transform ---
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalPosition(Vec3 p);
  void setLocalRotation(Quat q);
  void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }
  void setLocalScale(Vec3 s);

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  Vec3 lossyScale() const;
  void setPosition(Vec3 p);
  void setRotation(Quat q);
  void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
  void setPositionAndRotation(Vec3 p, Quat q);

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }
  void translate(Vec3 delta, bool worldSpace = false);
  void rotate(Vec3 eulerDegrees, bool worldSpace = false);
  void lookAt(Vec3 target, Vec3 worldUp = Vec3::up());

  const Mat4& localToWorld() const;
  // Kept until the world pose changes: sight tests and setPosition ask for it
  // every frame of nodes that mostly stand still.
  const Mat4& worldToLocal() const;
  Vec3 transformPoint(Vec3 local) const { return localToWorld().transformPoint(local); }
  Vec3 inverseTransformPoint(Vec3 world) const { return worldToLocal().transformPoint(world); }
  // Changes whenever this node's world pose changes, directly or through an
  // ancestor; physics compares it to know which bodies to push.
  uint64_t poseVersion() const { return poseVersion_; }

  // --- components ---
  // Adds a component; in a scene, its creation and activation hooks run inside this call.
  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "addComponent takes a Component type");
    return static_cast<T*>(attach(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component* attach(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (auto* t = componentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = componentCast<T>(c.get())) out.push_back(t);
    return out;
  }
  // This node first, then each ancestor in turn.
  template <class T>
  T* getComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_)
      if (T* t = n->getComponent<T>()) return t;
    return nullptr;
  }
  // This node first, then the subtree depth first.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && scene_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (const auto& child : children_)
      if (T* t = child->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive);
    return out;
  }

 private:
  friend class Scene;
  friend class Component;

  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && scene_) return;
    for (const auto& c : components_)
      if (auto* t = componentCast<T>(c.get())) out.push_back(t);
    for (const auto& child : children_) child->collectInChildren(out, includeInactive);
  }

  size_t parentChildCount() const;
  std::vector<std::unique_ptr<Node>>& siblings();
  void markPoseChanged();
  void updateActiveInHierarchy(bool parentActive);
  void enterScene(Scene* scene);

  std::string name_;
  int layer_ = 0;
  uint32_t layerVersion_ = 0;
  bool activeSelf_ = true;
  // A prototype counts as active so that its own flags carry over to instances.
  bool activeInHierarchy_ = true;
  bool markedForDestruction_ = false;
  Scene* scene_ = nullptr;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;

  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::one();
  // World pose, rebuilt together when the node or an ancestor moved.
  mutable Mat4 localToWorld_;
  mutable Quat worldRotation_;
  mutable Vec3 worldScale_ = Vec3::one();
  mutable bool worldDirty_ = true;
  mutable Mat4 worldToLocal_;
  mutable bool inverseDirty_ = true;
  uint64_t poseVersion_ = 0;
};

// Shows or hides a node that a template may lack (nullptr: nothing to do).
inline void setShown(Node* node, bool shown) {
  if (node) node->setActive(shown);
}

}  // namespace engine
