// Pointer events the UI system sends to widgets, and the interface a component
// implements to receive them. An event goes to the nearest node, from the one
// hit upward, that has a component handling it; every such component on that
// node gets it (a scroll view and a paging helper on one node both see a drag).
#pragma once

#include <cstdint>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {

class Node;
class UiSystem;

struct UiPointerEvent {
  Vec2 position;         // window pixels, origin bottom-left
  Vec2 delta;            // movement since the last event of this press
  Vec2 pressPosition;    // where the press began
  Handle<Node> pressed;  // the node that was hit when the press began
  bool dragging = false;
  UiSystem* system = nullptr;
};

namespace ui_event {
inline constexpr uint32_t kPointerDown = 1u << 0;
inline constexpr uint32_t kPointerUp = 1u << 1;
inline constexpr uint32_t kClick = 1u << 2;
// Sent at press time to the node that would receive a drag (a scroll view stops coasting).
inline constexpr uint32_t kInitializeDrag = 1u << 3;
inline constexpr uint32_t kBeginDrag = 1u << 4;
inline constexpr uint32_t kDrag = 1u << 5;
inline constexpr uint32_t kEndDrag = 1u << 6;
inline constexpr uint32_t kAnyDrag = kInitializeDrag | kBeginDrag | kDrag | kEndDrag;
}  // namespace ui_event

// Mixed into a Component. Only active, enabled components receive events.
class UiEventHandler {
 public:
  virtual ~UiEventHandler() = default;
  // The ui_event bits this handler wants.
  virtual uint32_t uiEventMask() const = 0;
  virtual void onPointerDown(const UiPointerEvent&) {}
  virtual void onPointerUp(const UiPointerEvent&) {}
  virtual void onPointerClick(const UiPointerEvent&) {}
  virtual void onInitializeDrag(const UiPointerEvent&) {}
  virtual void onBeginDrag(const UiPointerEvent&) {}
  virtual void onDrag(const UiPointerEvent&) {}
  virtual void onEndDrag(const UiPointerEvent&) {}
};

}  // namespace engine
