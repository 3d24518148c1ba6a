// Ray casts: triggers are hit like solids unless skipped, the layer mask
// decides, disabled and deactivated volumes are out, destroyed ones leave at
// the end of the frame.
#include "physics_fixture.h"

#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh_filter.h"

using namespace physics_test;

class RaycastTest : public PhysicsTest {
 protected:
  // Both boxes lie on the ray along +z. The trigger is in front, with its near face at 5 - 0.25 =
  // 4.75, and the solid wall is behind it at 9.75. Whatever removes the first from a cast
  // therefore shows up as a hit on the second.
  void SetUp() override {
    option = box("Option", {0, 0, 5}, {2, 2, 0.5f}, true);
    option->setLayer(Layers::index("Option"));
    wall = box("Wall", {0, 0, 10}, {4, 4, 0.5f});
    wall->setLayer(Layers::index("Wall"));
  }
  std::optional<RayHit> cast(RayOptions o = {}) { return world.raycast({0, 0, 0}, {0, 0, 1}, 20, o); }
  Node* option = nullptr;
  Node* wall = nullptr;
};

TEST_F(RaycastTest, TriggersAreHitUnlessSkippedAndTheMaskDecides) {
  struct Case {
    const char* name;
    RayOptions options;
    const char* expected;  // nullptr: no hit
  };
  // The options are a layer mask and whether triggers count. Both must let a volume through:
  // "option only, skip triggers" finds nothing, because the one volume on that layer is a trigger.
  const Case cases[] = {
      {"default", {}, "Option"},
      {"skip triggers", {~0u, false}, "Wall"},
      {"wall only", {Layers::mask("Wall"), true}, "Wall"},
      {"option only", {Layers::mask("Option"), true}, "Option"},
      {"option only, skip triggers", {Layers::mask("Option"), false}, nullptr},
      {"other layer", {Layers::mask("Plane"), true}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto hit = cast(c.options);
    if (!c.expected) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node->name(), c.expected);
  }
  auto hit = cast();
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 4.75f, 1e-3f);
  EXPECT_NEAR(hit->point.z, 4.75f, 1e-3f);
  // The normal points back towards the start of the ray.
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
  EXPECT_EQ(hit->collider, option->getComponent<BoxCollider>());
}

TEST_F(RaycastTest, AllHitsNearestFirst) {
  auto hits = world.raycastAll({0, 0, 0}, {0, 0, 1}, 20);
  // Unlike raycast(), this one goes on past the first hit and returns the trigger and the solid
  // alike.
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].node, option);
  EXPECT_EQ(hits[1].node, wall);
  // A length of 4 ends before the first face at 4.75, and the result is an empty list.
  EXPECT_TRUE(world.raycastAll({0, 0, 0}, {0, 0, 1}, 4).empty());  // too short
}

TEST_F(RaycastTest, DisabledOrInactiveVolumesAreNotHit) {
  auto* col = option->getComponent<BoxCollider>();
  // Disabling the component and deactivating its node are separate switches. Either one takes the
  // volume out at once, with no step in between, and undoing it brings the volume back.
  col->setEnabled(false);
  EXPECT_EQ(cast()->node, wall);
  EXPECT_FALSE(col->inWorld());
  col->setEnabled(true);
  EXPECT_EQ(cast()->node, option);
  option->setActive(false);
  EXPECT_EQ(cast()->node, wall);
  option->setActive(true);
  EXPECT_EQ(cast()->node, option);
}

TEST_F(RaycastTest, DestroyedVolumeLeavesAtTheEndOfTheFrame) {
  // destroy() only marks the node; it stays valid and can be hit until the step ends the frame.
  scene.destroy(option);
  EXPECT_EQ(cast()->node, option);  // still there this frame
  scene.step(0.02f);
  EXPECT_EQ(cast()->node, wall);
}

TEST_F(RaycastTest, LayerChangedAtRunTimeAppliesToTheNextCast) {
  // No step comes between the layer change and the cast, so the new layer must already count in
  // the query.
  option->setLayer(Layers::index("Wall"));
  auto hit = cast({Layers::mask("Wall"), true});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->node, option);
}

TEST_F(RaycastTest, MovedVolumeIsFoundWhereItNowStands) {
  option->setPosition({0, 0, 2});
  scene.step(0.02f);
  auto hit = cast();
  ASSERT_TRUE(hit);
  // The near face follows the node: 2 - 0.25 = 1.75.
  EXPECT_NEAR(hit->distance, 1.75f, 1e-3f);
}

TEST_F(RaycastTest, VolumesOnBodiesReportTheirOwnNode) {
  // A body with a solid child on a layer of its own, in front of everything.
  Node* body = scene.createNode("Body");
  body->setPosition({0, 0, 2});
  body->addComponent<RigidBody>()->setKinematic(true);
  body->addComponent<SphereCollider>()->setRadius(0.25f);
  // Arm has no RigidBody and belongs to its parent's body, but a hit must still name the node that
  // holds the collider, and the mask must test that node's layer.
  Node* arm = scene.createNode("Arm", body);
  arm->setLayer(Layers::index("Arm"));
  // The offset is local: the parent's 2 - 1 puts the arm at z = 1, nearer to the ray's start than
  // the body's own sphere.
  arm->setLocalPosition({0, 0, -1});
  arm->addComponent<CapsuleCollider>()->setAxis(CapsuleCollider::Axis::X);
  auto hit = cast();
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->node, arm);
  EXPECT_NEAR(hit->distance, 0.5f, 1e-3f);  // capsule radius 0.5 at z = 1
  // All layers except Arm. Leaving out one volume must not hide the rest of the body: the sphere
  // behind it is hit at 2 - 0.25 = 1.75.
  hit = cast({~0u & ~Layers::mask("Arm"), true});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->node, body);
  EXPECT_NEAR(hit->distance, 1.75f, 1e-3f);
}

TEST_F(RaycastTest, MeshVolumeUsesTheMeshFilterMesh) {
  Node* n = scene.createNode("MeshBox");
  n->setPosition({0, 0, 3});
  n->setLocalScale({1, 1, 2});
  n->addComponent<MeshFilter>()->mesh = Mesh::box({1, 1, 1});
  // No setMesh() call here: the collider takes its mesh from the MeshFilter on the same node.
  n->addComponent<MeshCollider>();
  auto hit = cast();
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->node, n);
  // Scaling z by 2 makes the half depth 1, so the face is at 3 - 1 = 2. Without the scale it would
  // be at 2.5.
  EXPECT_NEAR(hit->distance, 2.0f, 1e-3f);  // the scaled box's near face
}

TEST_F(RaycastTest, VolumesFollowRunTimeScaleSpheresByXOnly) {
  Node* body = scene.createNode("Body");
  body->setPosition({0, 0, 2});
  body->addComponent<RigidBody>()->setKinematic(true);
  body->addComponent<SphereCollider>()->setRadius(0.5f);
  struct Case {
    Vec3 scale;
    float distance;
  };
  // The expected distance is 2 - 0.5 * scale.x. A scale of (1, 3, 3) therefore leaves it at 1.5,
  // while 1.5 in x gives a radius of 0.75 and a distance of 1.25, whatever y and z are.
  for (Case c : {Case{{1, 1, 1}, 1.5f}, Case{{2, 1, 1}, 1.0f}, Case{{1, 3, 3}, 1.5f}, Case{{1.5f, 0.1f, 9}, 1.25f}}) {
    body->setLocalScale(c.scale);
    // The step lets the world take over the new scale before the cast.
    scene.step(0.02f);
    auto hit = cast();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node, body);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
  }
}
