/*
 * Opens an SDL window with an OpenGL ES 3.0 context, falling back through weaker set-ups until one
 * works, and turns SDL's event queue into WindowEvents. pollEvents translates mouse, touch and
 * window messages, and push records each result, updates the held-button state and calls the
 * listener. releaseHeld uses that state to send the releases a game would otherwise miss when the
 * window loses focus or is hidden. Positions pass from top-left window units to bottom-left
 * drawable pixels on the way.
 */
#include "engine/platform/window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace engine {

std::unique_ptr<Window> Window::open(const WindowOptions& options) {
  // The hint must be set before video starts; it wins over SDL_VIDEODRIVER.
  if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // EGL everywhere: the same path as the offscreen driver and phones.
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  // Touches arrive as touch events only; no synthetic mouse copies of them.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::error("window: cannot start video (%s)", SDL_GetError());
    return nullptr;
  }
  // The GL driver stays loaded for the whole process once a window has opened:
  // a second window (a test, the app reopening) does not reload Mesa, and leak
  // checkers can still name the driver's own allocations at exit.
  static bool driverKept = [] {
    // SDL counts subsystem starts. This extra one has no matching quit, so closing a window does
    // not shut video down.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
      log::debug("window: GL library not preloaded (%s)", SDL_GetError());
      return false;
    }
    return true;
  }();
  // These attributes must be set before the window is created, since SDL picks its pixel format
  // from them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  // Zero or negative sizes fall back to the portrait default, 540 by 960.
  int w = options.width > 0 ? options.width : 540;
  int h = options.height > 0 ? options.height : 960;
  const char* driverName = SDL_GetCurrentVideoDriver();
  std::string driver = driverName ? driverName : "";
  // Only a real display antialiases: the offscreen driver (asked for here or by
  // SDL_VIDEODRIVER) rasterises on the CPU, where 4 samples cost half as much again.
  int samples = options.offscreen || driver == "offscreen" ? 0 : std::max(options.multisamples, 0);
  SDL_Window* sdl = nullptr;
  SDL_GLContext context = nullptr;
  std::string failure;
  // With antialiasing first; a driver without multisampled frames gets a plain
  // one. An X server whose GLX makes no OpenGL ES 3.0 context (Xvfb with Mesa)
  // often has EGL that does: that is tried last.
  bool triedEgl = SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE) || driver != "x11";
  // On X11 with 4 samples asked for, the tries are GLX with 4, GLX with 0, EGL with 4, EGL with 0.
  // Other drivers stop after the first two, and an offscreen window gets a single try.
  for (;;) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    sdl = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (sdl) context = SDL_GL_CreateContext(sdl);
    if (context) break;
    // Read at once, before another SDL call can replace the message.
    failure = SDL_GetError();
    if (samples > 0) {
      log::debug("window: no %dx antialiasing (%s); trying without", samples, failure.c_str());
      samples = 0;
    } else if (!triedEgl) {
      log::info("window: no OpenGL ES 3.0 context through GLX (%s); trying EGL",
                failure.empty() ? "no reason given" : failure.c_str());
      triedEgl = true;
      // The GLX round ended at 0 samples; EGL gets its own try with antialiasing.
      samples = std::max(options.multisamples, 0);
      // An OpenGL window holds a reference to the GL library, so it has to go before the unload
      // below can drop the last one.
      if (sdl) SDL_DestroyWindow(sdl);
      sdl = nullptr;
      // The driver is chosen when the GL library loads: unload it (the copy
      // kept loaded too) and load it again with EGL asked for.
      if (driverKept) SDL_GL_UnloadLibrary();
      SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
      if (driverKept && SDL_GL_LoadLibrary(nullptr) != 0) {
        failure = SDL_GetError();
        // The static must match what is loaded, or a later open would unload a copy that is no
        // longer there.
        driverKept = false;
        break;
      }
      continue;
    } else {
      break;
    }
    // The sample count is fixed when a window is made, so the next try needs a new one.
    if (sdl) SDL_DestroyWindow(sdl);
    sdl = nullptr;
  }
  if (!context) {
    if (failure.empty()) failure = "SDL gave no reason";
    // A window still here means that only the context failed, as the last try leaves the loop
    // without destroying it.
    if (sdl) {
      log::error("window: no OpenGL ES 3.0 context (%s)", failure.c_str());
      SDL_DestroyWindow(sdl);
    } else {
      log::error("window: cannot open a %dx%d window (%s)", w, h, failure.c_str());
    }
    // Balances the start at the top of open; the extra one taken for driverKept stays.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GL_MakeCurrent(sdl, context);
  if (options.vsync && SDL_GL_SetSwapInterval(1) != 0) log::debug("window: vsync unavailable (%s)", SDL_GetError());
  // Set explicitly, because a driver's default may be to wait for the display.
  if (!options.vsync) SDL_GL_SetSwapInterval(0);

  // The constructor is private, which rules out make_unique.
  std::unique_ptr<Window> window(new Window());
  window->window_ = sdl;
  window->context_ = context;
  // Taken from the driver in use, so that choosing offscreen through SDL_VIDEODRIVER counts as
  // well.
  window->offscreen_ = driver == "offscreen";
  window->multisamples_ = samples;
  window->hidden_ = options.hidden;
  log::info("window: %dx%d on %s%s, %d samples", w, h, driver.empty() ? "?" : driver.c_str(),
            SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE) && driver == "x11" ? " (EGL)" : "", samples);
  return window;
}

