// Trigger-enter and contact-begin: found after the step, once per pair, on
// both objects; switching solid and trigger changes what is reported; an
// event whose object was destroyed meanwhile is dropped.
#include "physics_fixture.h"

using namespace physics_test;

TEST_F(PhysicsTest, BallReportsTriggerThenContactOnceOnBothObjects) {
  Node* zone = box("Zone", {0, 0, 5}, {2, 2, 0.5f}, true);
  Node* wall = box("Wall", {0, 0, 10}, {4, 4, 0.5f});
  Node* b = ball("Ball", {0, 0, 0}, {0, 0, 10});
  float zAtEnter = 0;
  log(b).onTrigger = [&](Node&) { zAtEnter = b->position().z; };

  run(1.5f);
  EXPECT_EQ(log(b).triggers, Names{"Zone"});
  EXPECT_EQ(log(zone).triggers, Names{"Ball"});
  EXPECT_EQ(log(b).contacts, Names{"Wall"});
  EXPECT_EQ(log(wall).contacts, Names{"Ball"});
  EXPECT_TRUE(log(zone).contacts.empty());
  EXPECT_TRUE(log(wall).triggers.empty());
  // Delivered after the step had written the pose back: the ball touched the zone.
  EXPECT_GT(zAtEnter, 5 - 0.25f - 0.25f - 0.01f);
  // The wall's normal points back at the ball; the ball sees the opposite.
  EXPECT_LT(log(b).contactData[0].normal.z, -0.9f);
  EXPECT_GT(log(wall).contactData[0].normal.z, 0.9f);
  EXPECT_GT(log(b).contactData[0].relativeVelocity.z, 5.0f);
  // The ball rests against the wall: no second begin.
  run(1.0f);
  EXPECT_EQ(log(b).contacts.size(), 1u);
  EXPECT_EQ(log(b).triggers.size(), 1u);
}

TEST_F(PhysicsTest, EventsArriveInTheFrameOfTheStep) {
  Node* zone = box("Zone", {0, 0, 1}, {2, 2, 0.2f}, true);
  Node* b = ball("Ball", {0, 0, 0}, {0, 0, 10});
  uint64_t eventFrame = 0;
  log(zone).onAny = [&] { eventFrame = scene.time().frame; };
  // 0.9 units to cover at 10 units/s: the fifth step brings the ball into the zone.
  for (int i = 0; i < 5; ++i) scene.step(0.02f);
  EXPECT_EQ(eventFrame, 5u);
  EXPECT_EQ(log(b).triggers, Names{"Zone"});
}

TEST_F(PhysicsTest, SolidOrTriggerDecidesWhatIsReported) {
  struct Case {
    bool gateTrigger;
    bool toggleAtRunTime;  // the flag is flipped after the first frame
  };
  for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    Scene s;
    PhysicsWorld::install(s);
    Node* gate = s.createNode("Gate");
    gate->setPosition({0, 0, 3});
    auto* col = gate->addComponent<BoxCollider>();
    col->setSize({2, 2, 0.5f});
    col->setTrigger(c.gateTrigger);
    auto* gateLog = gate->addComponent<EventLog>();
    Node* b = s.createNode("Ball");
    auto* rb = b->addComponent<RigidBody>();
    rb->setUseGravity(false);
    b->addComponent<SphereCollider>()->setRadius(0.25f);
    rb->setVelocity({0, 0, 10});
    s.step(0.02f);
    if (c.toggleAtRunTime) col->setTrigger(!c.gateTrigger);
    for (int i = 0; i < 60; ++i) s.step(0.02f);
    bool trigger = c.gateTrigger != c.toggleAtRunTime;
    SCOPED_TRACE(testing::Message() << "trigger " << c.gateTrigger << " toggled " << c.toggleAtRunTime);
    EXPECT_EQ(gateLog->triggers.size(), trigger ? 1u : 0u);
    EXPECT_EQ(gateLog->contacts.size(), trigger ? 0u : 1u);
    if (trigger) {
      EXPECT_GT(b->position().z, 5.0f);  // passed through
    } else {
      EXPECT_LT(b->position().z, 3.0f);  // stopped
    }
  }
}

TEST_F(PhysicsTest, BodyVolumeSwitchedToTriggerPassesThroughSolids) {
  Node* pane = box("Pane", {0, 0, 3}, {4, 4, 0.02f});
  Node* b = ball("Ball", {0, 0, 0}, {0, 0, 10});
  b->getComponent<SphereCollider>()->setTrigger(true);
  run(1.0f);
  EXPECT_GT(b->position().z, 5.0f);
  EXPECT_EQ(log(pane).triggers, Names{"Ball"});
  EXPECT_EQ(log(b).triggers, Names{"Pane"});
  EXPECT_TRUE(log(b).contacts.empty());
}

