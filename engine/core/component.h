// The base of everything the scene drives. Hooks, in the order a component
// meets them: onCreate and onEnable run inside instantiate, addComponent and
// setActive; onStart runs before the component's first frame tick; then
// onUpdate / onFixedUpdate / onLateUpdate each frame while it is active in the
// hierarchy and enabled; onDisable when that ends; onDestroy at the end of the
// frame in which it was destroyed.
#pragma once

#include <cstdint>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/sequence.h"

namespace engine {

class Node;
class Scene;
struct Time;
struct ComponentType;

// What physics reports about a contact with another object.
struct Contact {
  Node* other = nullptr;
  Vec3 point;
  Vec3 normal;            // pointing from the other object towards this one
  Vec3 relativeVelocity;  // this body's velocity minus the other's
};

class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override;

  Node& node() const { return *node_; }
  // The scene the node lives in; only valid off prototypes.
  Scene& scene() const;
  const Time& time() const;
  // Registered type information; every registered component overrides it.
  virtual const ComponentType* componentType() const { return nullptr; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const { return enableHookRan_; }
  bool isMarkedForDestruction() const { return markedForDestruction_; }

  // Starts a timed sequence owned by this component. It runs at once up to its
  // first wait, and ends for good when this component is deactivated or destroyed.
  SequenceId startSequence(Sequence sequence);
  void stopSequence(SequenceId id);
  void stopAllSequences();

 protected:
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onStart() {}
  // The three frame hooks: left as they are here, they are called once and then
  // never again (most components tick none of them, and a tick walk over
  // thousands of components that do nothing is a large part of a frame). An
  // override must not call these base versions.
  virtual void onUpdate() { unusedHooks_ |= kUpdateHook; }
  virtual void onFixedUpdate() { unusedHooks_ |= kFixedUpdateHook; }
  virtual void onLateUpdate() { unusedHooks_ |= kLateUpdateHook; }
  virtual void onTriggerEnter(Node& /*other*/) {}
  virtual void onContactBegin(const Contact& /*contact*/) {}
  // The application went to the background (true) or came back (false).
  virtual void onPause(bool /*paused*/) {}
  virtual void onDestroy() {}

 private:
  friend class Node;
  friend class Scene;

  static constexpr uint8_t kUpdateHook = 1, kFixedUpdateHook = 2, kLateUpdateHook = 4;

  Node* node_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;        // onCreate has run
  bool enableHookRan_ = false;  // onEnable ran and onDisable has not since
  bool started_ = false;
  bool startQueued_ = false;
  bool markedForDestruction_ = false;
  bool destroyHookRan_ = false;
  uint32_t tickSlot_ = UINT32_MAX;  // index in the scene's tick list while ticking
  uint32_t sequenceCount_ = 0;      // running sequences owned by this component
  uint8_t unusedHooks_ = 0;         // frame hooks found to be the empty ones above
};

}  // namespace engine
