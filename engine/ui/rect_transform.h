// The layout rectangle of a UI element. Anchors (fractions of the parent's
// rectangle), a pivot, an anchored position and a size delta, in canvas units
// (reference pixels of a 1080 x 1920 portrait screen, see canvas.h).
//
// The element's position lives in its node's local position: the anchored
// position is the pivot's offset from the anchor reference point, and layout
// writes local position = anchor reference + anchored position. When other code
// moves the node (a tween of its world position), the anchored position follows
// that move; when the parent's rectangle changes, the anchored position is kept.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/node.h"

namespace engine {

class Canvas;

// An axis-aligned rectangle: x, y of its bottom-left corner, width and height.
struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  bool operator==(const UiRect&) const = default;
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  // Rectangle size minus the anchors' span of the parent; with anchors at one
  // point it is simply the size.
  Vec2 sizeDelta{100, 100};

  Vec2 anchoredPosition() const;
  void setAnchoredPosition(Vec2 position);

  // The rectangle in this node's local space (the pivot at the origin).
  UiRect rect() const;
  Vec2 size() const { return rect().size(); }
  // Changes sizeDelta so that the rectangle gets this width (axis 0) or height (axis 1).
  void setSizeWithCurrentAnchors(int axis, float size);
  // Puts both anchors at one point and sets position and size, as layout groups do.
  void setInsetAndSize(Vec2 anchor, Vec2 anchoredPos, Vec2 size);
  // The same with the parent's rectangle given (layout groups know it).
  void setDriven(Vec2 anchor, Vec2 anchoredPos, Vec2 size, const UiRect& parentRect);

  // The four corners in world space: bottom-left, top-left, top-right, bottom-right.
  void worldCorners(Vec3 out[4]) const;
  // The world position of the rectangle's centre (the pivot is node().position()).
  Vec3 worldCenter() const;

  // The parent's rectangle in the parent's local space (for a root: the canvas, or empty).
  UiRect parentRect() const;
  RectTransform* parentRectTransform() const;
  // The canvas this element belongs to (nearest ancestor with one), or nullptr.
  Canvas* canvas() const;

  // Writes the node's local position from the anchored position, given the
  // parent's rectangle. Called by layout; cheap when nothing changed.
  void applyLayout(const UiRect& parentRect);
  // This rectangle for a given parent rectangle, without touching the node.
  UiRect rectFor(const UiRect& parentRect) const;

  template <class Table>
  static void describeFields(Table& t) {
    t.field("anchorMin", &RectTransform::anchorMin);
    t.field("anchorMax", &RectTransform::anchorMax);
    t.field("pivot", &RectTransform::pivot);
    t.field("anchoredPosition", &RectTransform::anchoredPosition_);
    t.field("sizeDelta", &RectTransform::sizeDelta);
  }

 protected:
  void onEnable() override;

 private:
  friend class Canvas;
  Vec2 anchorReference(const UiRect& parentRect) const;
  // Takes up a move of the node made by other code since layout last wrote it.
  void syncFromNode() const;

  mutable Vec2 anchoredPosition_{0, 0};
  mutable Vec2 lastWritten_{0, 0};  // the local x, y that layout last wrote
  mutable bool written_ = false;    // lastWritten_ is meaningful
  Handle<Canvas> rootCanvas_;       // set when this node carries a root canvas
};

}  // namespace engine