TEST_F(PhysicsTest, EventForAnObjectDestroyedMeanwhileIsDropped) {
  Node* first = box("First", {0, 0, 2}, {2, 2, 0.5f}, true);
  Node* second = box("Second", {0, 0, 2}, {2, 2, 0.5f}, true);
  Node* b = ball("Ball", {0, 0, 0}, {0, 0, 10});
  // Both pairs begin in one step; the first handler destroys the other zone.
  log(first).onTrigger = [&](Node&) { scene.destroy(second); };
  log(b).onTrigger = [&](Node& other) {
    if (other.name() == "First") scene.destroy(second);
  };
  Handle<Node> secondHandle(second);
  run(0.5f);
  EXPECT_EQ(log(b).triggers, Names{"First"});
  EXPECT_FALSE(secondHandle);
}

TEST_F(PhysicsTest, ChildVolumeReportsItsOwnNodeToBothSides) {
  // A body whose trigger sits on a child on another layer (a probe).
  Node* zone = box("Zone", {0, 0, 3}, {2, 2, 0.5f}, true);
  Node* b = ball("Ball", {0, 0, 0}, {0, 0, 10});
  Node* probe = scene.createNode("Probe", b);
  probe->setLayer(Layers::index("ProbeLayer"));
  probe->setLocalPosition({0, 0, 1});
  probe->addComponent<SphereCollider>()->setTrigger(true);
  probe->getComponent<SphereCollider>()->setRadius(0.1f);
  probe->addComponent<EventLog>();
  Node* seen = nullptr;
  log(zone).onTrigger = [&](Node& other) {
    if (!seen) seen = &other;
  };
  run(0.3f);
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen, probe);  // the probe reaches the zone first
  EXPECT_EQ(log(probe).triggers, Names{"Zone"});
  EXPECT_EQ(log(b).triggers.front(), "Zone");  // the body hears of its child's event
}

TEST_F(PhysicsTest, KinematicBodyMovedByItsTransformEntersStaticTrigger) {
  Node* zone = box("Zone", {0, 0, 3}, {2, 2, 0.5f}, true);
  Node* mover = scene.createNode("Mover");
  mover->addComponent<RigidBody>()->setKinematic(true);
  mover->addComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
  mover->addComponent<EventLog>();
  for (int i = 0; i < 60; ++i) {
    mover->translate({0, 0, 0.1f}, true);
    scene.step(0.02f);
  }
  EXPECT_EQ(log(mover).triggers, Names{"Zone"});
  EXPECT_EQ(log(zone).triggers, Names{"Mover"});
}

TEST_F(PhysicsTest, DynamicBallUnderGravitySettlesOnGround) {
  box("Ground", {0, -0.5f, 0}, {10, 1, 10});
  Node* b = ball("Ball", {0, 2, 0}, {});
  b->getComponent<RigidBody>()->setUseGravity(true);
  run(2.0f);
  EXPECT_NEAR(b->position().y, 0.25f, 0.05f);
  EXPECT_EQ(log(b).contacts, Names{"Ground"});
}

TEST_F(PhysicsTest, NearMissWithinBulletsContactMarginIsNotAContact) {
  Node* ground = box("Ground", {0, -0.5f, 0}, {10, 1, 10});
  Node* zone = box("Zone", {3, 2, 0}, {1, 1, 1}, true);
  ball("Hover", {0, 0.253f, 0}, {});  // 3 mm above the ground, inside Bullet's contact margin
  ball("Beside", {3.753f, 2, 0}, {});  // and beside the zone
  run(0.2f);
  EXPECT_TRUE(log(ground).contacts.empty());
  EXPECT_TRUE(log(zone).triggers.empty());
}

TEST_F(PhysicsTest, SolidChildVolumesShapeTheBodyAndKeepTheirLayers) {
  int ghostly = Layers::index("Ghostly");
  world.setLayersCollide(ghostly, 0, false);
  Node* ground = box("Ground", {0, -0.5f, 0}, {10, 1, 10});
  Node* cart = scene.createNode("Cart");
  cart->setPosition({0, 1, 0});
  cart->addComponent<RigidBody>()->setFreezeRotation(true);
  cart->addComponent<EventLog>();
  auto foot = [&](const char* name, float x) {
    Node* n = scene.createNode(name, cart);
    n->setLocalPosition({x, -0.5f, 0});
    n->addComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
    n->addComponent<EventLog>();
    return n;
  };
  Node* left = foot("Left", -1);
  Node* right = foot("Right", 1);
  right->setLayer(ghostly);  // passes through the ground
  run(1.5f);
  EXPECT_NEAR(cart->position().y, 0.75f, 0.03f);  // resting on the left foot
  EXPECT_EQ(log(ground).contacts, Names{"Left"});
  EXPECT_EQ(log(left).contacts, Names{"Ground"});
  EXPECT_TRUE(log(right).contacts.empty());
  EXPECT_EQ(log(cart).contacts, Names{"Ground"});
}
