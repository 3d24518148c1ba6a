// Applying queued pointer events at the start of a frame.
#include "engine/input/pointer.h"

namespace engine {

void Pointer::beginFrame() {
  ++frame_;
  pressed_ = false;
  released_ = false;
  framePosition_ = position_;
  // Taken out first, so that nothing queued meanwhile can disturb the walk.
  std::vector<PointerEvent> events;
  events.swap(pending_);
  for (const PointerEvent& e : events) apply(e);
  held_ = down_ || pressed_;
  events.clear();
  if (pending_.empty()) pending_.swap(events);  // reuse the buffer
}

void Pointer::apply(const PointerEvent& event) {
  position_ = event.position;
  switch (event.kind) {
    case PointerEvent::Kind::Press:
      if (down_) return;
      down_ = true;
      pressed_ = true;
      pressPosition_ = event.position;
      return;
    case PointerEvent::Kind::Release:
      if (!down_) return;
      down_ = false;
      released_ = true;
      return;
    case PointerEvent::Kind::Move:
      return;
  }
}

void Pointer::cancel() {
  Vec2 last = pending_.empty() ? position_ : pending_.back().position;
  queue({PointerEvent::Kind::Release, last});
}

}  // namespace engine
