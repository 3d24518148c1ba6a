// Shattering: pieces fill the original exactly, each is closed, a seed replays
// the same pieces, and the pieces are copies of the object standing where their
// part of it stood.
#include <gtest/gtest.h>

#include "engine/assets/component_registry.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/shatter/mesh_shatter.h"
#include "mesh_check.h"

using namespace engine;

namespace {

// Thin along z, with a volume of 3 * 2 * 0.04 = 0.24. The thickness check below relies on z being
// the thin axis.
const Vec3 kPaneSize{3, 2, 0.04f};

// Adds up the volumes the pieces report, not those of their meshes; PiecesAreClosedAndFillThePane
// ties the two together piece by piece.
float totalVolume(const std::vector<ShatterPiece>& pieces) {
  float v = 0;
  for (const ShatterPiece& p : pieces) v += p.volume;
  return v;
}

// A split may return fewer pieces than asked for, but at least three quarters of them: 16 allows
// 12 to 16, and 64 allows 48 to 64. The volume sum shows that the pieces leave no large gap or
// overlap, within 1% of 0.24, while the closed surface check looks at each piece alone.
TEST(SplitMesh, PiecesAreClosedAndFillThePane) {
  auto pane = Mesh::box(kPaneSize);
  const float whole = kPaneSize.x * kPaneSize.y * kPaneSize.z;
  struct Case {
    const char* name;
    Vec3 impact;
    int count;
  } cases[] = {
      {"centre", {0, 0, 0}, 16},
      {"near a corner", {1.4f, -0.9f, 0.02f}, 16},
      {"outside the pane", {10, 10, -3}, 12},
      {"one piece", {0.3f, 0.2f, 0}, 1},
      {"many pieces", {-0.5f, 0.5f, 0}, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Seeded anew for each case, so adding or reordering cases does not change the pieces of the
    // others.
    Random random(7);
    auto pieces = splitMesh(*pane, c.impact, c.count, random);
    // Needed for the "one piece" case, where the lower bound below is 1 * 3 / 4 = 0 in whole
    // numbers and would accept an empty result.
    ASSERT_FALSE(pieces.empty());
    EXPECT_LE(pieces.size(), static_cast<size_t>(c.count));
    EXPECT_GE(pieces.size(), static_cast<size_t>(c.count) * 3 / 4);
    EXPECT_NEAR(totalVolume(pieces), whole, whole * 0.01f);
    for (const ShatterPiece& p : pieces) {
      EXPECT_EQ(shatter_test::closedSurfaceProblem(*p.mesh), "");
      EXPECT_NEAR(p.mesh->volume(), p.volume, p.volume * 1e-3f);
      // Every cut goes through the thickness: each piece is as thick as the pane.
      EXPECT_NEAR(p.mesh->bounds().size().z, kPaneSize.z, 1e-5f);
    }
  }
}

TEST(SplitMesh, RandomShapesImpactsAndCountsStayWatertight) {
  // Degenerate cuts (seeds almost in line, cells touching corners) show up
  // only over many shapes; each run is checked like the hand-picked ones.
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    // Puts the seed into the failure message; that number is enough to replay the failing shape,
    // since everything below is drawn from it.
    SCOPED_TRACE(seed);
    Random random(seed);
    // The order of the draws is part of what a seed means. Braced initialisers run left to right,
    // so x, y and z take their numbers in a fixed order; moving or adding a draw gives every seed
    // a different shape.
    Vec3 size{random.range(0.1f, 5.0f), random.range(0.1f, 5.0f), random.range(0.01f, 3.0f)};
    int count = random.range(1, 40);
    Vec3 impact{random.range(-3.0f, 3.0f), random.range(-3.0f, 3.0f), random.range(-1.0f, 1.0f)};
    ShatterOptions options;
    options.spread = random.range(0.05f, 1.5f);
    auto pieces = splitMesh(*Mesh::box(size), impact, count, random, options);
    const float whole = size.x * size.y * size.z;
    // For a count of 1 this bound is 0, but an empty result would still fail the volume check that
    // follows. Assertions stop the loop at the first bad seed instead of reporting the same fault
    // many times.
    ASSERT_GE(pieces.size(), static_cast<size_t>(count) * 3 / 4);
    ASSERT_NEAR(totalVolume(pieces), whole, whole * 0.01f);
    for (const ShatterPiece& p : pieces) ASSERT_EQ(shatter_test::closedSurfaceProblem(*p.mesh), "");
  }
}

TEST(SplitMesh, ShardsCrowdAroundTheImpact) {
  auto pane = Mesh::box(kPaneSize);
  Random random(3);
  Vec3 impact{1.0f, 0.5f, 0};
  auto pieces = splitMesh(*pane, impact, 16, random);
  ASSERT_GE(pieces.size(), 12u);
  float nearVolume = 0, farVolume = 0;
  int nearCount = 0, farCount = 0;
  for (const ShatterPiece& p : pieces) {
    // A piece counts as near by its centre, not by its closest corner, so a long shard that
    // reaches the impact can still be counted as far.
    bool isNear = distance(p.centre, impact) < 0.6f;
    (isNear ? nearVolume : farVolume) += p.volume;
    (isNear ? nearCount : farCount) += 1;
  }
  // Both groups must have members, because the averages below divide by these counts.
  ASSERT_GT(nearCount, 0);
  ASSERT_GT(farCount, 0);
  // Averages are compared, not sums: the two groups hold different numbers of pieces, and a sum
  // would mostly reflect that.
  EXPECT_LT(nearVolume / nearCount, farVolume / farCount);
}

TEST(SplitMesh, TheSameSeedReplaysTheSamePieces) {
  auto pane = Mesh::box(kPaneSize);
  // Two generators with one seed, not one generator used twice, since a second split from the same
  // generator would continue its sequence and not repeat it.
  Random a(42), b(42), c(43);
  auto first = splitMesh(*pane, {0.2f, 0.1f, 0}, 16, a);
  auto second = splitMesh(*pane, {0.2f, 0.1f, 0}, 16, b);
  auto other = splitMesh(*pane, {0.2f, 0.1f, 0}, 16, c);
  // Checked before the loop, which indexes both lists by the size of the first.
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    // Compared exactly, without a tolerance: a replay has to repeat the same arithmetic in the
    // same order, down to the order of the vertices.
    EXPECT_EQ(first[i].centre, second[i].centre);
    EXPECT_EQ(first[i].mesh->positions, second[i].mesh->positions);
  }
  ASSERT_FALSE(other.empty());
  EXPECT_NE(first[0].centre, other[0].centre);
}

