/*
 * Keeps a value within its limits, maps it to a share from 0 to 1 for the fill and handle, and
 * maps pointer positions back. Changes from the setters and the pointer end in set, which clamps,
 * updates the visuals and then notifies. Writing minValue or maxValue directly skips that, so the
 * value is clamped again only at the next set or enable.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
bool reversed(Slider::Direction d) {
  return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
int axisOf(Slider::Direction d) {
  return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft ? 0 : 1;
}
}  // namespace

float Slider::clampValue(float v) const {
  if (!std::isfinite(v)) v = minValue;
  // The limits may be given in reverse, so they are ordered before clamping.
  float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
  v = clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::set(float v, bool notify) {
  v = clampValue(v);
  if (v == value_) {
    updateVisuals();
    return;
  }
  value_ = v;
  updateVisuals();
  if (notify) onValueChanged.invoke(v);
}

void Slider::setValue(float value) { set(value, true); }
void Slider::setValueWithoutNotify(float value) { set(value, false); }

void Slider::setMaxValue(float max) {
  // Setting the current value again fits it to the new limit: with a minimum of 0, 8 becomes 5
  // when the maximum drops to 5, and listeners are told.
  maxValue = max;
  set(value_, true);
}

void Slider::setMinValue(float min) {
  minValue = min;
  set(value_, true);
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  // Reversed limits work too: with 10 and 0, the value 7.5 gives -2.5 / -10 = 0.25.
  return clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float normalized) { setValue(minValue + (maxValue - minValue) * clamp01(normalized)); }

void Slider::updateVisuals() {
  float n = normalizedValue();
  int axis = axisOf(direction);
  bool rev = reversed(direction);
  if (RectTransform* fill = fillRect.get()) {
    UiImage* image = fill->node().getComponent<UiImage>();
    Vec2 lo{0, 0}, hi{1, 1};
    if (image && image->type == UiImage::Type::Filled) {
      // A Filled image shows the share by fillAmount, so its anchors stay fully spread.
      image->fillAmount = n;
    } else {
      lo[axis] = rev ? 1 - n : 0;
      hi[axis] = rev ? 1 : n;
    }
    fill->anchorMin = lo;
    fill->anchorMax = hi;
  }
  if (RectTransform* handle = handleRect.get()) {
    float at = rev ? 1 - n : n;
    handle->anchorMin = {0, 0};
    handle->anchorMax = {1, 1};
    handle->anchorMin[axis] = at;
    handle->anchorMax[axis] = at;
  }
}

void Slider::valueFromPointer(const UiPointerEvent& e) {
  if (!isInteractable() || !e.system) return;
  RectTransform* area = nullptr;
  // The position is measured in the handle's parent, else the fill's parent, else the slider's own
  // rectangle.
  if (RectTransform* h = handleRect.get()) area = h->parentRectTransform();
  if (!area)
    if (RectTransform* f = fillRect.get()) area = f->parentRectTransform();
  if (!area) area = node().getComponent<RectTransform>();
  if (!area) return;
  Vec2 local;
  if (!e.system->screenToLocal(*area, e.position, local)) return;
  UiRect r = area->rect();
  int axis = axisOf(direction);
  float length = r.size()[axis];
  if (length <= 0) return;
  float n = (local[axis] - r.min()[axis]) / length;
  // A pointer 30 units along a length of 120 gives 0.25, or 0.75 when reversed.
  setNormalizedValue(reversed(direction) ? 1 - n : n);
}

void Slider::onPointerDown(const UiPointerEvent& e) {
  Selectable::onPointerDown(e);
  valueFromPointer(e);
}

void Slider::onDrag(const UiPointerEvent& e) { valueFromPointer(e); }

void Slider::onEnable() {
  value_ = clampValue(value_);
  updateVisuals();
}

}  // namespace engine
