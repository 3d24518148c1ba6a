// A scrolling area: a content rectangle moved inside a clipping viewport by
// dragging, with inertia that decelerates to rest, elastic (or clamped) edges,
// either axis, a normalised position (0 = left / bottom, 1 = right / top) and
// optional scrollbars kept in step. The content must be a direct child of the
// viewport; the viewport (this node unless set) clips what it shows.
// Motion runs in the late tick on real time, so an advert's time scale of 0
// does not freeze a list.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/ui_callbacks.h"
#include "engine/ui/ui_event.h"

namespace engine {

class ScrollView : public Component, public UiEventHandler {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  Handle<RectTransform> content;
  Handle<RectTransform> viewport;  // this node's rectangle when unset
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds to spring back from an edge
  bool inertia = true;
  // Fraction of the velocity left after one second of coasting.
  float decelerationRate = 0.135f;
  Handle<Scrollbar> horizontalScrollbar;
  Handle<Scrollbar> verticalScrollbar;
  UiCallbacks<Vec2> onValueChanged;

  Vec2 velocity() const { return velocity_; }
  void setVelocity(Vec2 v) { velocity_ = v; }
  void stopMovement() { velocity_ = {}; }
  bool isDragging() const { return dragging_; }

  Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void setNormalizedPosition(Vec2 p);
  float horizontalNormalizedPosition() const { return normalizedOn(0); }
  float verticalNormalizedPosition() const { return normalizedOn(1); }
  void setHorizontalNormalizedPosition(float v) { setNormalizedOn(v, 0); }
  void setVerticalNormalizedPosition(float v) { setNormalizedOn(v, 1); }

  uint32_t uiEventMask() const override { return ui_event::kAnyDrag; }
  void onInitializeDrag(const UiPointerEvent& e) override;
  void onBeginDrag(const UiPointerEvent& e) override;
  void onDrag(const UiPointerEvent& e) override;
  void onEndDrag(const UiPointerEvent& e) override;

  template <class Table>
  static void describeFields(Table& t) {
    t.field("content", &ScrollView::content);
    t.field("viewport", &ScrollView::viewport);
    t.field("horizontal", &ScrollView::horizontal);
    t.field("vertical", &ScrollView::vertical);
    t.field("movementType", &ScrollView::movementType);
    t.field("elasticity", &ScrollView::elasticity);
    t.field("inertia", &ScrollView::inertia);
    t.field("decelerationRate", &ScrollView::decelerationRate);
    t.field("horizontalScrollbar", &ScrollView::horizontalScrollbar);
    t.field("verticalScrollbar", &ScrollView::verticalScrollbar);
  }

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onLateUpdate() override;

 private:
  struct Bounds {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
    bool operator==(const Bounds&) const = default;
  };
  RectTransform* viewRect() const;
  // View and content bounds in the viewport's space; content smaller than the
  // view is widened around its pivot, as if it filled the view.
  void bounds(Bounds& view, Bounds& contentBounds) const;
  // How far the content must move (by `delta` more) to sit inside the edges.
  Vec2 edgeOffset(Vec2 delta) const;
  void setContentPosition(Vec2 position);
  float normalizedOn(int axis) const;
  void setNormalizedOn(float value, int axis);
  void updateScrollbars(Vec2 offset);

  Vec2 velocity_;
  bool dragging_ = false;
  Vec2 pointerStart_;
  Vec2 contentStart_;
  Vec2 lastPosition_;
  Bounds lastView_, lastContent_;
  bool haveLast_ = false;
  ListenerId hListener_ = 0, vListener_ = 0;
  Handle<Scrollbar> hBound_, vBound_;  // scrollbars the listeners sit on
};

}  // namespace engine
