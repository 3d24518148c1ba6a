// The physics components as templates name and fill them.
#include "physics_fixture.h"

#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "engine/assets/template.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_components.h"

using namespace physics_test;

TEST_F(PhysicsTest, TemplateBuildsBodiesAndVolumesFromFields) {
  // The template refers to components by type name, so the names must be registered before it is
  // read and built.
  registerPhysicsComponents();
  Resources resources(AA_SOURCE_DIR "/tests/fixtures/physics");
  const char* text = R"({
    "name": "Ball", "layer": "Ball", "position": [0, 0, 0],
    "components": [
      { "type": "RigidBody", "fields": { "mass": 2, "useGravity": false, "lockRotationY": true } },
      { "type": "SphereCollider", "fields": { "radius": 0.5, "isTrigger": true } }
    ],
    "children": [
      { "name": "Paddle", "layer": "Wall", "position": [0, 0, 2],
        "components": [ { "type": "BoxCollider", "fields": { "size": [1, 1, 1], "center": [0, 0, 1] } },
                        { "type": "CapsuleCollider", "fields": { "radius": 0.2, "height": 3, "axis": 0 } } ] }
    ]
  })";
  std::string error;
  auto tpl = Template::parse(text, "ball.json", resources, &error);
  ASSERT_TRUE(tpl) << error;
  Node* b = instantiate(scene, tpl.get());
  ASSERT_TRUE(b);
  auto* rb = b->getComponent<RigidBody>();
  EXPECT_EQ(rb->mass(), 2.0f);
  EXPECT_FALSE(rb->useGravity());
  EXPECT_TRUE(b->getComponent<SphereCollider>()->isTrigger());
  // The number 0 in the template's "axis" field selects X.
  EXPECT_EQ(b->find("Paddle")->getComponent<CapsuleCollider>()->axis(), CapsuleCollider::Axis::X);
  // Paddle has no RigidBody, so its box and capsule join the one on the root. With the root's
  // sphere that makes three volumes on a single body.
  EXPECT_EQ(world.bodyCount(), 1u);
  EXPECT_EQ(world.volumeCount(), 3u);

  // The child's box (centre 1 further on) is part of the body, on its own layer.
  auto hit = world.raycast({0, 0, 10}, {0, 0, -1}, 20, {Layers::mask("Wall"), false});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->node->name(), "Paddle");
  // The ray comes from z = 10 towards the origin and meets the far side of the box: node at 2,
  // centre offset 1, half size 0.5, so 3.5. The capsule at z = 2 lies behind that face, and the
  // mask leaves out the sphere.
  EXPECT_NEAR(hit->point.z, 3.5f, 1e-3f);
  run(0.2f);
  EXPECT_NEAR(b->position().y, 0.0f, 1e-4f);  // no gravity
}

TEST(PhysicsInstall, VolumesEnabledBeforeInstallJoinTheWorld) {
  Scene scene;
  LogCapture logs;
  Node* n = scene.createNode("Early");
  n->setPosition({0, 0, 3});
  // No physics world exists yet when this collider is enabled, so install() has to pick it up
  // later, or it would never be hit.
  n->addComponent<BoxCollider>();
  PhysicsWorld& world = PhysicsWorld::install(scene);
  // A second install() must return the existing world. A new one would leave the first reference
  // dangling or the volumes split between two worlds.
  EXPECT_EQ(&PhysicsWorld::install(scene), &world);  // one per scene
  EXPECT_EQ(world.volumeCount(), 1u);
  auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->node, n);
}
