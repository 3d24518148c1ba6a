// Transforms: Euler order and read-back, world poses through parents,
// re-parenting with and without the world pose, sibling order, look-at.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"

using namespace engine;

namespace {

// Compares vectors component by component within a tolerance, since the poses go through
// trigonometry and quaternion products. The tests around it build small node trees, change local
// or world poses, and check what the nodes report against hand-worked values or against a product
// rebuilt from the local parts. Angles in degrees are read back with a looser bound of 1e-2. The
// random-number test at the end instead checks range ends and that named streams draw
// independently.
void expectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(TransformTest, EulerAnglesApplyZThenXThenYAndReadBackInRange) {
  // A yaw of +90 turns forward (+z) to +x.
  expectNear(Quat::euler({0, 90, 0}) * Vec3::forward(), {1, 0, 0});
  // z first, then x: roll 90 takes +x to +y, then pitch 90 takes +y to +z.
  expectNear(Quat::euler({90, 0, 90}) * Vec3::right(), {0, 0, 1});

  // Inputs outside 0 to 360 come back wrapped: -90 + 360 = 270 and 450 - 360 = 90.
  struct Case {
    Vec3 in, out;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},       {{10, 20, 30}, {10, 20, 30}},  {{0, -90, 0}, {0, 270, 0}},
      {{-30, 0, 0}, {330, 0, 0}},   {{0, 450, 0}, {0, 90, 0}},     {{45, 135, 300}, {45, 135, 300}},
  };
  for (const Case& c : cases) {
    Vec3 back = Quat::euler(c.in).eulerAngles();
    expectNear(back, c.out, 1e-2f);
    for (float v : {back.x, back.y, back.z}) {
      EXPECT_GE(v, 0.0f);
      // The strict bound matters because a tiny negative angle plus 360 can round to exactly 360
      // in a float.
      EXPECT_LT(v, 360.0f);
    }
  }
}

TEST(TransformTest, WorldPoseComposesThroughParents) {
  Scene scene;
  Node* parent = scene.createNode("P");
  Node* child = scene.createNode("C", parent);
  parent->setLocalPosition({1, 2, 3});
  parent->setLocalEulerAngles({0, 90, 0});
  parent->setLocalScale({2, 2, 2});
  child->setLocalPosition({0, 0, 1});
  // Scale, then rotate, then move: (0, 0, 1) doubles to (0, 0, 2), yaw 90 turns it to (2, 0, 0),
  // and adding (1, 2, 3) gives (3, 2, 3).
  expectNear(child->position(), {3, 2, 3});
  expectNear(child->forward(), {1, 0, 0});
  expectNear(child->lossyScale(), {2, 2, 2});

  child->setPosition({0, 0, 0});
  expectNear(child->position(), {0, 0, 0});
  expectNear(parent->transformPoint(child->localPosition()), {0, 0, 0});

  uint64_t before = child->poseVersion();
  // The move is along world axes; along the parent's own axes, yawed by 90, +x would point to
  // world -z.
  parent->translate({1, 0, 0}, true);
  EXPECT_NE(child->poseVersion(), before) << "moving a parent changes the child's pose version";
  expectNear(child->position(), {1, 0, 0});
}

// World rotation and scale are kept between changes: after every kind of
// change up the chain they must equal the product taken afresh.
TEST(TransformTest, KeptWorldRotationScaleAndInverseFollowEveryChangeUpTheChain) {
  Scene scene;
  Node* root = scene.createNode("Root");
  Node* mid = scene.createNode("Mid", root);
  Node* leaf = scene.createNode("Leaf", mid);
  Node* other = scene.createNode("Other");
  other->setLocalEulerAngles({10, 0, 0});
  other->setLocalScale({1, 3, 1});
  // Reads local parts alone and multiplies them up the parent chain, so a stale kept world value
  // cannot enter the expected result.
  auto afresh = [](const Node* n) {
    Quat q = n->localRotation();
    Vec3 s = n->localScale();
    for (const Node* p = n->parent(); p; p = p->parent()) {
      q = (p->localRotation() * q).normalized();
      s = scale(p->localScale(), s);
    }
    return std::pair{q, s};
  };
  // The order matters, as each change acts on the tree the earlier ones left. Once mid hangs under
  // other, for example, rotating other must reach leaf.
  const std::function<void()> changes[] = {
      [&] { root->setLocalEulerAngles({0, 30, 0}); },
      [&] { mid->setLocalEulerAngles({0, 0, 45}); },
      [&] { root->setLocalScale({2, 1, 1}); },
      [&] { leaf->setRotation(Quat::euler({20, 0, 0})); },
      [&] { mid->setParent(other, false); },
      [&] { other->rotate({0, 15, 0}); },
      [&] { leaf->setParent(root, true); },
  };
  for (size_t i = 0; i < std::size(changes); ++i) {
    (void)leaf->rotation();  // read, so that the kept values are the old ones when the change comes
    changes[i]();
    for (const Node* n : {root, mid, leaf}) {
      auto [q, s] = afresh(n);
      Quat got = n->rotation();
      // q and -q are the same rotation, so the absolute dot product is compared with 1.
      EXPECT_NEAR(std::fabs(got.x * q.x + got.y * q.y + got.z * q.z + got.w * q.w), 1, 1e-5f) << i << " " << n->name();
      expectNear(n->lossyScale(), s);
      // The kept inverse follows too.
      const Vec3 p{1, -2, 3};
      expectNear(n->inverseTransformPoint(n->transformPoint(p)), p);
      expectNear(n->worldToLocal().transformPoint(p), n->localToWorld().inverse().transformPoint(p));
    }
  }
}

