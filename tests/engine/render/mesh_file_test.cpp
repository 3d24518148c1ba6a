// The OBJ-like mesh files: faces, fans, shared corners and flat shading, and
// bad files that name the file and the line.
#include "engine/render/mesh_file.h"

#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Feeds small mesh texts to parseMeshFile and checks the counts, the data kept per corner and the
// logged refusals that come back; the last test goes through Resources instead. The cube has side
// 1 and is centred on the origin, so its expected volume is 1. Face entries count from 1.
const char* kCube = R"(# a unit cube, quads wound counter-clockwise seen from outside
v -0.5 -0.5 -0.5
v  0.5 -0.5 -0.5
v  0.5  0.5 -0.5
v -0.5  0.5 -0.5
v -0.5 -0.5  0.5
v  0.5 -0.5  0.5
v  0.5  0.5  0.5
v -0.5  0.5  0.5
f 1 4 3 2
f 5 6 7 8
f 1 5 8 4
f 2 3 7 6
f 4 8 7 3
f 1 2 6 5
)";

TEST(MeshFile, ReadsPolygonsAsFansWoundOutward) {
  auto mesh = parseMeshFile(kCube, "cube");
  ASSERT_NE(mesh, nullptr);
  // Each quad fans into two triangles, so six faces give 12.
  EXPECT_EQ(mesh->triangleCount(), 12u);
  EXPECT_EQ(mesh->positions.size(), 8u);  // corners shared between faces
  EXPECT_TRUE(mesh->normals.empty());     // none given: drawn flat
  EXPECT_NEAR(mesh->volume(), 1, 1e-5f);
}

TEST(MeshFile, KeepsUvsAndNormalsPerCorner) {
  auto mesh = parseMeshFile(
      "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nvn 0 0 -2\n"
      "f 1/1/1 2/2/1 3/3/1\nf -3/-3/-1 -1/-1/-1 -2/-2/-1\n",
      "tri");
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->triangleCount(), 2u);
  // The two faces have six corners but only three distinct position/uv/normal triples, so three
  // vertices are enough.
  ASSERT_EQ(mesh->uvs.size(), 3u);
  EXPECT_EQ(mesh->uvs[1], (Vec2{1, 0}));
  // The text gives 0 0 -2, so this also shows that normals are brought to unit length.
  EXPECT_EQ(mesh->normals[0], (Vec3{0, 0, -1}));
  // The second face lists -3, -1, -2, which with three positions means 0, 2, 1; indices[4] is its
  // second corner.
  EXPECT_EQ(mesh->indices[4], 2u);  // negative indices count back from the last
}

TEST(MeshFile, BadFilesAreRefusedNamingTheLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"v 0 0 0\nv 1 0 0\nf 1 2 3\n", "line 3: a face names a vertex that does not exist"},
      {"v 0 0 zero\n", "line 1: expected numbers"},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2\n", "line 4: a face needs three corners"},
      {"# nothing\n", "no faces"},
      {"v 0 0 0\nf 0 1 1\n", "does not exist"},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so that an earlier case's message cannot satisfy a later check.
    LogCapture capture;
    EXPECT_EQ(parseMeshFile(c.text, "Meshes/Bad"), nullptr) << c.text;
    EXPECT_TRUE(capture.contains("mesh \"Meshes/Bad\"")) << c.text;
    EXPECT_TRUE(capture.contains(c.message)) << c.text;
  }
}

TEST(MeshFile, LoadsThroughResources) {
  registerMeshLoader();
  Resources resources(std::string(AA_SOURCE_DIR) + "/tests/fixtures/render");
  auto mesh = resources.load<Mesh>("wedge");
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->triangleCount(), 8u);
  EXPECT_GT(mesh->volume(), 0);
}

}  // namespace
}  // namespace engine