// Each block has its own log capture, so a message found there comes from that block's call. The
// first three inputs give no pieces; the dented box still gives some, with a message.
TEST(SplitMesh, BadInputIsLoggedAndSafe) {
  auto pane = Mesh::box(kPaneSize);
  {
    LogCapture log;
    Random random;
    EXPECT_TRUE(splitMesh(*pane, {}, 0, random).empty());
    EXPECT_TRUE(log.contains("below 1"));
  }
  {
    LogCapture log;
    Random random;
    Mesh nothing;
    // The name is what the message quotes to tell which mesh was refused.
    nothing.name = "empty";
    EXPECT_TRUE(splitMesh(nothing, {}, 8, random).empty());
    EXPECT_TRUE(log.contains("\"empty\": the mesh has no triangles"));
  }
  {
    LogCapture log;
    Random random;
    // A box of zero depth still has triangles, so it gets past the check for an empty mesh and has
    // to be caught by its volume.
    Mesh flat = *Mesh::box({2, 2, 0});  // a square with no thickness
    EXPECT_TRUE(splitMesh(flat, {}, 8, random).empty());
    EXPECT_TRUE(log.contains("no volume"));
  }
  {
    // A dented box is cut as its bounding box.
    LogCapture log;
    // The default seed will do here, since nothing below depends on where the cuts fall.
    Random random;
    Mesh dented = *Mesh::box({2, 2, 2});
    dented.name = "dented";
    for (Vec3& p : dented.positions)
      if (p == Vec3{1, 1, 1}) p = {0.2f, 0.2f, 0.2f};
    auto pieces = splitMesh(dented, {}, 8, random);
    EXPECT_TRUE(log.contains("\"dented\": the mesh is not a closed convex shape"));
    // The expected 8 is 2 * 2 * 2, the bounding box. The dented mesh itself encloses less, so this
    // tells the two shapes apart.
    EXPECT_NEAR(totalVolume(pieces), 8, 0.08f);
    for (const ShatterPiece& p : pieces) EXPECT_EQ(shatter_test::closedSurfaceProblem(*p.mesh), "");
  }
}

