// The lifecycle order the game relies on: synchronous creation and
// activation, deferred start, ticks only while active, destruction at the end
// of the frame, and lists changed while they are walked.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene.h"

using namespace engine;

namespace {

// Shared by all recording components, so the order of the lines across different components can be
// checked, not just each one's own.
std::vector<std::string> gLog;

// Writes "tag.hook" for each hook it gets. The two callbacks let a test change the scene from
// inside a hook, which is where order mistakes show.
class Recorder : public Component {
 public:
  // Can only be set once addComponent has returned. Hooks that run inside addComponent therefore
  // log as "R", whatever tag follows.
  std::string tag = "R";
  std::function<void(Recorder&)> onUpdateDo;
  std::function<void(Recorder&)> onEnableDo;

 protected:
  void onCreate() override { gLog.push_back(tag + ".create"); }
  void onEnable() override {
    gLog.push_back(tag + ".enable");
    // Called after the line is logged, so whatever the callback sets off appears behind "enable"
    // in the log.
    if (onEnableDo) onEnableDo(*this);
  }
  void onDisable() override { gLog.push_back(tag + ".disable"); }
  void onStart() override { gLog.push_back(tag + ".start"); }
  void onUpdate() override {
    gLog.push_back(tag + ".update");
    if (onUpdateDo) onUpdateDo(*this);
  }
  void onFixedUpdate() override { gLog.push_back(tag + ".fixed"); }
  void onLateUpdate() override { gLog.push_back(tag + ".late"); }
  void onDestroy() override { gLog.push_back(tag + ".destroy"); }
};

// For tests that don't care about creation: the create and enable lines are thrown away. So is
// everything logged earlier, so call take() first if those lines matter.
Recorder* addRecorder(Node* node, std::string tag) {
  gLog.clear();
  auto* r = node->addComponent<Recorder>();
  r->tag = std::move(tag);
  gLog.clear();
  return r;
}

// Empties the log as it reads, so each check covers just what happened since the one before.
std::vector<std::string> take() {
  auto out = gLog;
  gLog.clear();
  return out;
}

using Lines = std::vector<std::string>;

// Ticks only in the late hook; the other two frame hooks are the empty ones.
class LateOnly : public Component {
 public:
  std::string tag = "L";

