// Layout groups place their active children: in a row (HorizontalLayoutGroup),
// a column (VerticalLayoutGroup, first child on top) or a grid
// (GridLayoutGroup, grid_layout_group.h). They run during UI layout, before the
// children are laid out, and drive the children's anchors (top-left), size and
// anchored position; the children's own values for those are overwritten.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class LayoutGroup : public Component {
 public:
  enum class Alignment {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
  };

  float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
  Alignment childAlignment = Alignment::UpperLeft;

  // Places the children inside `rect` (this element's rectangle).
  virtual void arrange(const UiRect& rect) = 0;
  // The size the children need, padding included.
  virtual Vec2 preferredSize() const = 0;

  template <class Table>
  static void describeFields(Table& t) {
    t.field("paddingLeft", &LayoutGroup::paddingLeft);
    t.field("paddingRight", &LayoutGroup::paddingRight);
    t.field("paddingTop", &LayoutGroup::paddingTop);
    t.field("paddingBottom", &LayoutGroup::paddingBottom);
    t.field("childAlignment", &LayoutGroup::childAlignment);
  }

  // The children that take part: active, with a RectTransform, not ignored.
  std::vector<RectTransform*> layoutChildren() const;
  // Alignment as a fraction along x (0 left .. 1 right) and y (0 top .. 1 bottom).
  Vec2 alignmentFraction() const;
  // A child's preferred size: its LayoutElement, its own layout group, its
  // graphic, else its current size (`current`, when the caller knows it).
  static Vec2 preferredSizeOf(const RectTransform& child);
  static Vec2 preferredSizeOf(const RectTransform& child, Vec2 current);
  // Places a child with its top-left corner at `topLeft` (measured right and
  // down from the parent's top-left corner `parent`) with `size`.
  static void place(RectTransform& child, Vec2 topLeft, Vec2 size, const UiRect& parent);
};

// Shared row / column logic.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  // Set the children's size along an axis from their preferred size.
  bool childControlWidth = false;
  bool childControlHeight = false;
  // Spread the children to fill the group along an axis.
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;

  void arrange(const UiRect& rect) override;
  Vec2 preferredSize() const override;

  template <class Table>
  static void describeFields(Table& t) {
    LayoutGroup::describeFields(t);
    t.field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
    t.field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
    t.field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
    t.field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
    t.field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
  }

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  // The child's size along both axes, its rectangle in a parent of `parentSize`.
  Vec2 childSize(const RectTransform& child, const UiRect& parent) const;
  bool vertical_;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace engine
