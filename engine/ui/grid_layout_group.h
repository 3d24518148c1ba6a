// Places children in cells of one size, filling rows (or columns) from a
// start corner; the number of columns follows the width, or is fixed.
#pragma once

#include "engine/ui/layout_group.h"

namespace engine {

class GridLayoutGroup final : public LayoutGroup {
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void arrange(const UiRect& rect) override;
  Vec2 preferredSize() const override;
  // Columns and rows for `count` children in a rectangle `width` wide.
  Vec2i gridShape(size_t count, float width) const;

  template <class Table>
  static void describeFields(Table& t) {
    LayoutGroup::describeFields(t);
    t.field("cellSize", &GridLayoutGroup::cellSize);
    t.field("spacing", &GridLayoutGroup::spacing);
    t.field("startCorner", &GridLayoutGroup::startCorner);
    t.field("startAxis", &GridLayoutGroup::startAxis);
    t.field("constraint", &GridLayoutGroup::constraint);
    t.field("constraintCount", &GridLayoutGroup::constraintCount);
  }
};

}  // namespace engine
