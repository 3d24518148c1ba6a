// When a UI command hides the whole frame: only a quad that tiles the frame,
// fully opaque and unclipped, counts; anything less leaves what is under it seen.
#include "engine/render/ui_draw_list.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Corners differ only in position and alpha; UV and white tint stay fixed, so a case can change
// its answer only through geometry, indices, opacity or clip.
UiVertex corner(float x, float y, float alpha = 1) { return {{x, y}, {0, 0}, {1, 1, 1, alpha}}; }

// Two rows guard against shortcuts. In "halves of two diagonals" each triangle has an area of
// 10000 and the sum equals the frame's 20000, but both lie along the right edge and the left side
// stays open, so adding up areas is not enough. The tilted quad does contain the whole frame, yet
// false is expected: its sides are not parallel to the frame's.
TEST(UiDrawListCover, OnlyAnOpaqueUnclippedQuadOverTheWholeFrameHidesIt) {
  const Vec2 frame{100, 200};
  struct Case {
    const char* what;
    UiVertex corners[4];
    uint32_t indices[6];
    ClipRect clip;
    bool covers;
  } cases[] = {
      {"the frame exactly", {corner(0, 0), corner(100, 0), corner(100, 200), corner(0, 200)}, {0, 1, 2, 0, 2, 3}, {}, true},
      {"past its edges", {corner(-5, -5), corner(120, -5), corner(120, 230), corner(-5, 230)}, {0, 1, 2, 0, 2, 3}, {}, true},
      {"split on the other diagonal", {corner(0, 0), corner(100, 0), corner(100, 200), corner(0, 200)}, {0, 1, 3, 1, 2, 3}, {}, true},
      {"one pixel short", {corner(0, 0), corner(99, 0), corner(99, 200), corner(0, 200)}, {0, 1, 2, 0, 2, 3}, {}, false},
      {"a corner not quite opaque", {corner(0, 0), corner(100, 0), corner(100, 200, 0.99f), corner(0, 200)}, {0, 1, 2, 0, 2, 3}, {}, false},
      {"the same half twice", {corner(0, 0), corner(100, 0), corner(100, 200), corner(0, 200)}, {0, 1, 2, 0, 1, 2}, {}, false},
      {"halves of two diagonals", {corner(0, 0), corner(100, 0), corner(100, 200), corner(0, 200)}, {0, 1, 2, 1, 2, 3}, {}, false},
      {"a tilted quad", {corner(-10, 0), corner(100, -10), corner(110, 200), corner(0, 210)}, {0, 1, 2, 0, 2, 3}, {}, false},
      {"clipped", {corner(0, 0), corner(100, 0), corner(100, 200), corner(0, 200)}, {0, 1, 2, 0, 2, 3}, {0, 0, 100, 150}, false},
  };
  for (const Case& c : cases) {
    // A new list per case keeps the command under test at index 0.
    UiDrawList list;
    list.addTriangles(nullptr, c.clip, c.corners, 4, c.indices, 6);
    EXPECT_EQ(list.coversOpaquely(0, frame), c.covers) << c.what;
  }
}

TEST(UiDrawListCover, AQuadAmongOthersInOneCommandIsFound) {
  UiDrawList list;
  UiVertex small[4] = {corner(10, 10), corner(20, 10), corner(20, 20), corner(10, 20)};
  UiVertex whole[4] = {corner(0, 0), corner(100, 0), corner(100, 200), corner(0, 200)};
  list.addQuad(nullptr, {}, small);
  EXPECT_FALSE(list.coversOpaquely(0, {100, 200}));
  list.addQuad(nullptr, {}, whole);
  list.addQuad(nullptr, {}, small);
  // All three quads must share command 0, or the check below would look at the first small quad
  // alone.
  ASSERT_EQ(list.commands().size(), 1u);
  EXPECT_TRUE(list.coversOpaquely(0, {100, 200}));
}

}  // namespace
}  // namespace engine
