// The scene: its root objects, the frame loop, time, random streams, timed
// sequences and end-of-frame destruction. One frame, in this order:
//   1 input  2 physics ticks  3 network and SDK events  4 UI events
//   5 before-first-frame hooks, frame ticks  6 sequences  7 tweens
//   8 late ticks  9 animation  10 render  11 destruction
// Services (physics, tweens, renderer...) plug in as SceneSystems.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/sequence.h"
#include "engine/core/time.h"

namespace engine {

// A service the scene drives at fixed points of the frame. Each hook does
// nothing unless overridden; systems run in the order they were added.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  virtual void pollInput(Scene&) {}
  // Per physics tick, before the components' physics-tick hooks.
  virtual void beforePhysicsTick(Scene&) {}
  // Per physics tick, after the hooks: step, write back, deliver events.
  virtual void physicsTick(Scene&, float /*step*/) {}
  virtual void deliverEvents(Scene&) {}
  virtual void uiEvents(Scene&) {}
  virtual void advanceTweens(Scene&) {}
  virtual void animate(Scene&) {}
  virtual void render(Scene&) {}
  // A node leaves the scene (end of frame); it is still whole during the call.
  virtual void nodeDestroyed(Node&) {}
};

class Scene {
 public:
  explicit Scene(uint64_t seed = 1);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // --- objects ---
  // A new empty node under `parent` (nullptr: a root).
  Node* createNode(std::string name, Node* parent = nullptr);
  // Takes over a node tree built outside the scene (a clone) and places it under
  // `parent`; creation and activation hooks run inside this call.
  Node* adopt(std::unique_ptr<Node> tree, Node* parent);
  const std::vector<std::unique_ptr<Node>>& roots() const { return roots_; }
  // Node by path from a root: "Canvas/Top/Gold".
  Node* find(std::string_view path) const;
  // Marks the node and its subtree; they stop ticking now and are destroyed at
  // the end of the frame. With a delay, after that many seconds of game time.
  void destroy(Node* node, float delaySeconds = 0);
  void destroy(Component* component, float delaySeconds = 0);

  // --- the frame ---
  // Runs one frame of `realSeconds` (capped at time().maxFrame).
  void step(float realSeconds);
  const Time& time() const { return time_; }
  void setTimeScale(float scale);
  void setMaxFrame(float seconds) { time_.maxFrame = seconds; }
  RandomStreams& random() { return random_; }
  // The application went to the background or came back: onPause to every
  // active component.
  void setPaused(bool paused);

  // --- systems ---
  template <class T, class... Args>
  T* addSystem(Args&&... args) {
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = system.get();
    systems_.push_back(std::move(system));
    return raw;
  }
  template <class T>
  T* system() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // --- for systems: event delivery to every active, enabled component ---
  void deliverTriggerEnter(Node& target, Node& other);
  void deliverContactBegin(Node& target, const Contact& contact);

  // Moves whenever a node or component joins, leaves or changes parent, so a
  // walker that keeps what it found under a node knows when to look again.
  uint64_t structureVersion() const { return structureVersion_; }

  // --- introspection for tests and benchmarks ---
  size_t tickingCount() const { return tickingCount_; }
  size_t runningSequenceCount() const { return runningSequences_; }

 private:
  friend class Node;
  friend class Component;

  struct RunningSequence {
    Sequence::Handle handle;
    Component* owner = nullptr;
    SequenceId id = 0;
    double deadline = 0;
    uint64_t suspendFrame = 0;
    bool running = false;
    bool cancelled = false;
  };
  // One of node or component is set.
  struct DelayedDestroy {
    Handle<Node> node;
    Handle<Component> component;
    double dueGameTime = 0;
  };

  std::vector<std::unique_ptr<Node>>& rootList() { return roots_; }

  // Brings a component's hooks in line with its node and enabled flag.
  void refresh(Component& c);
  void refreshSubtree(Node& node);
  void startTicking(Component& c);
  void stopTicking(Component& c);
  void runStarts();
  void runFixedTick(float step);
  // `skipBit`: a frame hook a component is known not to use is not called.
  template <class Hook>
  void tickAll(Hook hook, uint8_t skipBit = 0);
  void compactTicking();

  SequenceId startSequence(Component& owner, Sequence sequence);
  void resumeSequence(size_t index);
  void armWait(RunningSequence& entry);
  bool waitIsOver(const RunningSequence& entry) const;
  void finishSequence(RunningSequence& entry);
  void stopSequence(Component& owner, SequenceId id);
  void stopSequences(Component& owner);
  void resumeSequences();

  void markForDestruction(Node& node);
  void destroyMarked();
  void teardown(Node& node);
  void teardownAll();

  Time time_;
  RandomStreams random_;
  double physicsAccumulator_ = 0;
  std::vector<std::unique_ptr<SceneSystem>> systems_;
  std::vector<std::unique_ptr<Node>> roots_;

  std::vector<Component*> ticking_;  // holes are nullptr until compacted
  std::vector<uint8_t> tickSkips_;   // beside ticking_: hooks its component does not use
  size_t tickingCount_ = 0;
  size_t tickingHoles_ = 0;
  int tickDepth_ = 0;  // > 0 while walking ticking_: compaction waits
  std::vector<Handle<Component>> startQueue_;

  std::vector<RunningSequence> sequences_;
  size_t runningSequences_ = 0;
  SequenceId nextSequenceId_ = 1;
  int resumeDepth_ = 0;

  std::vector<Handle<Node>> pendingNodes_;
  std::vector<Handle<Component>> pendingComponents_;
  std::vector<DelayedDestroy> delayed_;
  bool tearingDown_ = false;
  uint64_t structureVersion_ = 0;
};

}  // namespace engine
