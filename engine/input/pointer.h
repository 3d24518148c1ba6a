// The pointer as game code polls it: the first mouse button or the first
// finger, pressed / held / released this frame, and its position in pixels
// with the origin at the bottom left and y growing upward.
//
// Events are queued as the platform reports them and applied together at the
// start of a frame (InputSystem does this in the scene's pollInput hook), so
// every reader sees the same state for the whole frame. A press and a release
// that both arrive within one frame are both reported.
//
// The state is global and raw: UI blocking never filters it.
//
// Feeding: the window's event pump reports SDL coordinates (top-left origin,
// y down). The feed methods take those plus the window height and flip y here,
// so nobody else has to. Scripts and tests that already think in bottom-left
// pixels use queue() directly.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct PointerEvent {
  enum class Kind : uint8_t { Press, Move, Release };
  Kind kind = Kind::Move;
  Vec2 position;  // pixels, origin bottom-left, y up
};

class Pointer {
 public:
  // --- what game code reads (stable for the whole frame) ---

  // The button (or first finger) went down this frame.
  bool pressed() const { return pressed_; }
  // The button is down this frame. True in the frame of the press, even when
  // the release followed within that frame; false in the frame of a release
  // (a drag's last movement belongs to the release, not to the drag).
  bool held() const { return held_; }
  // The button went up this frame.
  bool released() const { return released_; }
  // Down right now (after this frame's events); false in a press-and-release frame.
  bool isDown() const { return down_; }
  // Last known position (pixels, bottom-left origin). Mouse motion updates it
  // without a press; it keeps its value after a release.
  Vec2 position() const { return position_; }
  // Where the current or last press happened.
  Vec2 pressPosition() const { return pressPosition_; }
  // Motion this frame.
  Vec2 delta() const { return position_ - framePosition_; }
  // Frames begun so far (beginFrame calls); equals the scene's frame number
  // when InputSystem drives it.
  uint64_t frame() const { return frame_; }

  // --- feeding from the platform: SDL window pixels, top-left origin ---
  void press(Vec2 windowPixels, float windowHeight) { queue({PointerEvent::Kind::Press, flip(windowPixels, windowHeight)}); }
  void move(Vec2 windowPixels, float windowHeight) { queue({PointerEvent::Kind::Move, flip(windowPixels, windowHeight)}); }
  void release(Vec2 windowPixels, float windowHeight) { queue({PointerEvent::Kind::Release, flip(windowPixels, windowHeight)}); }

  // Bottom-left pixels already (scripts, tests, the autoplay bot).
  void queue(PointerEvent event) { pending_.push_back(event); }
  size_t pendingCount() const { return pending_.size(); }

  // Starts a frame: clears this-frame flags and applies the queued events in
  // order. A press while down and a release while up are ignored (a lost
  // event from the platform must not leave the state stuck).
  void beginFrame();
  // The window lost focus or the touch was cancelled mid-drag: queues a
  // release at the last known position, so game code still sees the drag end.
  void cancel();

  // Window pixels (top-left origin) to pointer pixels (bottom-left origin).
  static Vec2 flip(Vec2 windowPixels, float windowHeight) {
    return {windowPixels.x, windowHeight - windowPixels.y};
  }

 private:
  void apply(const PointerEvent& event);

  std::vector<PointerEvent> pending_;
  Vec2 position_;
  Vec2 framePosition_;  // position at the start of the frame, for delta()
  Vec2 pressPosition_;
  uint64_t frame_ = 0;
  bool pressed_ = false;
  bool held_ = false;
  bool released_ = false;
  bool down_ = false;
};

}  // namespace engine
