// Built-in meshes: closed ones wind outward with the volume they should have,
// every triangle agrees with its vertex normals, and open ones face the way
// their header says.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/mesh.h"

namespace engine {
namespace {

// Builds the stock meshes and checks them by their geometry: winding, normals, volume, bounds and
// whether the surface is closed. expectWellFormed serves both closed and open shapes, and tests
// the array sizes and index range first because its last loop reads positions and normals through
// those indices. A failed ASSERT in it leaves only the helper, so the calling test carries on with
// its own checks.
void expectWellFormed(const Mesh& mesh) {
  ASSERT_FALSE(mesh.indices.empty()) << mesh.name;
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
  ASSERT_EQ(mesh.uvs.size(), mesh.positions.size());
  for (uint32_t i : mesh.indices) ASSERT_LT(i, mesh.positions.size());
  for (const Vec3& n : mesh.normals) EXPECT_NEAR(n.length(), 1, 1e-4f) << mesh.name;
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    // The cross product of two edges points to the side from which the triangle's winding is seen,
    // so a positive dot product with the summed vertex normals means the two agree. A triangle
    // without area gives zero and fails as well.
    Vec3 face = cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    EXPECT_GT(dot(face, mesh.normals[a] + mesh.normals[b] + mesh.normals[c]), 0) << mesh.name << " triangle " << i / 3;
  }
}

TEST(Primitives, ClosedShapesWindOutwardWithTheirVolume) {
  struct Case {
    std::shared_ptr<Mesh> mesh;
    float volume;
    Vec3 size;
    float tolerance;  // share of the volume lost to facets
  };
  // The default round shapes have this radius, and the capsule and cylinder are 2 high. The
  // capsule is therefore a cylinder of length 1 plus one whole sphere: about 0.785 + 0.524 =
  // 1.309.
  const float r = 0.5f;
  Case cases[] = {
      {Mesh::box({1, 2, 3}), 6, {1, 2, 3}, 1e-5f},
      {Mesh::sphere(), 4.0f / 3 * kPi * r * r * r, {1, 1, 1}, 0.04f},
      {Mesh::capsule(), kPi * r * r * 1 + 4.0f / 3 * kPi * r * r * r, {1, 2, 1}, 0.04f},
      {Mesh::cylinder(), kPi * r * r * 2, {1, 2, 1}, 0.02f},
      {Mesh::cylinder(1, 0.5f, 64), kPi * 0.5f, {2, 0.5f, 2}, 0.01f},
  };
  for (const Case& c : cases) {
    expectWellFormed(*c.mesh);
    // Flat facets lie inside the curved surface, so a round mesh may fall short of the exact
    // volume but hardly exceed it. The sphere, at 0.5236 with a tolerance of 0.04, must be above
    // about 0.503.
    EXPECT_GT(c.mesh->volume(), c.volume * (1 - c.tolerance)) << c.mesh->name;
    EXPECT_LE(c.mesh->volume(), c.volume * (1 + 1e-4f)) << c.mesh->name;
    Vec3 size = c.mesh->bounds().size();
    EXPECT_NEAR(size.x, c.size.x, 1e-4f) << c.mesh->name;
    EXPECT_NEAR(size.y, c.size.y, 1e-4f) << c.mesh->name;
    EXPECT_NEAR(size.z, c.size.z, 1e-4f) << c.mesh->name;
  }
}

TEST(Primitives, PlaneFacesUpAndQuadFacesTheCamera) {
  auto plane = Mesh::plane({4, 2}, 3);
  auto quad = Mesh::quad({2, 1});
  expectWellFormed(*plane);
  expectWellFormed(*quad);
  // The 3 splits each side into three: 3 x 3 cells of two triangles make 18.
  EXPECT_EQ(plane->triangleCount(), 18u);
  for (const Vec3& n : plane->normals) EXPECT_EQ(n, (Vec3{0, 1, 0}));
  for (const Vec3& n : quad->normals) EXPECT_EQ(n, (Vec3{0, 0, -1}));
  EXPECT_EQ(plane->bounds().size(), (Vec3{4, 0, 2}));
  EXPECT_EQ(quad->bounds().size(), (Vec3{2, 1, 0}));
  // The quad's uv origin is its bottom-left corner as the camera sees it (-x, -y).
  for (size_t i = 0; i < quad->positions.size(); ++i) {
    EXPECT_EQ(quad->uvs[i].x, quad->positions[i].x > 0 ? 1 : 0);
    EXPECT_EQ(quad->uvs[i].y, quad->positions[i].y > 0 ? 1 : 0);
  }
}

TEST(Primitives, KeptBoundsFollowATouchedMesh) {
  auto mesh = Mesh::box({2, 2, 2});
  EXPECT_EQ(mesh->bounds().max, (Vec3{1, 1, 1}));
  for (Vec3& p : mesh->positions) p = p * 3.0f;
  // bounds() has already been asked once and its result is kept, so writing to positions directly
  // needs touch() before the new extent shows: 1 * 3 = 3.
  mesh->touch();
  EXPECT_EQ(mesh->bounds().max, (Vec3{3, 3, 3}));
  mesh->positions.clear();
  mesh->touch();
  // A mesh with no positions reports a size of zero, not an inverted or infinite box.
  EXPECT_EQ(mesh->bounds().size(), (Vec3{0, 0, 0}));
}

TEST(Primitives, ClosedMeshesAreToldFromOpenOrTornOnes) {
  // These helpers change the mesh they are given, so the cases rely on Mesh::box() returning a new
  // mesh on each call; a shared one would carry one case's damage into the others.
  auto withoutTriangle = [](std::shared_ptr<Mesh> m) {
    m->indices.resize(m->indices.size() - 3);
    return m;
  };
  auto withOneFlipped = [](std::shared_ptr<Mesh> m) {
    // Swapping two corners reverses the triangle. Every edge still has two triangles, but now both
    // run along it in the same direction, so counting edges without their direction would miss it.
    std::swap(m->indices[1], m->indices[2]);
    return m;
  };
  auto flatShaded = [](std::shared_ptr<Mesh> m) {
    // Whether a mesh is closed must not depend on it having normals.
    m->normals.clear();
    return m;
  };
  auto badIndex = [](std::shared_ptr<Mesh> m) {
    // The position count is the first index out of range, so isClosed() has to reject it before
    // using it to read a position.
    m->indices[0] = static_cast<uint32_t>(m->positions.size());
    return m;
  };
  struct Case {
    const char* what;
    std::shared_ptr<Mesh> mesh;
    bool closed;
  };
  Case cases[] = {
      // Corners split per face (box) or at the seam and poles (round ones) still close.
      {"box", Mesh::box({1, 2, 3}), true},
      {"sphere", Mesh::sphere(), true},
      {"capsule", Mesh::capsule(), true},
      {"cylinder", Mesh::cylinder(), true},
      {"flat-shaded box", flatShaded(Mesh::box()), true},
      {"plane", Mesh::plane(), false},
      {"quad", Mesh::quad(), false},
      {"box without a triangle", withoutTriangle(Mesh::box()), false},
      {"box with a triangle wound inward", withOneFlipped(Mesh::box()), false},
      {"index past the positions", badIndex(Mesh::box()), false},
      {"empty", std::make_shared<Mesh>(), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.mesh->isClosed(), c.closed) << c.what;
}

TEST(Primitives, CopiesDoNotShareTheGpuCopy) {
  // Dereferencing copies the mesh, so this is a local object whose gpu fields can be set freely.
  Mesh mesh = *Mesh::box();
  mesh.gpu.vertexArray = 7;
  mesh.gpu.generation = 1;
  Mesh copy = mesh;
  // A copy starts with no GPU objects of its own; sharing the names would let two meshes lay claim
  // to one vertex array.
  EXPECT_EQ(copy.gpu.vertexArray, 0u);
  EXPECT_EQ(copy.gpu.generation, 0u);
  mesh.gpu.generation = 0;  // not a real GL name: nothing to queue
}

}  // namespace
}  // namespace engine