// A component the pieces must carry over, with a field value.
class GlassTag : public Component {
 public:
  // The fixture sets 2.5 on the pane, so a piece that reads 2.5 was given the value and does not
  // just hold this default.
  float lifeTime = 1;
  // Not listed in describeFields. A piece is expected to show exactly 1: enabled once, after it
  // was prepared, and not switched on and off along the way.
  int enabledCount = 0;
  template <class Table>
  static void describeFields(Table& t) {
    t.field("lifeTime", &GlassTag::lifeTime);
  }

 protected:
  void onEnable() override { ++enabledCount; }
};

// A marker without data; the test reaches it from a piece by going up two parents.
class TargetTag : public Component {};

// Builds Target > GlassAnchor > Glass, with a shift and turn on the target and a tilt and uneven
// scale on the pane. A piece placed without taking the whole chain into account would land outside
// the pane's old outline.
class ShatterScene : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registered before any shatter, because clones report components that are not registered as
    // not copied, and the pieces are checked for GlassTag.
    ComponentRegistry::global().add<GlassTag>("ShatterTestGlassTag");
    ComponentRegistry::global().add<TargetTag>("ShatterTestTargetTag");
    target = scene.createNode("Target");
    target->addComponent<TargetTag>();
    target->setPosition({0, 0, 30});
    target->setEulerAngles({0, 20, 0});
    anchor = scene.createNode("GlassAnchor", target);
    anchor->setLocalPosition({0, 2, 0});
    pane = scene.createNode("Glass", anchor);
    pane->setLayer(Layers::index("Wall"));
    pane->setLocalPosition({0.5f, 1, 0});
    pane->setLocalEulerAngles({0, 0, 10});
    // Uneven on purpose: the pane's 3 x 2 face becomes 6 x 3 in its parent's space, so mixing up
    // local and parent sizes shows.
    pane->setLocalScale({2, 1.5f, 1});
    pane->addComponent<MeshFilter>()->mesh = Mesh::box(kPaneSize);
    material = std::make_shared<Material>();
    material->color = {0.6f, 0.8f, 1, 0.4f};
    pane->addComponent<MeshRenderer>()->setSharedMaterial(material);
    pane->addComponent<GlassTag>()->lifeTime = 2.5f;
  }

  // The render module's components may not be registered in this test
  // program, so clones report them as not copied.
  LogCapture quiet;
  // Declared after the log capture, so it is destroyed before it and anything logged while the
  // scene goes down is still captured. The scene owns the nodes; the pointers below only refer to
  // them.
  Scene scene;
  Node* target = nullptr;
  Node* anchor = nullptr;
  Node* pane = nullptr;
  std::shared_ptr<Material> material;
};

