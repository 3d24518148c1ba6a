/*
 * Lays children out in equal cells. gridShape turns a child count and a width into columns and
 * rows, and both preferredSize and arrange use it, so the size asked for and the cells placed
 * agree when the width is the same. arrange then aligns the whole block in the padded area and
 * maps each child's index to a cell.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vec2i GridLayoutGroup::gridShape(size_t count, float width) const {
  int n = static_cast<int>(count);
  // Leaves early because the clamp below needs an upper bound of at least 1 and the later
  // divisions a non-zero column count.
  if (n == 0) return {0, 0};
  int columns = 1;
  switch (constraint) {
    case Constraint::FixedColumnCount:
      columns = std::max(1, constraintCount);
      break;
    case Constraint::FixedRowCount: {
      int rows = std::max(1, constraintCount);
      columns = (n + rows - 1) / rows;
      break;
    }
    case Constraint::Flexible: {
      // One extra spacing is added since n cells have only n - 1 gaps: width 320, cells of 100 and
      // spacing 10 give 330 / 110 = 3 columns. The small 0.001 keeps an exact fit from rounding
      // down to 2.
      float inner = width - paddingLeft - paddingRight + spacing.x;
      float step = cellSize.x + spacing.x;
      columns = step > 0 ? static_cast<int>(std::floor(inner / step + 0.001f)) : n;
      columns = std::clamp(columns, 1, n);
      break;
    }
  }
  if (startAxis == Axis::Vertical && constraint != Constraint::FixedColumnCount) {
    // Filling columns first: rows follow from the height the columns leave.
    int rows = (n + columns - 1) / columns;
    // Five children in 4 columns need 2 rows; filled two to a column they take only 3 columns, so
    // the count shrinks to that.
    columns = (n + rows - 1) / rows;
  }
  // Fewer children than columns narrows the block, so alignment works on the cells in use.
  columns = std::min(columns, n);
  int rows = (n + columns - 1) / columns;
  return {columns, rows};
}

Vec2 GridLayoutGroup::preferredSize() const {
  auto children = layoutChildren();
  float width = paddingLeft + paddingRight;
  RectTransform* rt = node().getComponent<RectTransform>();
  // A flexible grid wraps at the element's current width, so the preferred height depends on the
  // width already being set.
  if (rt) width = rt->rect().width;
  Vec2i shape = gridShape(children.size(), width);
  auto span = [](int cells, float cell, float gap) { return cells > 0 ? cells * cell + (cells - 1) * gap : 0.0f; };
  return {paddingLeft + paddingRight + span(shape.x, cellSize.x, spacing.x),
          paddingTop + paddingBottom + span(shape.y, cellSize.y, spacing.y)};
}

void GridLayoutGroup::arrange(const UiRect& rect) {
  auto children = layoutChildren();
  if (children.empty()) return;
  Vec2i shape = gridShape(children.size(), rect.width);
  float blockW = shape.x * cellSize.x + (shape.x - 1) * spacing.x;
  float blockH = shape.y * cellSize.y + (shape.y - 1) * spacing.y;
  Vec2 align = alignmentFraction();
  float innerW = rect.width - paddingLeft - paddingRight, innerH = rect.height - paddingTop - paddingBottom;
  // The fraction shares out the free space; a block larger than the area makes it negative, and at
  // 0.5 the block overflows both sides equally.
  float startX = paddingLeft + (innerW - blockW) * align.x;
  float startY = paddingTop + (innerH - blockH) * align.y;
  bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
  for (size_t i = 0; i < children.size(); ++i) {
    int index = static_cast<int>(i);
    int col, row;
    if (startAxis == Axis::Horizontal) {
      col = index % shape.x;
      row = index / shape.x;
    } else {
      row = index % shape.y;
      col = index / shape.y;
    }
    // Mirroring turns column 0 of 3 into 2, so an incomplete last row starts at the right edge.
    if (fromRight) col = shape.x - 1 - col;
    if (fromBottom) row = shape.y - 1 - row;
    Vec2 topLeft{startX + col * (cellSize.x + spacing.x), startY + row * (cellSize.y + spacing.y)};
    place(*children[i], topLeft, cellSize, rect);
  }
}

}  // namespace engine
