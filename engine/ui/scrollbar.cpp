/*
 * Turns a pointer position into a value from 0 to 1, and that value into the handle's anchors.
 * Both setters go through set, which clamps, places the handle and then notifies; a press or drag
 * arrives there through valueFromPointer. The press has to come first, because it stores the grab
 * offset that later drags subtract.
 */
#include "engine/ui/scrollbar.h"

#include <cmath>

#include "engine/ui/ui_system.h"

namespace engine {

namespace {
bool reversed(Scrollbar::Direction d) {
  return d == Scrollbar::Direction::RightToLeft || d == Scrollbar::Direction::TopToBottom;
}
int axisOf(Scrollbar::Direction d) {
  return d == Scrollbar::Direction::LeftToRight || d == Scrollbar::Direction::RightToLeft ? 0 : 1;
}
}  // namespace

void Scrollbar::set(float v, bool notify) {
  v = std::isfinite(v) ? clamp01(v) : 0;
  // An unchanged value still places the handle again, but runs no listener.
  if (v == value_) {
    updateVisuals();
    return;
  }
  value_ = v;
  updateVisuals();
  if (notify) onValueChanged.invoke(v);
}

void Scrollbar::setValue(float value) { set(value, true); }
void Scrollbar::setValueWithoutNotify(float value) { set(value, false); }

void Scrollbar::setSize(float size) {
  size_ = std::isfinite(size) ? clamp01(size) : 1;
  updateVisuals();
}

void Scrollbar::updateVisuals() {
  RectTransform* handle = handleRect.get();
  if (!handle) return;
  int axis = axisOf(direction);
  // The handle can travel only 1 - size: value 0.5 with size 0.2 starts at 0.4 and ends at 0.6.
  float start = value_ * (1 - size_);
  if (reversed(direction)) start = 1 - start - size_;
  // The handle spans the track across; along it, its share of the track.
  handle->anchorMin = {0, 0};
  handle->anchorMax = {1, 1};
  handle->anchorMin[axis] = start;
  handle->anchorMax[axis] = start + size_;
}

void Scrollbar::valueFromPointer(const UiPointerEvent& e) {
  RectTransform* handle = handleRect.get();
  RectTransform* track = handle ? handle->parentRectTransform() : nullptr;
  // A handle that fills the track has no travel, and the division at the end would be by zero.
  if (!track || !e.system || size_ >= 1) return;
  Vec2 local;
  if (!e.system->screenToLocal(*track, e.position, local)) return;
  int axis = axisOf(direction);
  UiRect r = track->rect();
  float length = r.size()[axis];
  if (length <= 0) return;
  // The grab offset is measured along the unflipped axis, so it comes off before the flip.
  float centre = (local[axis] - r.min()[axis]) / length - grabOffset_;
  if (reversed(direction)) centre = 1 - centre;
  setValue((centre - size_ * 0.5f) / (1 - size_));
}

void Scrollbar::onPointerDown(const UiPointerEvent& e) {
  Selectable::onPointerDown(e);
  if (!isInteractable()) return;
  grabOffset_ = 0;
  RectTransform* handle = handleRect.get();
  RectTransform* track = handle ? handle->parentRectTransform() : nullptr;
  Vec2 onHandle, onTrack;
  if (track && e.system && e.system->screenToLocal(*handle, e.position, onHandle) &&
      handle->rect().contains(onHandle) && e.system->screenToLocal(*track, e.position, onTrack)) {
    // Grabbed the handle: keep it under the pointer where it was taken.
    int axis = axisOf(direction);
    UiRect r = track->rect();
    float length = r.size()[axis];
    float centre = handle->anchorMin[axis] + size_ * 0.5f;
    // Pressing at 0.55 of the track with the handle centred on 0.5 stores 0.05.
    if (length > 0) grabOffset_ = (onTrack[axis] - r.min()[axis]) / length - centre;
    return;
  }
  valueFromPointer(e);
}

void Scrollbar::onBeginDrag(const UiPointerEvent&) {}

void Scrollbar::onDrag(const UiPointerEvent& e) {
  if (isInteractable()) valueFromPointer(e);
}

void Scrollbar::onEnable() {
  // describeFields exposes these members directly, past the setters, so their range is restored
  // here, without notifying.
  size_ = clamp01(size_);
  value_ = clamp01(value_);
  updateVisuals();
}

}  // namespace engine