 protected:
  void onLateUpdate() override { gLog.push_back(tag + ".late"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  // The log outlives each test, and a scene torn down after the previous one may still have
  // written to it.
  void SetUp() override { gLog.clear(); }
  Scene scene;
};

TEST_F(LifecycleTest, CreationAndActivationRunInsideAddComponentAndStartWaitsForTheFrame) {
  Node* node = scene.createNode("A");
  node->addComponent<Recorder>();
  EXPECT_EQ(take(), (Lines{"R.create", "R.enable"}));

  // The time is enough for a physics tick, yet no "fixed" line comes: the component is not started
  // until later in this same step. The next step shows the usual order of fixed, update, late.
  scene.step(0.02f);  // exactly one physics tick
  EXPECT_EQ(take(), (Lines{"R.start", "R.update", "R.late"}))
      << "physics ticks run only for started components; start precedes the first frame tick";
  scene.step(0.02f);
  EXPECT_EQ(take(), (Lines{"R.fixed", "R.update", "R.late"}));
}

TEST_F(LifecycleTest, InactiveObjectsGetTheirCreationHookOnFirstActivationAndNeverTick) {
  Node* node = scene.createNode("A");
  // Switched off before the component is added; otherwise create and enable would run inside
  // addComponent.
  node->setActive(false);
  node->addComponent<Recorder>();
  scene.step(1 / 60.0f);
  EXPECT_TRUE(take().empty());

  node->setActive(true);
  EXPECT_EQ(take(), (Lines{"R.create", "R.enable"}));
  node->setActive(false);
  node->setActive(true);
  EXPECT_EQ(take(), (Lines{"R.disable", "R.enable"})) << "deactivate then reactivate runs both hooks, no second create";
  // The steps in this test total about 0.0187 s (1/60 + 0.001 + 0.001), below the 0.02 s of a
  // physics tick, so no "fixed" line can mix into the expected lists.
  scene.step(0.001f);
  EXPECT_EQ(take(), (Lines{"R.start", "R.update", "R.late"}));
  node->setActive(false);
  node->setActive(true);
  scene.step(0.001f);  // too short for a physics tick
  EXPECT_EQ(take(), (Lines{"R.disable", "R.enable", "R.update", "R.late"})) << "start runs once only";
}

TEST_F(LifecycleTest, ActiveInHierarchyFollowsEveryAncestor) {
  Node* root = scene.createNode("Root");
  Node* mid = scene.createNode("Mid", root);
  Node* leaf = scene.createNode("Leaf", mid);
  addRecorder(leaf, "L");
  // Only the root's own flag changes. The leaf keeps activeSelf and loses activeInHierarchy, and
  // that second value is what drives the hooks.
  root->setActive(false);
  EXPECT_EQ(take(), (Lines{"L.disable"}));
  EXPECT_TRUE(leaf->activeSelf());
  EXPECT_FALSE(leaf->activeInHierarchy());
  // The leaf is already inactive through the root, so this logs nothing, and neither does
  // switching the root back on under a closed middle.
  mid->setActive(false);
  root->setActive(true);
  EXPECT_TRUE(take().empty()) << "the middle object still holds the leaf inactive";
  mid->setActive(true);
  EXPECT_EQ(take(), (Lines{"L.enable"}));

  // Moving under an inactive parent deactivates.
  Node* closed = scene.createNode("Closed");
  closed->setActive(false);
  leaf->setParent(closed);
  EXPECT_EQ(take(), (Lines{"L.disable"}));
}

TEST_F(LifecycleTest, DestructionHappensAtTheEndOfTheFrameAndNothingTicksAfterIt) {
  Node* node = scene.createNode("A");
  Node* child = scene.createNode("Child", node);
  Recorder* r = addRecorder(node, "A");
  addRecorder(child, "C");
  // Gets start and the first ticks out of the way, so that only lines caused by the destruction
  // remain.
  scene.step(1 / 60.0f);
  take();

  Handle<Recorder> handle(r);
  scene.destroy(node);
  EXPECT_TRUE(handle) << "still alive until the end of the frame";
  EXPECT_EQ(scene.find("A"), node) << "destroyed objects can still be found this frame";
  EXPECT_TRUE(take().empty());
  scene.step(1 / 60.0f);
  // Parent before child, and both disables before the first destroy, so no onDestroy runs while
  // the other component is still enabled. No update or late line appears, since marked nodes stop
  // ticking at once.
  EXPECT_EQ(take(), (Lines{"A.disable", "C.disable", "A.destroy", "C.destroy"}));
  EXPECT_FALSE(handle);
  EXPECT_EQ(scene.find("A"), nullptr);
  scene.step(1 / 60.0f);
  EXPECT_TRUE(take().empty());
}

TEST_F(LifecycleTest, DelayedDestructionWaitsForGameTime) {
  Node* node = scene.createNode("A");
  Handle<Node> handle(node);
  Handle<Recorder> soon(addRecorder(scene.createNode("B"), "B"));
  scene.destroy(node, 0.5f);
  scene.destroy(soon.get(), 0.25f);  // a component alone, its object stays
  // 29 steps are about 0.483 s: past the component's 0.25 s, short of the node's 0.5 s.
  for (int i = 0; i < 29; ++i) scene.step(1 / 60.0f);
  EXPECT_TRUE(handle);
  EXPECT_FALSE(soon);
  EXPECT_NE(scene.find("B"), nullptr);
  scene.setTimeScale(0);
  for (int i = 0; i < 100; ++i) scene.step(1 / 60.0f);
  EXPECT_TRUE(handle) << "time scale 0 holds game time";
  scene.setTimeScale(1);
  // The 30th step lands on 0.5 s, where rounding may fall on either side; the 31st, at about 0.517
  // s, is clearly past it.
  scene.step(1 / 60.0f);
  scene.step(1 / 60.0f);
  EXPECT_FALSE(handle);
}

// Hooks a component leaves empty are not called after the first time; the
// ones it has keep coming while its place in the tick list moves and when it
// is switched off and on.
TEST_F(LifecycleTest, UsedFrameHooksKeepComingAsTheTickListChanges) {
  Node* quiet = scene.createNode("Quiet");
  quiet->addComponent<Component>();
  Node* first = scene.createNode("First");
  addRecorder(first, "F");
  Node* late = scene.createNode("Late");
  late->addComponent<LateOnly>();
  Recorder* recorder = addRecorder(late, "R");
  // Taken before the first frame. The plain Component counts here too, which is why destroying
  // Quiet and First, with one component each, must lower the count by two.
  const size_t ticking = scene.tickingCount();
  scene.step(0.02f);
  // The frame runs phase by phase over all components, not component by component. Within a phase
  // they go in the order they were added, so L.late comes before R.late.
  EXPECT_EQ(take(), (Lines{"F.start", "R.start", "F.update", "R.update", "F.late", "L.late", "R.late"}));
  scene.destroy(quiet);
  scene.destroy(first);  // holes before the rest: the list is packed at the end of the frame
  scene.step(0.02f);
  EXPECT_EQ(take(), (Lines{"R.fixed", "R.update", "L.late", "R.late", "F.disable", "F.destroy"}));
  EXPECT_EQ(scene.tickingCount(), ticking - 2);
  recorder->setEnabled(false);
  // LateOnly logs nothing when switched, so only the recorder's lines show. It is switched back on
  // before the recorder, and L.late still precedes R.late.
  late->getComponent<LateOnly>()->setEnabled(false);
  late->getComponent<LateOnly>()->setEnabled(true);
  recorder->setEnabled(true);
  scene.step(0.02f);
  EXPECT_EQ(take(), (Lines{"R.disable", "R.enable", "R.fixed", "R.update", "L.late", "R.late"}));
}

TEST_F(LifecycleTest, ObjectsAddedDuringATickStartNextFrameAndRemovedOnesStopAtOnce) {
  Node* a = scene.createNode("A");
  Node* b = scene.createNode("B");
  Recorder* ra = addRecorder(a, "A");
  addRecorder(b, "B");
  scene.step(0.001f);
  take();

  Node* spawned = nullptr;
  // Runs on every update of A, so the check on spawned limits the change to the first one. The
  // locals are captured by reference and have to outlive the steps below.
  ra->onUpdateDo = [&](Recorder&) {
    if (spawned) return;
    scene.destroy(b);
    spawned = scene.createNode("New");
    // The tag arrives after create and enable have run, hence "R.create" in this frame and
    // "N.start" in the next.
    spawned->addComponent<Recorder>()->tag = "N";
  };
  scene.step(0.001f);
  EXPECT_EQ(take(), (Lines{"A.update", "R.create", "R.enable", "A.late", "B.disable", "B.destroy"}))
      << "B was destroyed before its turn and does not tick; the new one waits";
  scene.step(0.001f);
  // The new component starts before any update of the frame, then ticks behind A because it joined
  // the list later.
  EXPECT_EQ(take(), (Lines{"N.start", "A.update", "N.update", "A.late", "N.late"}));
}

TEST_F(LifecycleTest, HooksThatChangeActivationAreHonoured) {
  Node* node = scene.createNode("A");
  node->setActive(false);
  // Added while the node is inactive, so the callback can be installed before onEnable first runs.
  auto* r = node->addComponent<Recorder>();
  bool once = false;
  r->onEnableDo = [&once](Recorder& self) {
    if (once) return;
    once = true;
    // Switches the node off from inside the setActive(true) that is still running. The disable
    // must follow the enable, and the start that was due must be dropped.
    self.node().setActive(false);
  };
  node->setActive(true);
  EXPECT_EQ(take(), (Lines{"R.create", "R.enable", "R.disable"}));
  scene.step(1 / 60.0f);
  EXPECT_TRUE(take().empty());
}

TEST_F(LifecycleTest, DisabledComponentDoesNotTickButItsObjectStillCreatesIt) {
  Node* node = scene.createNode("A");
  node->setActive(false);
  auto* r = node->addComponent<Recorder>();
  // Creation depends on the node being active alone; enable needs the component to be enabled as
  // well. Hence the lone "create" once the node is switched on.
  r->setEnabled(false);
  node->setActive(true);
  EXPECT_EQ(take(), (Lines{"R.create"}));
  scene.step(1 / 60.0f);
  EXPECT_TRUE(take().empty());
  // Enable runs right here, but start waits for the next step as it does for a new component.
  r->setEnabled(true);
  scene.step(1 / 60.0f);
  EXPECT_EQ(take(), (Lines{"R.enable", "R.start", "R.update", "R.late"}));
}

TEST_F(LifecycleTest, FrameTimeIsCappedAndPhysicsTicksFollowTheTimeScale) {
  Node* node = scene.createNode("A");
  addRecorder(node, "A");
  scene.step(0.001f);
  take();
  // Counts the physics ticks since the last call, because take() also empties the log.
  auto fixedCount = [] {
    int n = 0;
    for (auto& line : take()) n += line == "A.fixed";
    return n;
  };
  scene.step(5.0f);  // a hitch counts as 0.1 s: five ticks, not 250
  EXPECT_EQ(fixedCount(), 5);
  EXPECT_FLOAT_EQ(scene.time().delta, 0.1f);
  scene.setTimeScale(0);
  // Game time stands still, so there are no physics ticks and delta is 0, while realDelta still
  // reports the 0.1 s that passed.
  scene.step(0.1f);
  EXPECT_EQ(fixedCount(), 0);
  EXPECT_EQ(scene.time().delta, 0.0f);
  EXPECT_FLOAT_EQ(scene.time().realDelta, 0.1f);
  scene.setTimeScale(2);
  // 0.05 s at double speed is 0.1 s of game time, again five ticks of 0.02 s.
  scene.step(0.05f);
  EXPECT_EQ(fixedCount(), 5);
}

TEST_F(LifecycleTest, HandlesGoStaleWhenTheirObjectIsFreed) {
  Node* node = scene.createNode("A");
  Handle<Node> h(node);
  // The component is never destroyed by itself; its handle must go stale because its node is
  // freed.
  Handle<Recorder> hr(addRecorder(node, "A"));
  scene.destroy(node);
  scene.step(0.01f);
  EXPECT_EQ(h.get(), nullptr);
  EXPECT_EQ(hr.get(), nullptr);
  Node* other = scene.createNode("B");  // may reuse the slot; the old handle must stay stale
  EXPECT_EQ(h.get(), nullptr);
  // A handle made for the new node works even if it sits in the reused slot.
  EXPECT_EQ(Handle<Node>(other).get(), other);
}

}  // namespace
