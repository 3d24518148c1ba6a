// A value between a minimum and a maximum, shown by a fill rectangle and a
// handle whose anchors follow the value; pressing or dragging sets the value
// from the pointer. Setting the value clamps it (and rounds it with
// wholeNumbers) and runs onValueChanged when it changes.
#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_callbacks.h"

namespace engine {

class Slider : public Selectable {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  Handle<RectTransform> fillRect;
  Handle<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  UiCallbacks<float> onValueChanged;

  float value() const { return value_; }
  void setValue(float value);
  void setValueWithoutNotify(float value);
  float normalizedValue() const;
  void setNormalizedValue(float normalized);
  void setMaxValue(float max);
  void setMinValue(float min);

  uint32_t uiEventMask() const override {
    return Selectable::uiEventMask() | ui_event::kInitializeDrag | ui_event::kDrag;
  }
  void onPointerDown(const UiPointerEvent& e) override;
  void onDrag(const UiPointerEvent& e) override;

  template <class Table>
  static void describeFields(Table& t) {
    Selectable::describeFields(t);
    t.field("fillRect", &Slider::fillRect);
    t.field("handleRect", &Slider::handleRect);
    t.field("direction", &Slider::direction);
    t.field("minValue", &Slider::minValue);
    t.field("maxValue", &Slider::maxValue);
    t.field("wholeNumbers", &Slider::wholeNumbers);
    t.field("value", &Slider::value_);
  }

 protected:
  void onEnable() override;

 private:
  float clampValue(float v) const;
  void set(float v, bool notify);
  void updateVisuals();
  void valueFromPointer(const UiPointerEvent& e);

  float value_ = 0;
};

}  // namespace engine
