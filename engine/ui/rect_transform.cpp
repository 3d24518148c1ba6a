/*
 * Derives an element's rectangle from its anchors, size delta and parent, and keeps the node's
 * local position in step with the anchored position. rect() is computed afresh on each call,
 * climbing through the parents until a screen-space root canvas or a node without a RectTransform
 * parent. Moves made directly on the node are taken in by syncFromNode(), which must run before
 * the anchored position is read or reapplied; setters clear written_ to skip it.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_kinds.h"

namespace engine {

namespace {
Vec2 mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

RectTransform* RectTransform::parentRectTransform() const {
  Node* parent = node().parent();
  return parent ? uikind::find<RectTransform>(*parent, uikind::kRect) : nullptr;
}

Canvas* RectTransform::canvas() const { return node().getComponentInParent<Canvas>(); }

UiRect RectTransform::rectFor(const UiRect& parentRect) const {
  // For a 400 x 200 parent, anchors (0, 0) to (1, 0) and sizeDelta (-20, 50), the size is 380 x
  // 50; a centred pivot puts min at (-190, -25).
  Vec2 size = mul(parentRect.size(), anchorMax - anchorMin) + sizeDelta;
  Vec2 min = -mul(size, pivot);
  return {min.x, min.y, size.x, size.y};
}

UiRect RectTransform::parentRect() const {
  if (RectTransform* parent = parentRectTransform()) return parent->rect();
  return {};
}

UiRect RectTransform::rect() const {
  // A screen-space root takes its size from the canvas; its anchors and sizeDelta play no part.
  if (Canvas* c = rootCanvas_.get(); c && c->renderMode == Canvas::RenderMode::ScreenSpace) {
    Vec2 size = c->canvasSize();
    Vec2 min = -mul(size, pivot);
    return {min.x, min.y, size.x, size.y};
  }
  return rectFor(parentRect());
}

Vec2 RectTransform::anchorReference(const UiRect& parentRect) const {
  // The pivot picks the point between the two anchors, so anchors 0 and 1 with pivot 0.5 refer to
  // the middle of the parent.
  Vec2 anchor = anchorMin + mul(anchorMax - anchorMin, pivot);
  return parentRect.min() + mul(parentRect.size(), anchor);
}

void RectTransform::syncFromNode() const {
  if (!written_ || rootCanvas_) return;
  Vec3 local = node().localPosition();
  Vec2 now{local.x, local.y};
  // An exact comparison is intended: any difference from the last written value counts as a move
  // by other code.
  if (now == lastWritten_) return;
  anchoredPosition_ = now - anchorReference(parentRect());
  lastWritten_ = now;
}

Vec2 RectTransform::anchoredPosition() const {
  syncFromNode();
  return anchoredPosition_;
}

void RectTransform::setAnchoredPosition(Vec2 position) {
  anchoredPosition_ = position;
  if (rootCanvas_) return;
  written_ = false;  // the new value wins over any earlier move of the node
  applyLayout(parentRect());
}

void RectTransform::applyLayout(const UiRect& parentRect) {
  if (rootCanvas_) return;  // the canvas places itself
  // Must come before the target is computed, or an outside move would be overwritten instead of
  // absorbed.
  syncFromNode();
  Vec2 target = anchorReference(parentRect) + anchoredPosition_;
  Vec3 local = node().localPosition();
  if (local.x != target.x || local.y != target.y) node().setLocalPosition({target.x, target.y, local.z});
  lastWritten_ = target;
  written_ = true;
}

void RectTransform::setSizeWithCurrentAnchors(int axis, float size) {
  UiRect parent = parentRect();
  // Solves rectFor() for sizeDelta: in a parent 400 wide with anchors 0.25 and 0.75, a width of
  // 300 needs 300 - 200 = 100. Any axis other than 0 means height.
  if (axis == 0)
    sizeDelta.x = size - parent.width * (anchorMax.x - anchorMin.x);
  else
    sizeDelta.y = size - parent.height * (anchorMax.y - anchorMin.y);
}

void RectTransform::setInsetAndSize(Vec2 anchor, Vec2 anchoredPos, Vec2 size) {
  setDriven(anchor, anchoredPos, size, parentRect());
}

void RectTransform::setDriven(Vec2 anchor, Vec2 anchoredPos, Vec2 size, const UiRect& parentRect) {
  anchorMin = anchorMax = anchor;
  sizeDelta = size;
  anchoredPosition_ = anchoredPos;
  if (rootCanvas_) return;
  // Without this, applyLayout() could read an earlier move of the node back over the position just
  // given.
  written_ = false;
  applyLayout(parentRect);
}

void RectTransform::worldCorners(Vec3 out[4]) const {
  UiRect r = rect();
  const Mat4& m = node().localToWorld();
  out[0] = m.transformPoint({r.x, r.y, 0});
  out[1] = m.transformPoint({r.x, r.y + r.height, 0});
  out[2] = m.transformPoint({r.x + r.width, r.y + r.height, 0});
  out[3] = m.transformPoint({r.x + r.width, r.y, 0});
}

Vec3 RectTransform::worldCenter() const {
  Vec2 c = rect().center();
  return node().transformPoint({c.x, c.y, 0});
}

void RectTransform::onEnable() { applyLayout(parentRect()); }

}  // namespace engine
