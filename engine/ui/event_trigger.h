// Pointer events of any element as listener lists: press, release, click and
// begin / drag / end of a drag. It only claims the events it has listeners
// for, so an element with just drag listeners still lets clicks reach a
// button above it in the hierarchy (and the reverse).
#pragma once

#include "engine/core/component.h"
#include "engine/ui/ui_callbacks.h"
#include "engine/ui/ui_event.h"

namespace engine {

class EventTrigger : public Component, public UiEventHandler {
 public:
  UiCallbacks<const UiPointerEvent&> onPointerDownEvent;
  UiCallbacks<const UiPointerEvent&> onPointerUpEvent;
  UiCallbacks<const UiPointerEvent&> onClickEvent;
  UiCallbacks<const UiPointerEvent&> onBeginDragEvent;
  UiCallbacks<const UiPointerEvent&> onDragEvent;
  UiCallbacks<const UiPointerEvent&> onEndDragEvent;

  uint32_t uiEventMask() const override;
  void onPointerDown(const UiPointerEvent& e) override { onPointerDownEvent.invoke(e); }
  void onPointerUp(const UiPointerEvent& e) override { onPointerUpEvent.invoke(e); }
  void onPointerClick(const UiPointerEvent& e) override { onClickEvent.invoke(e); }
  void onBeginDrag(const UiPointerEvent& e) override { onBeginDragEvent.invoke(e); }
  void onDrag(const UiPointerEvent& e) override { onDragEvent.invoke(e); }
  void onEndDrag(const UiPointerEvent& e) override { onEndDragEvent.invoke(e); }

  template <class Table>
  static void describeFields(Table&) {}
};

}  // namespace engine