TEST_F(ShatterScene, PiecesAreCopiesOfThePaneWhereItStood) {
  // Taken before the split, as the record of where the pane stood.
  const Mat4 paneToWorld = pane->localToWorld();
  // The impact is given in world space; this point is 0.5 right and 0.3 up from the pane's centre
  // in its own space.
  Vec3 hit = pane->transformPoint({0.5f, 0.3f, 0});
  int prepared = 0;
  ShatterOptions options;
  // The hook runs while a piece is still inactive but already has its own mesh, so a caller can
  // add or change components before they are enabled. Together with enabledCount being 1 later,
  // this fixes the order: mesh, hook, activation.
  options.prepare = [&](Node& piece, const Mesh& mesh) {
    ++prepared;
    EXPECT_FALSE(piece.activeSelf());
    EXPECT_EQ(piece.getComponent<MeshFilter>()->mesh.get(), &mesh);
  };
  std::vector<Node*> pieces = shatter(*pane, hit, 16, scene.random().stream("effects"), options);
  ASSERT_GE(pieces.size(), 12u);
  EXPECT_EQ(prepared, static_cast<int>(pieces.size()));

  for (Node* piece : pieces) {
    EXPECT_TRUE(piece->activeInHierarchy());
    // Pieces become siblings of the pane, not children, or they would go away together with it.
    EXPECT_EQ(piece->parent(), anchor);
    EXPECT_EQ(piece->parent()->parent()->getComponent<TargetTag>(), target->getComponent<TargetTag>());
    EXPECT_EQ(piece->layer(), Layers::index("Wall"));
    auto* tag = piece->getComponent<GlassTag>();
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->lifeTime, 2.5f);
    EXPECT_EQ(tag->enabledCount, 1);
    ASSERT_NE(piece->getComponent<MeshRenderer>(), nullptr);
    // The same material object, not an equal copy.
    EXPECT_EQ(piece->getComponent<MeshRenderer>()->sharedMaterial(), material);
    const Mesh& mesh = *piece->getComponent<MeshFilter>()->mesh;
    EXPECT_NE(&mesh, pane->getComponent<MeshFilter>()->mesh.get());
    // Every corner of the piece lies inside the pane as it stood.
    Mat4 worldToPane = paneToWorld.inverse();
    for (const Vec3& p : mesh.positions) {
      // Goes from the piece's space to the world and back into the pane's, where the limits are
      // half its size: 1.5, 1 and 0.02, plus 0.001 for rounding.
      Vec3 inPane = worldToPane.transformPoint(piece->transformPoint(p));
      EXPECT_LE(std::fabs(inPane.x), kPaneSize.x * 0.5f + 1e-3f);
      EXPECT_LE(std::fabs(inPane.y), kPaneSize.y * 0.5f + 1e-3f);
      EXPECT_LE(std::fabs(inPane.z), kPaneSize.z * 0.5f + 1e-3f);
    }
  }
  // The whole pane goes at the end of the frame.
  Handle<Node> whole = pane;
  EXPECT_TRUE(pane->isMarkedForDestruction());
  scene.step(1.0f / 60);
  EXPECT_FALSE(whole);
  // Only the pieces are left under the anchor, so the pane is gone and nothing else was added.
  EXPECT_EQ(anchor->childCount(), pieces.size());
}

TEST_F(ShatterScene, TheSameSeedPlacesTheSamePieces) {
  // Each run has its own scene and generator, so no state passes from one run to the next.
  // Positions are returned by value because the nodes die with the scene at the end of the lambda.
  auto run = [](uint64_t seed) {
    LogCapture quiet;
    Scene scene;
    Node* pane = scene.createNode("Glass");
    pane->addComponent<MeshFilter>()->mesh = Mesh::box(kPaneSize);
    Random random(seed);
    ShatterOptions options;
    options.destroySource = false;
    std::vector<Vec3> where;
    for (Node* piece : shatter(*pane, {0.1f, 0.2f, 0}, 16, random, options)) where.push_back(piece->position());
    return where;
  };
  EXPECT_EQ(run(5), run(5));
  EXPECT_NE(run(5), run(6));
}

TEST_F(ShatterScene, BadInputAddsNothing) {
  Node* bare = scene.createNode("Bare", anchor);
  {
    LogCapture log;
    EXPECT_TRUE(shatter(*bare, {}, 8, scene.random().stream("effects")).empty());
    EXPECT_TRUE(log.contains("\"Target/GlassAnchor/Bare\": the object has no mesh to shatter"));
  }
  {
    LogCapture log;
    EXPECT_TRUE(shatter(*pane, {}, 0, scene.random().stream("effects")).empty());
    EXPECT_TRUE(log.contains("below 1"));
  }
  // A failed shatter must leave its source in place, or the object would vanish with nothing to
  // show for it.
  EXPECT_FALSE(pane->isMarkedForDestruction());
  EXPECT_FALSE(bare->isMarkedForDestruction());
  // The pane and the bare node, with no pieces beside them.
  EXPECT_EQ(anchor->childCount(), 2u);
}

}  // namespace
