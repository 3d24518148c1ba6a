// Bad input never crashes and never spreads NaN: a clear log line and a safe
// result.
#include "physics_fixture.h"

#include "engine/core/log.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh_filter.h"

using namespace physics_test;

TEST_F(PhysicsTest, MeshWithoutTrianglesIsLeftOut) {
  LogCapture logs;
  Node* n = scene.createNode("Empty");
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "nothing";
  mesh->positions = {{0, 0, 0}, {1, 0, 0}};
  // Index 7 has no vertex among the two given, so the only triangle is dropped and none is left.
  // That is why both "bad indices" and "has no triangles" are logged.
  mesh->indices = {0, 1, 7};  // an index past the end
  auto* col = n->addComponent<MeshCollider>();
  col->setMesh(mesh);
  // The second way to end up without a shape: neither setMesh() nor a MeshFilter supplies a mesh.
  Node* bare = scene.createNode("NoMesh");
  bare->addComponent<MeshCollider>();
  scene.step(0.02f);
  EXPECT_FALSE(col->inWorld());
  EXPECT_TRUE(logs.contains("has no triangles"));
  EXPECT_TRUE(logs.contains("bad indices"));
  EXPECT_TRUE(logs.contains("no MeshFilter mesh"));
  EXPECT_FALSE(world.raycast({0, 0, -1}, {0, 0, 1}, 5));
}

TEST_F(PhysicsTest, ZeroOrNegativeScaleKeepsTheLastGoodShape) {
  Node* n = box("Box", {0, 0, 5}, {1, 1, 1});
  // The near face is at 5 - 0.5 = 4.5. Scaled by 2, the half size becomes 1 and the face moves to
  // 4.0, the last good shape that the loop below expects to find.
  EXPECT_NEAR(world.raycast({0, 0, 0}, {0, 0, 1}, 10)->distance, 4.5f, 1e-3f);
  n->setLocalScale({2, 2, 2});
  scene.step(0.02f);
  EXPECT_NEAR(world.raycast({0, 0, 0}, {0, 0, 1}, 10)->distance, 4.0f, 1e-3f);
  LogCapture logs;
  for (Vec3 bad : {Vec3{0, 2, 2}, Vec3{2, -1, 2}}) {
    n->setLocalScale(bad);
    scene.step(0.02f);
    scene.step(0.02f);
    auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
  }
  // Two bad scales over two steps each make four chances to warn.
  EXPECT_EQ(logs.count(LogLevel::Warning), 1u);  // once, not every step
  EXPECT_TRUE(logs.contains("zero or negative"));
}

TEST_F(PhysicsTest, NonFiniteValuesAreRejected) {
  Node* b = ball("Ball", {0, 0, 0}, {0, 0, 1});
  auto* rb = b->getComponent<RigidBody>();
  LogCapture logs;
  float nan = std::nanf("");
  // The ball already moves at (0, 0, 1). Each bad call from here on must leave the earlier value
  // in place, not reset it to zero.
  rb->setVelocity({nan, 0, 0});
  rb->addForce({0, nan, 0});
  rb->setMass(-1);
  b->setPosition({nan, 0, 0});
  EXPECT_FALSE(world.raycast({nan, 0, 0}, {0, 0, 1}, 5));
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 0}, 5));
  run(0.2f);
  EXPECT_TRUE(b->position().isFinite());
  // The ball keeps moving as if nothing had happened: 0.2 s at 1 unit/s.
  EXPECT_NEAR(b->position().z, 0.2f, 0.02f);
  EXPECT_EQ(rb->velocity(), (Vec3{0, 0, 1}));
  // At least one warning for each bad call: velocity, force, mass, position, the ray with a NaN
  // origin and the ray with no direction.
  EXPECT_GE(logs.count(LogLevel::Warning), 6u);
}
