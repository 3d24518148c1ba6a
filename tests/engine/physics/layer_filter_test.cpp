// The layer collision table, and layers changed at run time.
#include "physics_fixture.h"

using namespace physics_test;

TEST_F(PhysicsTest, LayerTableStopsPairsAndRunTimeLayerChangeRefilters) {
  int ghost = Layers::index("Ghost");
  int zoneLayer = Layers::index("ZoneLayer");
  world.setLayersCollide(ghost, zoneLayer, false);
  EXPECT_FALSE(world.layersCollide(zoneLayer, ghost));
  EXPECT_TRUE(world.layersCollide(ghost, 0));

  Node* zone = box("Zone", {0, 0, 2}, {2, 2, 0.5f}, true);
  zone->setLayer(zoneLayer);
  Node* wall = box("Wall", {0, 0, 4}, {2, 2, 0.5f});
  wall->setLayer(zoneLayer);
  Node* b = ball("Ball", {0, 0, 0}, {0, 0, 10});
  b->setLayer(ghost);
  run(0.3f);
  EXPECT_TRUE(log(zone).triggers.empty());
  EXPECT_GT(b->position().z, 2.5f);  // went through the zone unseen

  // Back on the default layer before the wall: it stops there at once.
  b->setLayer(0);
  run(0.5f);
  EXPECT_EQ(log(wall).contacts, Names{"Ball"});
  EXPECT_LT(b->position().z, 4.0f);
}

TEST_F(PhysicsTest, TableChangeAppliesToStandingPairs) {
  int a = Layers::index("TableA");
  Node* zone = box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  zone->setLayer(a);
  Node* b = ball("Ball", {0, 0, 0}, {});
  world.setLayersCollide(a, 0, false);
  run(0.1f);
  EXPECT_TRUE(log(b).triggers.empty());
  world.setLayersCollide(a, 0, true);
  run(0.1f);
  EXPECT_EQ(log(b).triggers, Names{"Zone"});
}
