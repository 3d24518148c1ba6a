// The sight line: a segment is blocked by the box of a shown mesh, seen as the
// piece stands (moved, turned, scaled), and not by hidden pieces or letters.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/scene.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "match/sight_line.h"

namespace {

TEST(SightLineTest, ABoxOnTheWayBlocksItAndNothingElseDoes) {
  engine::Scene scene;
  engine::Node* root = scene.createNode("Gates");
  engine::Node* board = scene.createNode("Board", root);
  board->addComponent<engine::MeshFilter>()->mesh = engine::Mesh::box({6, 2, 0.2f});
  board->addComponent<engine::MeshRenderer>();
  board->setPosition({0, 4, 10});
  const engine::Vec3 camera{0, 6, 0};
  struct Case {
    const char* name;
    engine::Vec3 to;
    bool blocked;
  };
  const Case cases[] = {
      {"through the board", {0, 2, 20}, true},
      {"over it", {0, 8, 20}, false},
      {"beside it", {5, 4, 10.5f}, false},
      {"ends before it", {0, 5, 8}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(SightLine::Blocked(*root, camera, c.to), c.blocked) << c.name;
  board->setEulerAngles({0, 90, 0});  // turned edge-on: only 0.2 wide across x
  EXPECT_FALSE(SightLine::Blocked(*root, camera, {1.5f, 2, 20}));
  board->setEulerAngles({0, 0, 0});
  board->setActive(false);
  EXPECT_FALSE(SightLine::Blocked(*root, camera, {0, 2, 20}));
}

}  // namespace
