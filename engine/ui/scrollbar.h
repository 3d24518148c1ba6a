// A scroll position from 0 to 1 shown by a handle that covers `size` of its
// track; dragging the handle (or pressing the track) sets the value. A scroll
// view keeps its scrollbars in step with its content, and setting a
// scrollbar's value scrolls the view.
#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_callbacks.h"

namespace engine {

class Scrollbar : public Selectable {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  Handle<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  UiCallbacks<float> onValueChanged;

  float value() const { return value_; }
  void setValue(float value);
  void setValueWithoutNotify(float value);
  float size() const { return size_; }
  void setSize(float size);

  uint32_t uiEventMask() const override {
    return Selectable::uiEventMask() | ui_event::kInitializeDrag | ui_event::kBeginDrag | ui_event::kDrag;
  }
  void onPointerDown(const UiPointerEvent& e) override;
  void onBeginDrag(const UiPointerEvent& e) override;
  void onDrag(const UiPointerEvent& e) override;

  template <class Table>
  static void describeFields(Table& t) {
    Selectable::describeFields(t);
    t.field("handleRect", &Scrollbar::handleRect);
    t.field("direction", &Scrollbar::direction);
    t.field("value", &Scrollbar::value_);
    t.field("size", &Scrollbar::size_);
  }

 protected:
  void onEnable() override;

 private:
  void set(float v, bool notify);
  void updateVisuals();
  void valueFromPointer(const UiPointerEvent& e);

  float value_ = 0;
  float size_ = 0.2f;
  float grabOffset_ = 0;  // pointer's distance from the handle centre when grabbed, track units
};

}  // namespace engine