// Goes in reverse order of creation: the context needs its window, and both need video running.
Window::~Window() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vec2i Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

Vec2i Window::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

void Window::setSize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

void Window::makeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

void Window::swap() { SDL_GL_SwapWindow(window_); }

// For a 540x960 window with 1080x1920 pixels both scales are 2, so the point (100, 200) becomes
// (200, 1520). A window of zero size uses scale 1 instead of dividing by zero.
Vec2 Window::toDrawable(float x, float y) const {
  Vec2i win = windowSize();
  Vec2i px = drawableSize();
  float sx = win.x > 0 ? static_cast<float>(px.x) / static_cast<float>(win.x) : 1;
  float sy = win.y > 0 ? static_cast<float>(px.y) / static_cast<float>(win.y) : 1;
  return {x * sx, static_cast<float>(px.y) - y * sy};
}

// The state is updated before the listener runs, and the event is already in the list by then.
void Window::push(const WindowEvent& event) {
  switch (event.type) {
    case WindowEvent::Type::PointerDown:
      heldButtons_ |= 1u << event.button;
      lastPointer_ = event.position;
      break;
    case WindowEvent::Type::PointerUp:
      heldButtons_ &= ~(1u << event.button);
      lastPointer_ = event.position;
      break;
    case WindowEvent::Type::PointerMove:
      lastPointer_ = event.position;
      break;
    default:
      break;
  }
  events_.push_back(event);
  if (listener_) listener_(event);
}

// Sends a release at the last known position for each held button. push clears the bit, so a
// second call, as when focus loss is followed by minimising, sends nothing more.
void Window::releaseHeld() {
  for (int button = 0; button < 3; ++button) {
    if (!(heldButtons_ & (1u << button))) continue;
    WindowEvent up;
    up.type = WindowEvent::Type::PointerUp;
    up.position = lastPointer_;
    up.button = button;
    up.touch = touchDown_ && button == 0;
    push(up);
  }
  // The finger may still be on the screen; its later moves and its lift are then ignored until a
  // new touch starts.
  touchDown_ = false;
}

const std::vector<WindowEvent>& Window::pollEvents() {
  // This is what ends the life of the events returned by the previous call.
  events_.clear();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    WindowEvent out;
    switch (e.type) {
      case SDL_QUIT:
        quitRequested_ = true;
        out.type = WindowEvent::Type::Quit;
        push(out);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            out.type = WindowEvent::Type::Resized;
            // Asked for in pixels, since SDL's own event carries the size in window units.
            out.size = drawableSize();
            push(out);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            releaseHeld();
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            releaseHeld();
            // SDL may report both minimised and hidden; the flag lets only the first through.
            if (!hidden_) {
              hidden_ = true;
              out.type = WindowEvent::Type::Hidden;
              push(out);
            }
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_EXPOSED:
            // Exposed events also arrive while the window is visible, and the flag filters those
            // out. A window opened hidden starts with the flag set, so its first appearance sends
            // Shown.
            if (hidden_) {
              hidden_ = false;
              out.type = WindowEvent::Type::Shown;
              push(out);
            }
            break;
          // SDL adds SDL_QUIT only when the last window closes, so closing one of several is
          // caught here.
          case SDL_WINDOWEVENT_CLOSE:
            quitRequested_ = true;
            out.type = WindowEvent::Type::Quit;
            push(out);
            break;
          default:
            break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Mouse events made from touches would press a second time what the finger events already
        // report.
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        out.type = e.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Type::PointerDown : WindowEvent::Type::PointerUp;
        out.position = toDrawable(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        // Buttons other than left and right all become 2, which keeps the number within the three
        // that releaseHeld checks.
        out.button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        push(out);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        out.type = WindowEvent::Type::PointerMove;
        out.position = toDrawable(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        push(out);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Finger coordinates are 0..1 over the window, top-left origin.
        if (e.type == SDL_FINGERDOWN) {
          // A second finger is ignored while the first one is down.
          if (touchDown_) break;
          touchDown_ = true;
          touchFinger_ = e.tfinger.fingerId;
          out.type = WindowEvent::Type::PointerDown;
        } else {
          if (!touchDown_ || e.tfinger.fingerId != touchFinger_) break;
          out.type = e.type == SDL_FINGERUP ? WindowEvent::Type::PointerUp : WindowEvent::Type::PointerMove;
          if (e.type == SDL_FINGERUP) touchDown_ = false;
        }
        Vec2i px = drawableSize();
        // On 1080x1920 pixels a finger at (0.25, 0.25) lands at (270, 1440), as y is flipped.
        out.position = {e.tfinger.x * static_cast<float>(px.x), (1 - e.tfinger.y) * static_cast<float>(px.y)};
        out.touch = true;
        push(out);
        break;
      }
      default:
        break;
    }
  }
  return events_;
}

}  // namespace engine