TEST(TransformTest, ReparentingKeepsOrDropsTheWorldPose) {
  Scene scene;
  Node* a = scene.createNode("A");
  Node* b = scene.createNode("B");
  b->setLocalPosition({5, 0, 0});
  b->setLocalEulerAngles({0, 45, 0});
  Node* n = scene.createNode("N", a);
  n->setLocalPosition({1, 1, 1});

  n->setParent(b, true);
  expectNear(n->position(), {1, 1, 1});
  // A sits at the origin unrotated and unscaled, so keeping the local pose makes local and world
  // positions equal.
  n->setParent(a, false);
  expectNear(n->localPosition(), n->position());
  n->setParent(b, false);
  expectNear(n->position(), b->transformPoint(n->localPosition()));
  EXPECT_EQ(a->childCount(), 0u);
  EXPECT_EQ(b->child(0), n);
}

TEST(TransformTest, SiblingOrderFindAndPath) {
  Scene scene;
  Node* root = scene.createNode("Root");
  Node* x = scene.createNode("X", root);
  Node* y = scene.createNode("Y", root);
  Node* z = scene.createNode("Z", root);
  scene.createNode("Deep", y);
  EXPECT_EQ(z->siblingIndex(), 2);
  // The order becomes Z, X, Y, and the index 99 below is clamped to the last place, giving Z, Y,
  // X.
  z->setAsFirstSibling();
  EXPECT_EQ(root->child(0), z);
  EXPECT_EQ(x->siblingIndex(), 1);
  x->setSiblingIndex(99);
  EXPECT_EQ(root->child(2), x);
  EXPECT_EQ(root->find("Y/Deep")->path(), "Root/Y/Deep");
  EXPECT_EQ(scene.find("Root/Y/Deep"), root->findInDescendants("Deep"));
  EXPECT_EQ(root->find("Y/Missing"), nullptr);
}

TEST(TransformTest, LookAtTurnsForwardTowardsTheTarget) {
  Scene scene;
  Node* n = scene.createNode("N");
  n->setPosition({1, 0, 1});
  n->lookAt({1, 0, 5});
  expectNear(n->forward(), {0, 0, 1});
  // The target lies 4 units towards -x, a yaw of -90 that reads back as 270.
  n->lookAt({-3, 0, 1});
  expectNear(n->forward(), {-1, 0, 0});
  expectNear(n->eulerAngles(), {0, 270, 0}, 1e-2f);
}

TEST(TransformTest, NonFiniteValuesAreRefusedWithALogLine) {
  Scene scene;
  Node* n = scene.createNode("N");
  n->setLocalPosition({1, 2, 3});
  LogCapture capture;
  // One bad component refuses the whole vector: y and z keep 2 and 3 although 0 is finite.
  n->setLocalPosition({NAN, 0, 0});
  n->setLocalScale({INFINITY, 1, 1});
  expectNear(n->localPosition(), {1, 2, 3});
  expectNear(n->localScale(), {1, 1, 1});
  EXPECT_EQ(capture.count(LogLevel::Warning), 2u);
}

TEST(RandomTest, RangesAndStreams) {
  Random r(42);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 10000; ++i) {
    int v = r.range(3, 7);
    EXPECT_GE(v, 3);
    EXPECT_LT(v, 7);
    sawLow |= v == 3;
    sawHigh |= v == 6;
    float f = r.range(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // Integer ranges leave out the upper end, and an empty range gives back its low end.
  EXPECT_EQ(r.range(5, 5), 5);

  RandomStreams a(7), b(7);
  a.stream("effects").nextU32();  // an effect drawing more must not move the game stream
  EXPECT_EQ(a.stream("game").nextU32(), b.stream("game").nextU32());
  EXPECT_NE(RandomStreams(7).stream("game").nextU32(), RandomStreams(8).stream("game").nextU32());
}

}  // namespace
