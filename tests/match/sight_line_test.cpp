// The sight line: a segment is blocked by the box of a shown mesh, seen as the
// piece stands (moved, turned, scaled), and not by hidden pieces or letters.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>

#include "engine/core/scene.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/text/text_mesh.h"
#include "match/sight_line.h"

namespace {

// Places boards near the segment from a camera to a point and asks whether they cut it. The first
// test asks the static SightLine::Blocked about a board that stands upright, turned and hidden.
// The second keeps one SightLine::Meshes through a chain of scene edits and compares it with the
// static answer after each edit.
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
  // At z = 10 the board covers x from -3 to 3 and y from 3 to 5. There the segment to {0, 2, 20}
  // is at y = 4 and hits, the one to {0, 8, 20} is at y = 7, and the one to {5, 4, 10.5} is at x =
  // 4.76.
  const Case cases[] = {
      {"through the board", {0, 2, 20}, true},
      {"over it", {0, 8, 20}, false},
      {"beside it", {5, 4, 10.5f}, false},
      {"ends before it", {0, 5, 8}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(SightLine::Blocked(*root, camera, c.to), c.blocked) << c.name;
  board->setEulerAngles({0, 90, 0});  // turned edge-on: only 0.2 wide across x
  // At z = 10 this segment is at x = 0.75, within the unturned board's half width of 3 but outside
  // the turned one's 0.1, so ignoring the rotation would fail here.
  EXPECT_FALSE(SightLine::Blocked(*root, camera, {1.5f, 2, 20}));
  board->setEulerAngles({0, 0, 0});
  board->setActive(false);
  EXPECT_FALSE(SightLine::Blocked(*root, camera, {0, 2, 20}));
}

// The kept list answers as a fresh walk does after every kind of change to
// the tree and to what is shown.
TEST(SightLineTest, TheKeptMeshesFollowEveryChange) {
  engine::Scene scene;
  engine::Node* root = scene.createNode("Gates");
  engine::Node* gate = scene.createNode("Gate", root);
  auto addBoard = [&](engine::Node* parent, engine::Vec3 at) {
    engine::Node* board = scene.createNode("Board", parent);
    board->addComponent<engine::MeshFilter>()->mesh = engine::Mesh::box({6, 2, 0.2f});
    board->addComponent<engine::MeshRenderer>();
    board->setPosition(at);
    return board;
  };
  engine::Node* board = addBoard(gate, {0, 4, 10});
  engine::Node* elsewhere = scene.createNode("Elsewhere");
  const engine::Vec3 camera{0, 6, 0}, character{0, 2, 20};
  engine::Node* later = nullptr;
  // The changes add up, so their order matters. `board` moves to `elsewhere` before `gate` is
  // destroyed, which keeps the pointer valid for the changes after that; `later` goes with the
  // gate.
  const std::function<void()> changes[] = {
      [&] {},
      [&] { gate->setActive(false); },
      [&] { gate->setActive(true); },
      [&] { board->getComponent<engine::MeshRenderer>()->setEnabled(false); },
      [&] { board->getComponent<engine::MeshRenderer>()->setEnabled(true); },
      [&] { board->setPosition({0, 4, 30}); },
      [&] { later = addBoard(root, {0, 4, 12}); },
      [&] { later->addComponent<engine::TextMesh>(); },
      [&] { later->setParent(elsewhere); },
      [&] { board->setParent(elsewhere); },
      [&] { later->setParent(gate); },
      [&] { later->getComponent<engine::MeshFilter>()->mesh = nullptr; },
      [&] { addBoard(gate, {0, 4, 11}); },
      [&] {
        scene.destroy(gate);
        scene.step(0.02f);
      },
      [&] { board->setParent(root); },
      [&] {
        scene.destroy(board->getComponent<engine::MeshRenderer>());
        scene.step(0.02f);
      },
  };
  SightLine::Meshes kept;
  for (size_t i = 0; i < std::size(changes); ++i) {
    changes[i]();
    EXPECT_EQ(kept.blocked(*root, camera, character), SightLine::Blocked(*root, camera, character)) << "change " << i;
  }
  // The loop only shows that the two answers agree; the checks from here on pin the answer itself,
  // first clear, then blocked.
  EXPECT_FALSE(kept.blocked(*root, camera, character));  // the last board lost its renderer
  board->setPosition({0, 4, 10});
  addBoard(root, {0, 4, 10});
  EXPECT_TRUE(kept.blocked(*root, camera, character));
}

}  // namespace
