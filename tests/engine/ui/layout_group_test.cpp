// Horizontal, vertical and grid layout groups, and content sized to its list.
#include "engine/ui/layout_group.h"

#include <gtest/gtest.h>

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/layout_element.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace engine {
namespace {

using uitest::UiScene;

// The child's rectangle in its parent's space, top-left origin measured right and down.
struct Box {
  float left, top, width, height;
};
// Only valid for a direct child without rotation or scale, since it adds the child's local
// position to its rectangle. Both rectangles are relative to their own pivots with y up, so the
// top is the parent's upper edge minus the child's. With centred pivots in a 1000 x 200 parent, a
// 100 x 50 child at (-440, 55) gives left -440 - 50 + 500 = 10 and top 100 - (55 - 25 + 50) = 20.
Box boxIn(const RectTransform& parent, const RectTransform& child) {
  UiRect pr = parent.rect();
  UiRect cr = child.rect();
  Vec3 local = child.node().localPosition();
  return {local.x + cr.x - pr.x, (pr.y + pr.height) - (local.y + cr.y + cr.height), cr.width, cr.height};
}

void expectBox(const Box& b, Box e) {
  EXPECT_NEAR(b.left, e.left, 0.01f);
  EXPECT_NEAR(b.top, e.top, 0.01f);
  EXPECT_NEAR(b.width, e.width, 0.01f);
  EXPECT_NEAR(b.height, e.height, 0.01f);
}

// The same row is laid out again after each change of settings, so later expectations build on
// earlier ones. Boxes are read only after s.idle() has run the layout.
TEST(UiLayoutGroup, RowsAndColumnsWithPaddingSpacingAlignmentAndControl) {
  UiScene s;
  RectTransform* row = s.element("Row", {0, 0}, {1000, 200});
  auto* h = row->node().addComponent<HorizontalLayoutGroup>();
  h->paddingLeft = 10;
  h->paddingTop = 20;
  h->paddingBottom = 20;
  h->spacing = 5;
  RectTransform* a = s.element("A", {0, 0}, {100, 50}, &row->node());
  RectTransform* b = s.element("B", {0, 0}, {200, 80}, &row->node());
  RectTransform* off = s.element("Off", {0, 0}, {300, 80}, &row->node());
  off->node().setActive(false);  // inactive children take no room
  s.idle();
  expectBox(boxIn(*row, *a), {10, 20, 100, 50});
  // B starts after the padding, A's width and one gap: 10 + 100 + 5 = 115.
  expectBox(boxIn(*row, *b), {115, 20, 200, 80});

  // Centred, and children stretched to the height and spread over the width.
  h->childAlignment = LayoutGroup::Alignment::MiddleCenter;
  s.idle();
  // The padding leaves 990 x 160. The children with their gap take 305 of the width, so half of
  // the remaining 685 goes in front and A starts at 352.5.
  expectBox(boxIn(*row, *a), {10 + (990 - 305) / 2.0f, 20 + (160 - 50) / 2.0f, 100, 50});
  h->childControlWidth = h->childControlHeight = true;
  h->childForceExpandWidth = h->childForceExpandHeight = true;
  // Once the group controls the widths, these preferred widths are the base that the spare room is
  // added to.
  a->node().addComponent<LayoutElement>()->preferredWidth = 100;
  b->node().addComponent<LayoutElement>()->preferredWidth = 200;
  s.idle();
  // The spare 685 is split evenly, not in proportion: A becomes 442.5 and B 542.5. With the
  // padding and gap that fills exactly 1000, so centring no longer shows.
  float extra = (990 - 305) / 2.0f;
  expectBox(boxIn(*row, *a), {10, 20, 100 + extra, 160});
  expectBox(boxIn(*row, *b), {10 + 100 + extra + 5, 20, 200 + extra, 160});

  // A column: first child on top.
  RectTransform* col = s.element("Column", {0, 0}, {300, 900});
  auto* v = col->node().addComponent<VerticalLayoutGroup>();
  v->spacing = 10;
  v->childAlignment = LayoutGroup::Alignment::UpperRight;
  RectTransform* c1 = s.element("C1", {0, 0}, {100, 100}, &col->node());
  RectTransform* c2 = s.element("C2", {0, 0}, {200, 50}, &col->node());
  s.idle();
  // Right alignment is worked out per child: 300 - 100 = 200 for C1 and 300 - 200 = 100 for C2.
  // C2's top is C1's height plus the gap, 110.
  expectBox(boxIn(*col, *c1), {200, 0, 100, 100});
  expectBox(boxIn(*col, *c2), {100, 110, 200, 50});
}

TEST(UiLayoutGroup, GridFillsRowsAndAContentFitterGrowsWithTheList) {
  UiScene s;
  // Anchor and pivot both sit on the top edge, so when the fitter changes the height the list
  // grows downwards and its top stays put.
  RectTransform* grid = s.element("Grid", {0, 0}, {530, 1000}, nullptr, {0.5f, 1}, {0.5f, 1});
  auto* g = grid->node().addComponent<GridLayoutGroup>();
  g->cellSize = {100, 120};
  g->spacing = {10, 20};
  g->paddingLeft = g->paddingTop = 5;
  std::vector<RectTransform*> cells;
  // The 1 x 1 size is a throwaway: the group must overwrite it with cellSize.
  for (int i = 0; i < 7; ++i) cells.push_back(s.element("Cell", {0, 0}, {1, 1}, &grid->node()));
  auto* fit = grid->node().addComponent<ContentSizeFitter>();
  // Only the height is fitted. The width stays 530, which the column count is derived from.
  fit->verticalFit = ContentSizeFitter::Fit::PreferredSize;
  s.idle();
  // (530 - 5 + 10) / 110 = 4 columns, 2 rows.
  EXPECT_EQ(g->gridShape(7, 530).x, 4);
  // The division gives 4.86 and is rounded down, as a fifth column would need 545. Cell 3 ends the
  // first row at 5 + 3 * 110 = 335, and cell 4 opens the second at 5 + 120 + 20 = 145.
  expectBox(boxIn(*grid, *cells[0]), {5, 5, 100, 120});
  expectBox(boxIn(*grid, *cells[3]), {335, 5, 100, 120});
  expectBox(boxIn(*grid, *cells[4]), {5, 145, 100, 120});
  EXPECT_NEAR(grid->rect().height, 5 + 2 * 120 + 20, 0.01f);

  // Fixed columns, filled from the top right.
  g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  g->constraintCount = 2;
  g->startCorner = GridLayoutGroup::Corner::UpperRight;
  s.idle();
  // Starting from the right swaps the order within a row, but the two-column block itself stays at
  // the left padding: cell 0 at 5 + 110 = 115, cell 1 at 5. Seven cells in two columns need four
  // rows, hence the height of 545.
  expectBox(boxIn(*grid, *cells[0]), {115, 5, 100, 120});
  expectBox(boxIn(*grid, *cells[1]), {5, 5, 100, 120});
  EXPECT_NEAR(grid->rect().height, 5 + 4 * 120 + 3 * 20, 0.01f);
  // The fitted list keeps its top where it was anchored.
  EXPECT_NEAR(uitest::pixelOf(*grid).y, 1920, 0.01f);
}

}  // namespace
}  // namespace engine
