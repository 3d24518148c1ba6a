// Fast things against thin volumes: continuous collision for dynamic balls,
// and the swept test for bodies that game code moves far in one step.
#include "physics_fixture.h"

using namespace physics_test;

TEST_F(PhysicsTest, FastDynamicBallDoesNotTunnelThroughThinPane) {
  Node* pane = box("Pane", {0, 0, 10}, {4, 4, 0.02f});
  Node* b = ball("Ball", {0, 0, 0}, {0, 0, 40}, 0.1f);  // 0.8 units a step, eight diameters
  // One second is 50 steps, enough to carry an unhindered ball to z = 40, so ending short of 10
  // means the pane stopped it.
  run(1.0f);
  EXPECT_LT(b->position().z, 10.0f);
  // Comparing the whole list also catches a contact reported twice.
  EXPECT_EQ(log(b).contacts, Names{"Pane"});
  EXPECT_EQ(log(pane).contacts, Names{"Ball"});
}

TEST_F(PhysicsTest, FastDynamicBallEntersThinTriggerPaneOnce) {
  Node* pane = box("Pane", {0, 0, 10}, {4, 4, 0.02f}, true);
  Node* b = ball("Ball", {0, 0, 0}, {0, 0, 40}, 0.1f);
  run(1.0f);
  // A trigger reports the ball but must not slow it, so it ends far beyond the pane.
  EXPECT_GT(b->position().z, 20.0f);
  EXPECT_EQ(log(b).triggers, Names{"Pane"});
  EXPECT_EQ(log(pane).triggers, Names{"Ball"});
}

// Setting the transform gives the body no velocity that continuous collision could use, so the
// path between the old and new positions has to be swept. Both kinds of body must behave alike.
TEST_F(PhysicsTest, TriggerMovedFarByItsTransformEntersThinPanesInOrderOnce) {
  struct Case {
    bool kinematic;
  };
  for (Case c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.kinematic ? "kinematic" : "dynamic");
    // Each case gets a scene of its own, so volumes and events from the first cannot leak into the
    // second.
    Scene s;
    PhysicsWorld::install(s);
    auto pane = [&s](const char* name, float z, bool trigger) {
      Node* n = s.createNode(name);
      n->setPosition({0, 1, z});
      auto* col = n->addComponent<BoxCollider>();
      col->setSize({3, 3, 0.02f});
      col->setTrigger(trigger);
      return n->addComponent<EventLog>();
    };
    // Both panes lie between two stops of the ball, so no end position touches them. It stops at z
    // = 4.8 and 6.0 around the zone at 5.3, and at 7.2 and 8.4 around the glass at 7.7; with a
    // radius of 0.25 it reaches neither pane from there.
    EventLog* zone = pane("Zone", 5.3f, true);
    EventLog* glass = pane("Glass", 7.7f, false);
    Node* b = s.createNode("Ball");
    auto* rb = b->addComponent<RigidBody>();
    rb->setUseGravity(false);
    rb->setKinematic(c.kinematic);
    auto* sphere = b->addComponent<SphereCollider>();
    sphere->setRadius(0.25f);
    sphere->setTrigger(true);
    auto* ballLog = b->addComponent<EventLog>();
    b->setPosition({0, 1, 0});
    // A steered ball at 60 units/s: 1.2 units a step against 2 cm panes.
    // Pushing the move early (as a query can) must not lose the sweep.
    for (int i = 0; i < 10; ++i) {
      b->translate({0, 0, 1.2f}, true);
      PhysicsWorld::of(s)->syncTransforms();
      s.step(0.02f);
    }
    EXPECT_EQ(ballLog->triggers, (Names{"Zone", "Glass"}));
    EXPECT_EQ(zone->triggers, Names{"Ball"});
    EXPECT_EQ(glass->triggers, Names{"Ball"});
    // The glass is solid, but the ball is a trigger. One trigger in the pair is enough to make it
    // a trigger event and not a contact.
    EXPECT_TRUE(ballLog->contacts.empty());
  }
}

TEST_F(PhysicsTest, TeleportSkipsTheSweptTest) {
  Node* zone = box("Zone", {0, 0, 5}, {3, 3, 0.02f}, true);
  Node* b = ball("Ball", {0, 0, 0}, {});
  // This step settles the ball at its start, so that the jump below is a change of place for a
  // body already in the world.
  scene.step(0.02f);
  // The straight line from 0 to 10 crosses the zone at 5. Unlike a translate, a teleport must not
  // count as having passed through it.
  b->getComponent<RigidBody>()->teleport({0, 0, 10});
  scene.step(0.02f);
  EXPECT_TRUE(log(zone).triggers.empty());
  EXPECT_NEAR(b->position().z, 10.0f, 1e-4f);
}

TEST_F(PhysicsTest, DynamicBodyCarriedByMovingParentMeetsStaticTrigger) {
  Node* zone = box("Zone", {0, 0, 2}, {2, 2, 0.5f}, true);
  Node* carrier = scene.createNode("Carrier");
  Node* b = scene.createNode("Ball", carrier);
  auto* rb = b->addComponent<RigidBody>();
  rb->setUseGravity(false);
  b->addComponent<SphereCollider>()->setRadius(0.25f);
  b->addComponent<EventLog>();
  for (int i = 0; i < 40; ++i) {
    // The ball's local position never changes; only its parent moves. In 40 steps of 0.1 it
    // travels 4 units, right through the zone around z = 2.
    carrier->translate({0, 0, 0.1f}, true);
    scene.step(0.02f);
  }
  EXPECT_EQ(log(b).triggers, Names{"Zone"});
  EXPECT_EQ(log(zone).triggers, Names{"Ball"});
}

TEST_F(PhysicsTest, MovedStaticTriggerMeetsSleepingBody) {
  box("Ground", {0, -0.5f, 0}, {10, 1, 10});
  // The zone starts at x = 5, well clear of the ball, so its event can only come from the later
  // move.
  Node* zone = box("Zone", {5, 0.5f, 0}, {1, 1, 1}, true);
  Node* b = ball("Ball", {0, 0.25f, 0}, {});
  b->getComponent<RigidBody>()->setUseGravity(true);
  run(3.0f);
  // The case depends on the body being asleep: an awake one could find the overlap by its own
  // motion.
  ASSERT_TRUE(b->getComponent<RigidBody>()->isSleeping());
  // The zone has no body and the ball does not move, so moving the zone must itself bring about
  // the overlap test.
  zone->setPosition({0, 0.5f, 0});
  run(0.1f);
  EXPECT_EQ(log(zone).triggers, Names{"Ball"});
  EXPECT_EQ(log(b).triggers, Names{"Zone"});
}

TEST_F(PhysicsTest, TimeScaleZeroStopsPhysics) {
  Node* b = ball("Ball", {0, 0, 0}, {0, 0, 10});
  scene.setTimeScale(0);
  run(0.5f);
  // Exact equality is meant: no physics step may run at all.
  EXPECT_EQ(b->position().z, 0.0f);
  scene.setTimeScale(1);
  run(0.1f);
  // 0.1 s at 10 units/s is 1 unit. The paused half second must not be made up afterwards, which
  // would add another 5 units.
  EXPECT_NEAR(b->position().z, 1.0f, 0.05f);
}
