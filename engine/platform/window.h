// The game window and its OpenGL ES 3.0 context, over SDL2. It pumps the
// window's events once a frame and hands them out as a list (and to an
// optional listener): pointer presses, moves and releases in drawable pixels
// with the origin at the bottom left, resizes, and the window being hidden or
// shown again. The context lives as long as the window, so hiding or
// minimising never loses GPU state.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

struct SDL_Window;

namespace engine {

struct WindowOptions {
  std::string title = "Answer Arena";
  int width = 540;  // portrait by default
  int height = 960;
  bool resizable = true;
  bool vsync = true;
  // Uses SDL's offscreen driver (EGL without a display): tests and screenshots.
  bool offscreen = false;
  bool hidden = false;
  // Antialiasing samples for an on-screen window (0: none). Offscreen windows
  // never multisample: GL ES cannot read pixels back from a multisampled frame.
  int multisamples = 4;
};

struct WindowEvent {
  enum class Type {
    PointerDown,
    PointerMove,
    PointerUp,
    Resized,  // size holds the new drawable size
    Hidden,   // minimised or hidden: stop drawing, keep everything (held buttons are released first)
    Shown,    // back from Hidden
    Quit,     // the user closed the window
  };
  Type type = Type::PointerMove;
  Vec2 position;   // pointer events: drawable pixels, origin bottom-left, y up
  int button = 0;  // 0 is the first (left) button; a touch counts as button 0
  bool touch = false;
  Vec2i size;  // Resized
};

class Window {
 public:
  // Opens the window and makes its context current; nullptr (and a log line
  // saying why) when there is no display or no OpenGL ES 3.0.
  static std::unique_ptr<Window> open(const WindowOptions& options = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Pumps SDL's queue; returns this frame's events (valid until the next call).
  const std::vector<WindowEvent>& pollEvents();
  const std::vector<WindowEvent>& events() const { return events_; }
  using Listener = std::function<void(const WindowEvent&)>;
  // Called for each event during pollEvents, in order.
  void setListener(Listener listener) { listener_ = std::move(listener); }

  bool quitRequested() const { return quitRequested_; }
  // Ends the run as closing the window would (a bot that has finished, say).
  void requestQuit() { quitRequested_ = true; }
  bool isHidden() const { return hidden_; }
  bool isOffscreen() const { return offscreen_; }
  // Antialiasing samples of the frame (0 offscreen, where no display shows it).
  int multisamples() const { return multisamples_; }
  // Pixels the renderer draws into (may differ from the window size on high-DPI screens).
  Vec2i drawableSize() const;
  Vec2i windowSize() const;
  void setSize(int width, int height);

  void makeCurrent();
  // Shows the finished frame. Read pixels before this: afterwards the back buffer is undefined.
  void swap();
  SDL_Window* sdlWindow() const { return window_; }

 private:
  Window() = default;
  void push(const WindowEvent& event);
  Vec2 toDrawable(float x, float y) const;  // window points, top-left origin -> drawable pixels, bottom-left

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::vector<WindowEvent> events_;
  Listener listener_;
  bool quitRequested_ = false;
  bool hidden_ = false;
  bool offscreen_ = false;
  int multisamples_ = 0;
  bool touchDown_ = false;  // one finger at a time drives the pointer
  int64_t touchFinger_ = 0;
  // Buttons held, so that losing the window releases them: a press whose
  // release went to another window must not stay held for the game.
  uint32_t heldButtons_ = 0;
  Vec2 lastPointer_;
  void releaseHeld();
};

}  // namespace engine
