/*
 * Maintains the node tree: ownership, activation, hierarchy edits and lazily rebuilt world poses.
 * Pose setters write local values and flag the subtree through markPoseChanged; the next read goes
 * through localToWorld, which rebuilds matrix, rotation and scale together, parents first.
 * World-space setters convert into the parent's space and end in the local ones. In a scene, an
 * activation change updates the flags of the whole subtree before refreshSubtree is called;
 * prototype nodes skip that step.
 */
#include "engine/core/node.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

// Shared by all nodes, so two pose changes never get the same number.
uint64_t gPoseCounter = 0;

bool finite(Quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

// Returns true when the setter must drop the value. A single NaN kept in a local pose would spread
// through localToWorld to the node's descendants.
bool rejectNonFinite(bool ok, const Node& node, const char* what) {
  if (!ok) log::warn("%s of \"%s\" ignored: not a finite number", what, node.path().c_str());
  return !ok;
}

}  // namespace

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
  // Components first, while the children they may point at still exist.
  while (!components_.empty()) components_.pop_back();
  while (!children_.empty()) children_.pop_back();
}

void Node::setLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  ++layerVersion_;
}

void Node::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (!scene_) return;  // prototypes only remember the flag
  updateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
  scene_->refreshSubtree(*this);
}

void Node::updateActiveInHierarchy(bool parentActive) {
  activeInHierarchy_ = parentActive && activeSelf_;
  for (auto& child : children_) child->updateActiveInHierarchy(activeInHierarchy_);
}

void Node::enterScene(Scene* scene) {
  scene_ = scene;
  for (auto& child : children_) child->enterScene(scene);
}

// Returns the list that owns this node, chosen by parent_ at the time of the call; setParent uses
// this to get the old list first and the new one later.
std::vector<std::unique_ptr<Node>>& Node::siblings() {
  if (parent_) return parent_->children_;
  AA_ASSERT(scene_, "a prototype root has no siblings; build prototypes from the root down");
  return scene_->rootList();
}

size_t Node::parentChildCount() const { return const_cast<Node*>(this)->siblings().size(); }

