/*
 * Measures and places the children of row and column groups, and holds helpers usable by other
 * layout groups. arrange() collects the participating children, sizes them with childSize(),
 * shares out or aligns the leftover space, and hands each result to place(), which drives the
 * child's RectTransform. preferredSize() uses the same child list and sizing but only adds up.
 * Measuring a child can call the preferredSize() of a group on that child, so it recurses down
 * nested groups, and no result is cached here.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>

#include "engine/core/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/ui_kinds.h"

namespace engine {

std::vector<RectTransform*> LayoutGroup::layoutChildren() const {
  std::vector<RectTransform*> out;
  for (const auto& child : node().children()) {
    if (!child->activeSelf()) continue;
    RectTransform* rt = uikind::find<RectTransform>(*child, uikind::kRect);
    if (!rt) continue;
    // A disabled LayoutElement does not exclude its child; the flag counts only while the
    // component is enabled.
    if (const auto* e = uikind::find<LayoutElement>(*child, uikind::kLayoutElement);
        e && e->enabled() && e->ignoreLayout)
      continue;
    out.push_back(rt);
  }
  return out;
}

Vec2 LayoutGroup::alignmentFraction() const {
  // The enum runs row by row, three to a row, so column and row come from remainder and quotient:
  // MiddleRight is 5, giving x = 2 * 0.5 = 1 and y = 1 * 0.5 = 0.5. The clamp keeps an
  // out-of-range value inside this table.
  int a = std::clamp(static_cast<int>(childAlignment), 0, 8);
  return {(a % 3) * 0.5f, (a / 3) * 0.5f};
}

Vec2 LayoutGroup::preferredSizeOf(const RectTransform& child) { return preferredSizeOf(child, child.rect().size()); }

// Sources are applied weakest first, each axis on its own: the current size, then an enabled group
// or else an enabled graphic, then the LayoutElement. With a graphic reporting 80 x 30 and an
// element asking for width 200 and height -1, the result is 200 x 30.
Vec2 LayoutGroup::preferredSizeOf(const RectTransform& child, Vec2 current) {
  const Node& n = child.node();
  Vec2 size = current;
  Vec2 own{-1, -1};
  if (const auto* g = uikind::find<LayoutGroup>(n, uikind::kLayoutGroup); g && g->enabled())
    own = g->preferredSize();
  else if (const auto* gr = uikind::find<Graphic>(n, uikind::kGraphic); gr && gr->enabled())
    own = gr->preferredSize();
  if (own.x >= 0) size.x = own.x;
  if (own.y >= 0) size.y = own.y;
  if (const auto* e = uikind::find<LayoutElement>(n, uikind::kLayoutElement); e && e->enabled()) {
    if (e->preferredWidth >= 0) size.x = e->preferredWidth;
    if (e->preferredHeight >= 0) size.y = e->preferredHeight;
  }
  return size;
}

void LayoutGroup::place(RectTransform& child, Vec2 topLeft, Vec2 size, const UiRect& parent) {
  Vec2 p = child.pivot;
  // Anchored to the parent's top-left, the offset must reach the child's pivot, and y is negated
  // because anchored positions grow upward. For topLeft (10, 20), size (100, 50) and a centred
  // pivot this gives (60, -45).
  child.setDriven({0, 1}, {topLeft.x + size.x * p.x, -topLeft.y - size.y * (1 - p.y)}, size, parent);
}

Vec2 HorizontalOrVerticalLayoutGroup::childSize(const RectTransform& child, const UiRect& parent) const {
  Vec2 current = child.rectFor(parent).size();
  // With neither axis controlled the preferred size would be discarded, so the possibly recursive
  // measurement is skipped.
  if (!childControlWidth && !childControlHeight) return current;
  Vec2 preferred = preferredSizeOf(child, current);
  return {childControlWidth ? preferred.x : current.x, childControlHeight ? preferred.y : current.y};
}

Vec2 HorizontalOrVerticalLayoutGroup::preferredSize() const {
  auto children = layoutChildren();
  const auto* own = uikind::find<RectTransform>(node(), uikind::kRect);
  UiRect ownRect = own ? own->rect() : UiRect{};
  float main = 0, cross = 0;
  for (RectTransform* c : children) {
    Vec2 s = childSize(*c, ownRect);
    main += vertical_ ? s.y : s.x;
    cross = std::max(cross, vertical_ ? s.x : s.y);
  }
  // The guard matters for an empty group: size() is unsigned, so size() - 1 would wrap to a huge
  // number.
  if (children.size() > 1) main += spacing * static_cast<float>(children.size() - 1);
  float padH = paddingLeft + paddingRight, padV = paddingTop + paddingBottom;
  return vertical_ ? Vec2{cross + padH, main + padV} : Vec2{main + padH, cross + padV};
}

void HorizontalOrVerticalLayoutGroup::arrange(const UiRect& rect) {
  auto children = layoutChildren();
  // The gap count and the division by the child count below rely on at least one child.
  if (children.empty()) return;
  Vec2 inner{rect.width - paddingLeft - paddingRight, rect.height - paddingTop - paddingBottom};
  Vec2 align = alignmentFraction();
  // Work in (main, cross) axes; the main axis runs right (row) or down (column).
  float mainAvail = vertical_ ? inner.y : inner.x;
  float crossAvail = vertical_ ? inner.x : inner.y;
  float mainAlign = vertical_ ? align.y : align.x;
  float crossAlign = vertical_ ? align.x : align.y;
  bool controlMain = vertical_ ? childControlHeight : childControlWidth;
  bool controlCross = vertical_ ? childControlWidth : childControlHeight;
  bool expandMain = vertical_ ? childForceExpandHeight : childForceExpandWidth;
  bool expandCross = vertical_ ? childForceExpandWidth : childForceExpandHeight;

  std::vector<Vec2> sizes;  // (main, cross)
  float total = 0;
  for (RectTransform* c : children) {
    Vec2 s = childSize(*c, rect);
    sizes.push_back(vertical_ ? Vec2{s.y, s.x} : Vec2{s.x, s.y});
    total += sizes.back().x;
  }
  total += spacing * static_cast<float>(children.size() - 1);
  // Negative when the children overflow. The alignment then spreads the overflow: 300 available,
  // 340 needed and centre alignment give an offset of -20, so 20 sticks out at each end.
  float extra = mainAvail - total;
  float slotExtra = 0, offset = 0;
  // Expanding slots use up all the extra space, so offset stays 0. With 300 available, two
  // children of 100 and spacing 20, extra is 80, each slot is 140, and they start at 0 and 160.
  if (expandMain && extra > 0)
    slotExtra = extra / static_cast<float>(children.size());
  else
    offset = extra * mainAlign;

  float pos = offset;
  for (size_t i = 0; i < children.size(); ++i) {
    float slot = sizes[i].x + slotExtra;
    // A controlled child fills its slot; otherwise it keeps its size and is aligned inside the
    // slot.
    float mainSize = controlMain ? slot : sizes[i].x;
    float mainPos = pos + (slot - mainSize) * mainAlign;
    float crossSize = sizes[i].y;
    // Cross expansion takes effect only together with size control on that axis.
    if (controlCross && expandCross) crossSize = crossAvail;
    float crossPos = (crossAvail - crossSize) * crossAlign;
    Vec2 topLeft = vertical_ ? Vec2{paddingLeft + crossPos, paddingTop + mainPos}
                             : Vec2{paddingLeft + mainPos, paddingTop + crossPos};
    Vec2 size = vertical_ ? Vec2{crossSize, mainSize} : Vec2{mainSize, crossSize};
    place(*children[i], topLeft, size, rect);
    pos += slot + spacing;
  }
}

}  // namespace engine
