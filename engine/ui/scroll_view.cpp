/*
 * Moves a content rectangle inside a viewport from drags, leftover velocity and scrollbars. Drag
 * handlers set the content's position directly; onLateUpdate() springs or coasts it when no drag
 * is active, and measures the velocity while one is. Edge checks and normalised positions rest on
 * bounds(), which expresses both rectangles in the viewport's space. Once a tick, changed bounds
 * or position update the scrollbars and raise onValueChanged, while scrollbar listeners feed
 * changes back through setNormalizedOn().
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/scene.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

float& comp(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float comp(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Critically damped spring toward `target` (the classic game-engine smooth damp).
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // Keeps the division below finite when the smoothing time is 0.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  // A polynomial approximation of exp(-x), which stays stable for long frames.
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // True when the step reached or passed the target from either side; it then snaps there and
  // stops, so the spring does not oscillate.
  if ((target - current > 0) == (output > target)) {
    output = target;
    velocity = 0;
  }
  return output;
}

// How far a drag past the edge actually moves: less and less the further it goes.
float rubberDelta(float overStretch, float viewSize) {
  // Also protects the division below. In a view of 1000, an overstretch of 100 yields about 52 and
  // one of 1000 about 355; the result never exceeds the view size.
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

}  // namespace

RectTransform* ScrollView::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return node().getComponent<RectTransform>();
}

void ScrollView::bounds(Bounds& view, Bounds& contentBounds) const {
  RectTransform* v = viewRect();
  RectTransform* c = content.get();
  // Both results are cleared first, so a missing view or content leaves empty bounds rather than
  // stale ones.
  view = {};
  contentBounds = {};
  if (!v) return;
  UiRect vr = v->rect();
  view = {vr.min(), vr.max()};
  if (!c) return;
  UiRect cr = c->rect();
  Vec3 corners[4] = {
      {cr.x, cr.y, 0}, {cr.x + cr.width, cr.y, 0}, {cr.x, cr.y + cr.height, 0}, {cr.x + cr.width, cr.y + cr.height, 0}};
  // Going through world space includes the content's scale and rotation; the loop then takes the
  // axis-aligned box around the moved corners.
  Mat4 toView = v->node().worldToLocal() * c->node().localToWorld();
  Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()}, hi = -lo;
  for (Vec3& p : corners) {
    Vec3 q = toView.transformPoint(p);
    lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
    hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
  }
  contentBounds = {lo, hi};
  for (int axis = 0; axis < 2; ++axis) {
    float excess = comp(view.size(), axis) - comp(contentBounds.size(), axis);
    // Widening lets short content rest without an edge offset. A 300 high content with pivot y 1
    // in a 500 high view grows by 200 at the bottom only, so it rests against the top.
    if (excess > 0) {
      float pivot = comp(c->pivot, axis);
      comp(contentBounds.min, axis) -= excess * pivot;
      comp(contentBounds.max, axis) += excess * (1 - pivot);
    }
  }
}

Vec2 ScrollView::edgeOffset(Vec2 delta) const {
  Vec2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Bounds view, c;
  bounds(view, c);
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? horizontal : vertical)) continue;
    // The delta is in anchored-position units and is added straight to viewport-space bounds,
    // which relies on the content being a direct child of the viewport.
    float lo = comp(c.min, axis) + comp(delta, axis), hi = comp(c.max, axis) + comp(delta, axis);
    // A gap at the low edge gives a negative offset: view 0..500 and content 30..1030 give -30.
    // Widened content is at least as large as the view, so one branch per axis is enough.
    if (lo > comp(view.min, axis))
      comp(offset, axis) = comp(view.min, axis) - lo;
    else if (hi < comp(view.max, axis))
      comp(offset, axis) = comp(view.max, axis) - hi;
  }
  return offset;
}

void ScrollView::setContentPosition(Vec2 position) {
  RectTransform* c = content.get();
  if (!c) return;
  Vec2 now = c->anchoredPosition();
  // A locked axis keeps its present coordinate, whatever the caller asked for.
  if (!horizontal) position.x = now.x;
  if (!vertical) position.y = now.y;
  if (position != now) c->setAnchoredPosition(position);
}

float ScrollView::normalizedOn(int axis) const {
  Bounds view, c;
  bounds(view, c);
  float hidden = comp(c.size(), axis) - comp(view.size(), axis);
  // With nothing hidden there is no range to divide by, so the answer is one of the two ends.
  if (hidden <= 0) return comp(view.min, axis) > comp(c.min, axis) ? 1.0f : 0.0f;
  return (comp(view.min, axis) - comp(c.min, axis)) / hidden;
}

void ScrollView::setNormalizedOn(float value, int axis) {
  RectTransform* cr = content.get();
  if (!cr || !std::isfinite(value)) return;
  Bounds view, c;
  bounds(view, c);
  float hidden = comp(c.size(), axis) - comp(view.size(), axis);
  // The inverse of normalizedOn(): with view.min 0, 500 hidden and value 0.5, the content's low
  // edge belongs at -250. Values outside 0..1 are not clamped and go past the edge.
  float wantedMin = comp(view.min, axis) - value * hidden;
  Vec2 position = cr->anchoredPosition();
  float moved = comp(position, axis) + wantedMin - comp(c.min, axis);
  if (std::fabs(moved - comp(position, axis)) < 0.001f) return;
  comp(position, axis) = moved;
  cr->setAnchoredPosition(position);
  // Otherwise leftover inertia would carry the content away from the position just set.
  comp(velocity_, axis) = 0;
}

void ScrollView::setNormalizedPosition(Vec2 p) {
  setNormalizedOn(p.x, 0);
  setNormalizedOn(p.y, 1);
}

void ScrollView::onInitializeDrag(const UiPointerEvent&) { velocity_ = {}; }

void ScrollView::onBeginDrag(const UiPointerEvent& e) {
  RectTransform* v = viewRect();
  if (!v || !content || !e.system) return;
  // If the pointer cannot be converted, dragging_ stays unset and the following onDrag() calls do
  // nothing.
  if (!e.system->screenToLocal(*v, e.position, pointerStart_)) return;
  contentStart_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollView::onDrag(const UiPointerEvent& e) {
  RectTransform* v = viewRect();
  if (!dragging_ || !v || !content || !e.system) return;
  Vec2 local;
  if (!e.system->screenToLocal(*v, e.position, local)) return;
  // Measured from the start of the drag rather than the previous event, so resistance at the edges
  // does not accumulate.
  Vec2 position = contentStart_ + (local - pointerStart_);
  Vec2 offset = edgeOffset(position - content->anchoredPosition());
  position += offset;
  // The position now sits exactly on the edge, and elastic mode lets part of the excess back in:
  // an offset of -100 in a view of 1000 leaves the content about 52 past the edge.
  if (movementType == MovementType::Elastic) {
    Vec2 viewSize = v->rect().size();
    if (offset.x != 0) position.x -= rubberDelta(offset.x, viewSize.x);
    if (offset.y != 0) position.y -= rubberDelta(offset.y, viewSize.y);
  }
  setContentPosition(position);
}

void ScrollView::onEndDrag(const UiPointerEvent&) { dragging_ = false; }

void ScrollView::onLateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  float dt = time().realDelta;
  Vec2 offset = edgeOffset({0, 0});
  if (!dragging_ && dt > 0 && (offset != Vec2{} || velocity_ != Vec2{})) {
    Vec2 position = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      if (!(axis == 0 ? horizontal : vertical)) {
        comp(velocity_, axis) = 0;
        continue;
      }
      float& speed = comp(velocity_, axis);
      // Past an edge the spring replaces coasting and takes over the current speed, so a fling
      // runs on smoothly before returning.
      if (movementType == MovementType::Elastic && comp(offset, axis) != 0) {
        float p = comp(position, axis);
        comp(position, axis) = smoothDamp(p, p + comp(offset, axis), speed, elasticity, dt);
        if (std::fabs(speed) < 1) speed = 0;
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, half a
        // second leaves about 0.37 of the speed.
        speed *= std::pow(decelerationRate, dt);
        if (std::fabs(speed) < 1) speed = 0;
        comp(position, axis) += speed * dt;
      } else {
        speed = 0;
      }
    }
    // The new position is not written yet, so the edge check gets the pending step as its delta.
    if (movementType == MovementType::Clamped) position += edgeOffset(position - c->anchoredPosition());
    setContentPosition(position);
  }
  Vec2 now = c->anchoredPosition();
  if (dragging_ && inertia && dt > 0) {
    Vec2 measured = (now - lastPosition_) / dt;
    // Blends in each frame's speed, so one jerky frame does not decide the release velocity. A
    // frame of 0.016 s weighs 0.16; from 0.1 s on, the measurement replaces the old value.
    float k = std::min(1.0f, dt * 10);
    velocity_ = velocity_ + (measured - velocity_) * k;
  }
  Bounds view, cb;
  bounds(view, cb);
  if (!haveLast_ || !(view == lastView_) || !(cb == lastContent_) || now != lastPosition_) {
    updateScrollbars(edgeOffset({0, 0}));
    // The first pass after enabling only records the state and syncs the bars; it raises no event.
    bool moved = haveLast_;
    lastView_ = view;
    lastContent_ = cb;
    lastPosition_ = now;
    haveLast_ = true;
    if (moved) onValueChanged.invoke(normalizedPosition());
  }
}

void ScrollView::updateScrollbars(Vec2 offset) {
  Bounds view, c;
  bounds(view, c);
  auto sync = [&](Scrollbar* bar, int axis) {
    if (!bar) return;
    float contentSize = comp(c.size(), axis);
    // The handle shrinks while content is pulled past an edge: view 500, content 1000 and offset
    // 50 give 0.45 instead of 0.5.
    bar->setSize(contentSize > 0 ? clamp01((comp(view.size(), axis) - std::fabs(comp(offset, axis))) / contentSize)
                                 : 1);
    // A notification would return through the listener to setNormalizedOn(), which can zero the
    // velocity in mid-motion.
    bar->setValueWithoutNotify(normalizedOn(axis));
  };
  sync(horizontalScrollbar.get(), 0);
  sync(verticalScrollbar.get(), 1);
}

void ScrollView::onCreate() {
  // Comes first because viewRect() falls back to this component when no viewport is set, and the
  // mask goes on that node.
  if (!node().getComponent<RectTransform>()) node().addComponent<RectTransform>();
  RectTransform* v = viewRect();
  if (v && !v->node().getComponent<RectMask>()) v->node().addComponent<RectMask>();
}

void ScrollView::onEnable() {
  if (Scrollbar* h = horizontalScrollbar.get()) {
    hListener_ = h->onValueChanged.addListener(this, [this](float v) { setNormalizedOn(v, 0); });
    // Remembers the bar actually listened to, since the public handle may be reassigned before
    // onDisable() removes the listener.
    hBound_ = h;
  }
  if (Scrollbar* v = verticalScrollbar.get()) {
    vListener_ = v->onValueChanged.addListener(this, [this](float value) { setNormalizedOn(value, 1); });
    vBound_ = v;
  }
  haveLast_ = false;
}

void ScrollView::onDisable() {
  if (Scrollbar* h = hBound_.get()) h->onValueChanged.removeListener(hListener_);
  if (Scrollbar* v = vBound_.get()) v->onValueChanged.removeListener(vListener_);
  hBound_.reset();
  vBound_.reset();
  dragging_ = false;
  velocity_ = {};
}

}  // namespace engine