void Node::setParent(Node* newParent, bool keepWorldPose) {
  if (newParent == parent_) return;
  AA_ASSERT(!newParent || !newParent->isDescendantOf(this), "setParent would put a node under itself");
  AA_ASSERT(!newParent || newParent->scene_ == scene_, "setParent cannot move a node between scenes");
  AA_ASSERT(parent_ || scene_, "a prototype root cannot be re-parented");

  // Read before parent_ changes, since a dirty pose would otherwise be rebuilt against the new
  // parent.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();

  auto& from = siblings();
  auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
  // Holds ownership between the two lists; erasing the entry without this move would destroy the
  // node.
  std::unique_ptr<Node> self = std::move(*it);
  from.erase(it);
  parent_ = newParent;
  siblings().push_back(std::move(self));
  if (scene_) ++scene_->structureVersion_;

  if (keepWorldPose) {
    if (parent_) {
      localPosition_ = parent_->inverseTransformPoint(worldPos);
      localRotation_ = (parent_->rotation().inverse() * worldRot).normalized();
      Vec3 ps = parent_->lossyScale();
      // A world scale of 4 under a parent scale of 2 gives a local 2. A parent axis of zero can't
      // be divided out, so the world value is kept.
      auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
      localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  // Needed even without keepWorldPose, where an unchanged local pose means a new world pose.
  markPoseChanged();
  if (scene_) {
    bool wasActive = activeInHierarchy_;
    updateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
    if (wasActive != activeInHierarchy_) scene_->refreshSubtree(*this);
  }
}

int Node::siblingIndex() const {
  if (!parent_ && !scene_) return 0;
  const auto& list = const_cast<Node*>(this)->siblings();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Node::setSiblingIndex(int index) {
  if (!parent_ && !scene_) return;
  auto& list = siblings();
  int from = siblingIndex();
  int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from == to) return;
  auto moved = std::move(list[static_cast<size_t>(from)]);
  list.erase(list.begin() + from);
  // The index is the final position, because the list is already one shorter: moving A to 2 in A B
  // C D goes through B C D to B C A D.
  list.insert(list.begin() + to, std::move(moved));
}

Node* Node::addChild(std::unique_ptr<Node> child) {
  AA_ASSERT(!scene_ && child && !child->scene_ && !child->parent_,
            "addChild builds prototype trees only; use Scene::createNode or Scene::adopt in a scene");
  child->parent_ = this;
  children_.push_back(std::move(child));
  return children_.back().get();
}

// A node counts as its own descendant, which lets setParent refuse to put a node under itself.
bool Node::isDescendantOf(const Node* ancestor) const {
  for (const Node* n = this; n; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

Node* Node::find(std::string_view path) const {
  const Node* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty parts are skipped, so "/Doors//Left" equals "Doors/Left", and an empty path returns
    // this node.
    if (part.empty()) continue;
    const Node* next = nullptr;
    for (const auto& child : current->children_)
      if (child->name_ == part) {
        next = child.get();
        break;
      }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Node*>(current);
}

Node* Node::findInDescendants(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->name_ == name) return child.get();
    // This subtree is searched before the next sibling, so a deep match under the first child wins
    // over a direct second child.
    if (Node* found = child->findInDescendants(name)) return found;
  }
  return nullptr;
}

std::string Node::path() const {
  std::string result = name_;
  for (const Node* n = parent_; n; n = n->parent_) result = n->name_ + "/" + result;
  return result;
}

// --- transform ---

void Node::markPoseChanged() {
  poseVersion_ = ++gPoseCounter;
  if (worldDirty_) {
    // Dirty nodes have dirty subtrees, but the versions must still move.
    for (auto& child : children_) child->markPoseChanged();
    return;
  }
  worldDirty_ = true;
  for (auto& child : children_) child->markPoseChanged();
}

void Node::setLocalPosition(Vec3 p) {
  if (rejectNonFinite(p.isFinite(), *this, "position")) return;
  localPosition_ = p;
  markPoseChanged();
}

void Node::setLocalRotation(Quat q) {
  if (rejectNonFinite(finite(q), *this, "rotation")) return;
  // Quat::inverse and Mat4::trs rely on unit length; an all-zero quaternion becomes identity here.
  localRotation_ = q.normalized();
  markPoseChanged();
}

void Node::setLocalScale(Vec3 s) {
  if (rejectNonFinite(s.isFinite(), *this, "scale")) return;
  localScale_ = s;
  markPoseChanged();
}

const Mat4& Node::localToWorld() const {
  if (worldDirty_) {
    Mat4 local = Mat4::trs(localPosition_, localRotation_, localScale_);
    if (parent_) {
      // This call also refreshes the parent's cached rotation and scale, which are read directly
      // below, so it must come first.
      localToWorld_ = parent_->localToWorld() * local;
      // Kept with the matrix: animation and physics ask for these many times a frame.
      worldRotation_ = (parent_->worldRotation_ * localRotation_).normalized();
      worldScale_ = scale(parent_->worldScale_, localScale_);
    } else {
      localToWorld_ = local;
      worldRotation_ = localRotation_;
      worldScale_ = localScale_;
    }
    worldDirty_ = false;
    inverseDirty_ = true;
  }
  return localToWorld_;
}

const Mat4& Node::worldToLocal() const {
  // Must run before the test below, because a rebuild inside it sets inverseDirty_.
  const Mat4& world = localToWorld();
  if (inverseDirty_) {
    worldToLocal_ = world.inverse();
    inverseDirty_ = false;
  }
  return worldToLocal_;
}

Vec3 Node::position() const {
  const Mat4& m = localToWorld();
  return {m.m[12], m.m[13], m.m[14]};
}

Quat Node::rotation() const {
  localToWorld();
  return worldRotation_;
}

Vec3 Node::lossyScale() const {
  localToWorld();
  return worldScale_;
}

void Node::setPosition(Vec3 p) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p); }

// Takes out the parent's turn: a parent at yaw 90 and a target of yaw 120 leave a local yaw of 30.
void Node::setRotation(Quat q) { setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q); }

void Node::setPositionAndRotation(Vec3 p, Quat q) {
  setPosition(p);
  setRotation(q);
}

void Node::translate(Vec3 delta, bool worldSpace) {
  if (worldSpace) {
    setPosition(position() + delta);
  } else {
    // The delta is turned but not scaled: at yaw 90, {0, 0, 2} moves the node 2 units along world
    // +x.
    setPosition(position() + rotation() * delta);
  }
}

void Node::rotate(Vec3 eulerDegrees, bool worldSpace) {
  Quat r = Quat::euler(eulerDegrees);
  if (worldSpace) {
    // Multiplying on the left turns about the world axes, on the right about the node's own.
    setRotation(r * rotation());
  } else {
    setLocalRotation(localRotation_ * r);
  }
}

void Node::lookAt(Vec3 target, Vec3 worldUp) {
  Vec3 dir = target - position();
  // Keeps the current rotation, where lookRotation would return identity for a zero direction.
  if (dir.lengthSquared() < 1e-12f) return;
  setRotation(Quat::lookRotation(dir, worldUp));
}

// --- components ---

Component* Node::attach(std::unique_ptr<Component> component) {
  AA_ASSERT(component && !component->node_, "attach takes a new component that belongs to no node");
  Component* raw = component.get();
  // The link and the ownership are in place before refresh, so hooks run from there find the
  // component on its node.
  raw->node_ = this;
  components_.push_back(std::move(component));
  if (scene_) ++scene_->structureVersion_;
  if (scene_) scene_->refresh(*raw);
  return raw;
}

}  // namespace engine
