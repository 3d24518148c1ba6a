/*
 * Runs the life of a node tree: places nodes, calls component hooks, drives each frame through
 * step(), resumes sequences and frees what was marked. Hooks can call back into the scene, so
 * flags are set before the hook they guard, and removal is put off: ticking_ gets null holes,
 * sequences_ keeps emptied entries, and nodes and components wait in pending lists. enableHookRan_
 * tells whether a component is live; it changes together with the tick slot, and when it falls the
 * component's sequences are stopped too.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

Scene::Scene(uint64_t seed) : random_(seed) {}

Scene::~Scene() {
  // Nodes go before systems: teardown() still calls nodeDestroyed on the systems, so systems_ must
  // stay filled until this returns.
  teardownAll();
  systems_.clear();
}

// --- objects ---

Node* Scene::createNode(std::string name, Node* parent) {
  return adopt(std::make_unique<Node>(std::move(name)), parent);
}

// Hooks run last, once the tree is linked and its active state is known, so onCreate and onEnable
// find the node in place. The returned pointer holds even if a hook destroys the node, because
// freeing waits for destroyMarked().
Node* Scene::adopt(std::unique_ptr<Node> tree, Node* parent) {
  AA_ASSERT(tree && !tree->scene_ && !tree->parent_, "adopt takes a detached tree that belongs to no scene");
  AA_ASSERT(!parent || parent->scene_ == this, "adopt: the parent belongs to another scene");
  Node* raw = tree.get();
  ++structureVersion_;
  raw->enterScene(this);
  raw->parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(std::move(tree));
  raw->markPoseChanged();
  raw->updateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
  refreshSubtree(*raw);
  return raw;
}

// For "Canvas/Top/Gold" the slash is at 6: a root named "Canvas" is asked for "Top/Gold". Roots
// may share a name, so a failed search moves on to the next match.
Node* Scene::find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->name() != rootName) continue;
    if (slash == std::string_view::npos) return root.get();
    if (Node* found = root->find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void Scene::destroy(Node* node, float delaySeconds) {
  if (!node) return;
  AA_ASSERT(node->scene_ == this, "destroy: the node belongs to another scene");
  if (delaySeconds > 0) {
    delayed_.push_back({Handle<Node>(node), {}, time_.gameTime + delaySeconds});
    return;
  }
  markForDestruction(*node);
}

void Scene::destroy(Component* component, float delaySeconds) {
  if (!component || component->markedForDestruction_) return;
  if (delaySeconds > 0) {
    delayed_.push_back({{}, Handle<Component>(component), time_.gameTime + delaySeconds});
    return;
  }
  // The mark makes tickAll() and resumeSequences() pass the component over at once; onDisable and
  // onDestroy wait for destroyMarked().
  component->markedForDestruction_ = true;
  pendingComponents_.emplace_back(component);
}

void Scene::markForDestruction(Node& node) {
  // A node marked through an ancestor is not queued again: the ancestor's teardown frees it.
  if (node.markedForDestruction_) return;
  // The whole subtree stops ticking now; it is freed at the end of the frame.
  auto mark = [](auto& self, Node& n) -> void {
    n.markedForDestruction_ = true;
    for (auto& c : n.components_) c->markedForDestruction_ = true;
    for (auto& child : n.children_) self(self, *child);
  };
  mark(mark, node);
  pendingNodes_.emplace_back(&node);
}

// --- lifecycle ---

void Scene::refresh(Component& c) {
  Node& node = *c.node_;
  // Creation depends on the node alone: a disabled component on an active node still gets
  // onCreate, but no onEnable.
  bool nodeLive = node.activeInHierarchy_ && !node.markedForDestruction_;
  if (nodeLive && !c.created_) {
    c.created_ = true;
    c.onCreate();
  }
  // The hook may have changed anything: look again.
  bool shouldRun = node.activeInHierarchy_ && !node.markedForDestruction_ && c.enabled_ && !c.markedForDestruction_;
  if (shouldRun && !c.enableHookRan_) {
    c.enableHookRan_ = true;
    startTicking(c);
    c.onEnable();
  } else if (!shouldRun && c.enableHookRan_) {
    // The flag falls before onDisable runs, so a sequence the hook tries to start is refused by
    // startSequence().
    c.enableHookRan_ = false;
    stopTicking(c);
    stopSequences(c);
    c.onDisable();
  }
}

void Scene::refreshSubtree(Node& node) {
  // Indices, not iterators: hooks may add components or children.
  for (size_t i = 0; i < node.components_.size(); ++i) refresh(*node.components_[i]);
  for (size_t i = 0; i < node.children_.size(); ++i) refreshSubtree(*node.children_[i]);
}

void Scene::startTicking(Component& c) {
  // UINT32_MAX means no slot. A component switched off and on again gets a new slot at the end,
  // unless its old one still stands.
  if (c.tickSlot_ == UINT32_MAX) {
    c.tickSlot_ = static_cast<uint32_t>(ticking_.size());
    ticking_.push_back(&c);
    tickSkips_.push_back(c.unusedHooks_);
    ++tickingCount_;
  }
  // Enabling can happen often, onStart once. startQueued_ stops a component toggled before the
  // next runStarts() from being queued twice.
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    startQueue_.emplace_back(&c);
  }
}

void Scene::stopTicking(Component& c) {
  if (c.tickSlot_ == UINT32_MAX) return;
  // A hole, not an erase: a walk may be under way, and the other components' tickSlot_ values must
  // keep matching their entries.
  ticking_[c.tickSlot_] = nullptr;
  c.tickSlot_ = UINT32_MAX;
  --tickingCount_;
  ++tickingHoles_;
}

void Scene::compactTicking() {
  // Packing in place keeps the order: [A, null, B] becomes [A, B], and B's slot goes from 2 to 1.
  // tickSkips_ must move in step, because tickAll() pairs the lists by index.
  if (tickingHoles_ == 0 || tickDepth_ > 0) return;
  size_t out = 0;
  for (Component* c : ticking_) {
    if (!c) continue;
    c->tickSlot_ = static_cast<uint32_t>(out);
    tickSkips_[out] = c->unusedHooks_;
    ticking_[out++] = c;
  }
  ticking_.resize(out);
  tickSkips_.resize(out);
  tickingHoles_ = 0;
}

void Scene::runStarts() {
  // A component started here may enable others: they start this frame too.
  while (!startQueue_.empty()) {
    std::vector<Handle<Component>> queue;
    queue.swap(startQueue_);
    for (auto& handle : queue) {
      Component* c = handle.get();
      if (!c) continue;
      c->startQueued_ = false;
      // A component switched off while it waited is dropped with startQueued_ already cleared, so
      // enabling it later queues it again.
      if (c->started_ || !c->enableHookRan_ || c->markedForDestruction_) continue;
      c->started_ = true;
      c->onStart();
    }
  }
}

template <class Hook>
void Scene::tickAll(Hook hook, uint8_t skipBit) {
  // A depth rather than a flag: a hook may start a walk of its own, say through setPaused(), and
  // compaction must wait for the outermost one.
  ++tickDepth_;
  // Components that begin ticking during the walk wait for the next walk.
  // The skips sit in a list of their own: a skipped component is not even read.
  for (size_t i = 0, n = ticking_.size(); i < n; ++i) {
    if (tickSkips_[i] & skipBit) continue;
    Component* c = ticking_[i];
    if (!c || !c->started_ || c->markedForDestruction_) continue;
    hook(*c);
    // The hook may have added to both lists, never moved them (compaction waits for the walk).
    tickSkips_[i] |= c->unusedHooks_;
  }
  --tickDepth_;
  compactTicking();
}

void Scene::setPaused(bool paused) {
  // With no skip bit, tickSkips_ leaves nobody out, but tickAll() still passes over components
  // that have not started.
  tickAll([paused](Component& c) { c.onPause(paused); });
}

void Scene::deliverTriggerEnter(Node& target, Node& other) {
  for (size_t i = 0; i < target.components_.size(); ++i) {
    Component& c = *target.components_[i];
    // started_ is not tested, so a trigger can reach an enabled component before its onStart.
    if (c.enableHookRan_ && !c.markedForDestruction_) c.onTriggerEnter(other);
  }
}

void Scene::deliverContactBegin(Node& target, const Contact& contact) {
  for (size_t i = 0; i < target.components_.size(); ++i) {
    Component& c = *target.components_[i];
    if (c.enableHookRan_ && !c.markedForDestruction_) c.onContactBegin(contact);
  }
}

// --- the frame ---

void Scene::setTimeScale(float scale) {
  time_.timeScale = std::isfinite(scale) && scale > 0 ? scale : 0.0f;
  // Later phases of this frame see the new scale at once, while gameTime, already advanced by
  // step(), stays as it is. Inside a physics tick delta holds the fixed step and must not change.
  if (!time_.inFixedStep) time_.delta = time_.realDelta * time_.timeScale;
}

void Scene::runFixedTick(float step) {
  // beforePhysicsTick still sees the frame's delta; the component hooks and physicsTick see the
  // fixed step, and the frame's value is put back afterwards.
  for (auto& s : systems_) s->beforePhysicsTick(*this);
  time_.inFixedStep = true;
  float frameDelta = time_.delta;
  time_.delta = step;
  tickAll([](Component& c) { c.onFixedUpdate(); }, Component::kFixedUpdateHook);
  for (auto& s : systems_) s->physicsTick(*this, step);
  time_.delta = frameDelta;
  time_.inFixedStep = false;
}

// runStarts() comes after the physics loop and tickAll() skips what has not started, so a newly
// enabled component gets its first onFixedUpdate in a later frame, after onStart.
void Scene::step(float realSeconds) {
  ++time_.frame;
  float real = std::isfinite(realSeconds) ? std::clamp(realSeconds, 0.0f, time_.maxFrame) : 0.0f;
  time_.realDelta = real;
  time_.delta = real * time_.timeScale;
  time_.realTime += real;
  time_.gameTime += time_.delta;

  for (auto& s : systems_) s->pollInput(*this);

  physicsAccumulator_ += time_.delta;
  const double epsilon = 1e-6;  // float frame times must not skip a step by rounding
  // With a fixed step of 0.02, 0.05 game seconds on an empty accumulator run two ticks and carry
  // 0.01 into the next frame.
  while (physicsAccumulator_ + epsilon >= time_.fixedStep) {
    physicsAccumulator_ -= time_.fixedStep;
    runFixedTick(time_.fixedStep);
  }
  // The epsilon can let a tick run a little early: 0.0199995 passes the test and leaves
  // -0.0000005, which is raised to 0.
  if (physicsAccumulator_ < 0) physicsAccumulator_ = 0;

  for (auto& s : systems_) s->deliverEvents(*this);
  for (auto& s : systems_) s->uiEvents(*this);

  runStarts();
  tickAll([](Component& c) { c.onUpdate(); }, Component::kUpdateHook);
  resumeSequences();
  for (auto& s : systems_) s->advanceTweens(*this);
  tickAll([](Component& c) { c.onLateUpdate(); }, Component::kLateUpdateHook);
  for (auto& s : systems_) s->animate(*this);
  for (auto& s : systems_) s->render(*this);

  // Last, so that nodes marked during the frame stay in memory through rendering.
  destroyMarked();
}

// --- timed sequences ---

SequenceId Scene::startSequence(Component& owner, Sequence sequence) {
  // release() empties the Sequence, so from here the scene owns the coroutine and must destroy it,
  // either below or in finishSequence().
  Sequence::Handle handle = sequence.release();
  if (!handle) return 0;
  if (!owner.enableHookRan_ || owner.markedForDestruction_) {
    log::warn("a sequence on \"%s\" was not started: its object is inactive or destroyed",
              owner.node_->path().c_str());
    handle.destroy();
    return 0;
  }
  RunningSequence entry;
  entry.handle = handle;
  entry.owner = &owner;
  entry.id = nextSequenceId_++;
  sequences_.push_back(std::move(entry));
  ++owner.sequenceCount_;
  ++runningSequences_;
  SequenceId id = sequences_.back().id;
  // Like a call: it runs at once up to its first wait.
  resumeSequence(sequences_.size() - 1);
  return id;
}

void Scene::resumeSequence(size_t index) {
  // While this is set, the stop methods only mark the entry cancelled: destroying a coroutine that
  // is not suspended is undefined behaviour.
  sequences_[index].running = true;
  Sequence::Handle handle = sequences_[index].handle;
  ++resumeDepth_;
  handle.resume();
  --resumeDepth_;
  // The resumed code may have started sequences: the vector may have moved.
  RunningSequence& entry = sequences_[index];
  entry.running = false;
  if (entry.cancelled || handle.done()) {
    finishSequence(entry);
  } else {
    armWait(entry);
  }
}

void Scene::armWait(RunningSequence& entry) {
  SequenceWait& wait = entry.handle.promise().wait;
  // The deadline counts from the suspension, not from the start of the sequence: waitSeconds(1)
  // reached at game time 3.5 is over at 4.5.
  entry.suspendFrame = time_.frame;
  switch (wait.kind) {
    case SequenceWait::Kind::GameSeconds: entry.deadline = time_.gameTime + wait.seconds; break;
    case SequenceWait::Kind::RealSeconds: entry.deadline = time_.realTime + wait.seconds; break;
    default: entry.deadline = 0; break;
  }
}

bool Scene::waitIsOver(const RunningSequence& entry) const {
  // Never in the frame it suspended in: a zero wait still yields a frame.
  if (time_.frame <= entry.suspendFrame) return false;
  const SequenceWait& wait = entry.handle.promise().wait;
  switch (wait.kind) {
    case SequenceWait::Kind::GameSeconds: return time_.gameTime + 1e-9 >= entry.deadline;
    case SequenceWait::Kind::RealSeconds: return time_.realTime + 1e-9 >= entry.deadline;
    case SequenceWait::Kind::Condition: return !wait.condition || wait.condition();
    case SequenceWait::Kind::Frame:
    case SequenceWait::Kind::None: return true;
  }
  return true;
}

void Scene::finishSequence(RunningSequence& entry) {
  if (!entry.handle) return;
  // The entry is emptied and the counts lowered before destroy(), which runs the destructors of
  // the coroutine's locals; if one calls back into the scene, this sequence is already gone.
  // resumeSequences() erases the entry later.
  Sequence::Handle handle = entry.handle;
  Component* owner = entry.owner;
  entry.handle = {};
  entry.owner = nullptr;
  --owner->sequenceCount_;
  --runningSequences_;
  handle.destroy();
}

void Scene::stopSequence(Component& owner, SequenceId id) {
  for (auto& entry : sequences_) {
    if (entry.id != id || entry.owner != &owner || !entry.handle) continue;
    if (entry.running) {
      entry.cancelled = true;  // it ends at its next suspension
    } else {
      finishSequence(entry);
    }
    return;
  }
}

void Scene::stopSequences(Component& owner) {
  if (owner.sequenceCount_ == 0) return;
  for (auto& entry : sequences_) {
    if (entry.owner != &owner || !entry.handle) continue;
    if (entry.running) {
      entry.cancelled = true;
    } else {
      finishSequence(entry);
    }
  }
}

void Scene::resumeSequences() {
  for (size_t i = 0, n = sequences_.size(); i < n; ++i) {
    const RunningSequence& entry = sequences_[i];
    if (!entry.handle || entry.running || entry.cancelled) continue;
    if (entry.owner->markedForDestruction_) continue;
    if (!waitIsOver(entry)) continue;
    resumeSequence(i);
  }
  // Erasing shifts indices, and resumeSequence() holds one across handle.resume(), so entries are
  // removed only when no resume is on the stack.
  if (resumeDepth_ == 0) {
    std::erase_if(sequences_, [](const RunningSequence& e) { return !e.handle; });
  }
}

// --- destruction ---

void Scene::destroyMarked() {
  for (auto& d : delayed_) {
    if (time_.gameTime + 1e-9 < d.dueGameTime) continue;
    if (Node* n = d.node.get()) markForDestruction(*n);
    if (Component* c = d.component.get()) destroy(c);
    d.node.reset();
    d.component.reset();
  }
  std::erase_if(delayed_, [](const DelayedDestroy& d) { return !d.node && !d.component; });

  // Hooks may destroy more; a bound keeps a destroy-in-onDestroy chain finite.
  for (int pass = 0; pass < 16 && (!pendingNodes_.empty() || !pendingComponents_.empty()); ++pass) {
    // Each pass takes the current batch, and what its hooks mark lands in the emptied lists for
    // the next pass. Anything left after 16 passes stays queued for the next call.
    std::vector<Handle<Component>> components;
    components.swap(pendingComponents_);
    for (auto& handle : components) {
      Component* c = handle.get();
      if (!c) continue;
      if (c->enableHookRan_) {
        c->enableHookRan_ = false;
        stopTicking(*c);
        stopSequences(*c);
        c->onDisable();
      }
      if (c->created_ && !c->destroyHookRan_) {
        c->destroyHookRan_ = true;
        c->onDestroy();
      }
      auto& list = c->node_->components_;
      auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
      if (it != list.end()) list.erase(it);
      ++structureVersion_;
    }

    std::vector<Handle<Node>> nodes;
    nodes.swap(pendingNodes_);
    for (auto& handle : nodes)
      if (Node* n = handle.get()) teardown(*n);
  }
  compactTicking();
}

void Scene::teardown(Node& node) {
  ++structureVersion_;
  std::vector<Node*> subtree;
  auto collect = [&subtree](auto& self, Node& n) -> void {
    subtree.push_back(&n);
    for (auto& child : n.children_) self(self, *child);
  };
  collect(collect, node);

  // The whole subtree gets onDisable before the first onDestroy, and nothing is freed until both
  // loops are done, so a hook can still reach the other nodes being torn down.
  for (Node* n : subtree)
    for (size_t i = 0; i < n->components_.size(); ++i) {
      Component& c = *n->components_[i];
      c.markedForDestruction_ = true;
      if (c.enableHookRan_) {
        c.enableHookRan_ = false;
        stopTicking(c);
        stopSequences(c);
        c.onDisable();
      }
    }
  for (Node* n : subtree)
    for (size_t i = 0; i < n->components_.size(); ++i) {
      Component& c = *n->components_[i];
      if (c.created_ && !c.destroyHookRan_) {
        c.destroyHookRan_ = true;
        c.onDestroy();
      }
    }
  // Backwards through a parents-first list, so systems hear of children before their parents.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
    for (auto& s : systems_) s->nodeDestroyed(**it);

  auto& list = node.parent_ ? node.parent_->children_ : roots_;
  auto it = std::find_if(list.begin(), list.end(), [&node](const auto& p) { return p.get() == &node; });
  if (it != list.end()) {
    std::unique_ptr<Node> owned = std::move(*it);
    list.erase(it);
    owned.reset();
  }
}

void Scene::teardownAll() {
  tearingDown_ = true;
  for (auto& root : roots_) markForDestruction(*root);
  // Hooks may mark more while the tree comes down, hence the repeated calls; roots_.clear() frees
  // whatever remains after the last one.
  for (int pass = 0; pass < 64 && (!pendingNodes_.empty() || !pendingComponents_.empty()); ++pass) destroyMarked();
  roots_.clear();
}

}  // namespace engine
