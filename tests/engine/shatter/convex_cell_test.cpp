// Convex cells: cuts keep the solid closed and its volume right, including
// cuts through vertices and edges, and only closed convex meshes are taken.
#include <gtest/gtest.h>

#include "engine/shatter/convex_cell.h"
#include "mesh_check.h"

using namespace engine;

namespace {

ConvexCell unitBoxCell() {
  ConvexCell cell;
  EXPECT_TRUE(cell.buildFromMesh(*Mesh::box({2, 2, 2})));
  return cell;
}

struct CutCase {
  const char* name;
  Vec3 normal;
  float offset;  // keeps dot(normal, p) <= offset
  float expectedVolume;  // of a 2 x 2 x 2 box centred on the origin
};

TEST(ConvexCell, CutsKeepTheSolidClosedWithTheRightVolume) {
  const CutCase cases[] = {
      {"through the middle", {1, 0, 0}, 0, 4},
      {"off centre", {0, 1, 0}, 0.5f, 6},
      {"diagonal through two edges", {1, 1, 0}, 0, 4},
      {"through face diagonals and two corners", {1, 1, 1}, 0, 4},
      {"corner off", {1, 1, 1}, 2.0f, 8 - 1.0f / 6.0f},  // the cut-off tetrahedron has legs of 1
      {"misses the box", {0, 0, 1}, 5, 8},
      {"touches a face only", {0, 0, 1}, 1, 8},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.name);
    ConvexCell cell = unitBoxCell();
    cell.clip(c.normal, c.offset);
    EXPECT_NEAR(cell.volume(), c.expectedVolume, 1e-4f);
    auto mesh = cell.toMesh({});
    EXPECT_EQ(shatter_test::closedSurfaceProblem(*mesh), "");
    EXPECT_NEAR(mesh->volume(), c.expectedVolume, 1e-4f);
  }
}

TEST(ConvexCell, CutAwayEverythingLeavesNothing) {
  ConvexCell cell = unitBoxCell();
  cell.clip({0, 1, 0}, -1.0f);  // the plane is the bottom face: nothing strictly inside
  EXPECT_TRUE(cell.empty());
  EXPECT_EQ(cell.volume(), 0);
}

TEST(ConvexCell, ManyCutsStayClosed) {
  // A cube whittled towards a sphere by 40 planes in different directions.
  ConvexCell cell = unitBoxCell();
  for (int i = 0; i < 40; ++i) {
    float a = static_cast<float>(i) * 2.399963f, z = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / 40.0f;
    float r = std::sqrt(1 - z * z);
    cell.clip({r * std::cos(a), r * std::sin(a), z}, 0.9f);
  }
  auto mesh = cell.toMesh(cell.centroid());
  EXPECT_EQ(shatter_test::closedSurfaceProblem(*mesh), "");
  EXPECT_GT(cell.volume(), 4.0f / 3.0f * kPi * 0.9f * 0.9f * 0.9f * 0.99f);  // still holds the inner ball
  EXPECT_LT(cell.volume(), 8.0f);
}

TEST(ConvexCell, CutVerticesTakeTheSurfaceUvs) {
  // The box's +z face runs u from 0 at x = -1 to 1 at x = +1.
  ConvexCell cell = unitBoxCell();
  cell.clip({1, 0, 0}, 0);
  auto mesh = cell.toMesh({});
  int checked = 0;
  for (size_t i = 0; i < mesh->positions.size(); ++i)
    if (mesh->normals[i] == Vec3{0, 0, 1} && mesh->positions[i].x == 0.0f) {
      EXPECT_NEAR(mesh->uvs[i].x, 0.5f, 1e-5f);
      ++checked;
    }
  EXPECT_GE(checked, 2);  // both triangles of the face are cut
}

TEST(ConvexCell, RefusesMeshesThatAreNotClosedAndConvex) {
  auto open = Mesh::box();
  open->indices.resize(open->indices.size() - 6);  // one side missing

  auto dented = Mesh::box();
  for (Vec3& p : dented->positions)
    if (p == Vec3{0.5f, 0.5f, 0.5f}) p = {0.1f, 0.1f, 0.1f};  // a corner pushed in

  auto badIndex = Mesh::box();
  badIndex->indices[4] = 999;

  ConvexCell cell;
  EXPECT_FALSE(cell.buildFromMesh(*open));
  EXPECT_FALSE(cell.buildFromMesh(*dented));
  EXPECT_FALSE(cell.buildFromMesh(*badIndex));
  EXPECT_FALSE(cell.buildFromMesh(Mesh{}));
  EXPECT_TRUE(cell.empty());

  cell.buildBox({{-1, -2, -3}, {1, 2, 3}});
  EXPECT_NEAR(cell.volume(), 48, 1e-3f);
  EXPECT_EQ(shatter_test::closedSurfaceProblem(*cell.toMesh({})), "");
}

}  // namespace
