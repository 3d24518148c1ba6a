/*
 * Derives the claimed events from the listener lists on every call, so added or removed listeners
 * count from the next query.
 */
#include "engine/ui/event_trigger.h"

namespace engine {

uint32_t EventTrigger::uiEventMask() const {
  uint32_t mask = 0;
  if (onPointerDownEvent.listenerCount()) mask |= ui_event::kPointerDown;
  if (onPointerUpEvent.listenerCount()) mask |= ui_event::kPointerUp;
  if (onClickEvent.listenerCount()) mask |= ui_event::kClick;
  // One drag listener claims all three phases.
  if (onBeginDragEvent.listenerCount() || onDragEvent.listenerCount() || onEndDragEvent.listenerCount())
    mask |= ui_event::kBeginDrag | ui_event::kDrag | ui_event::kEndDrag;
  return mask;
}

}  // namespace engine
