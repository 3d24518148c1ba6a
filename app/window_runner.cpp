#include "app/window_runner.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/platform/window_system.h"

namespace app {

namespace {

bool displayAvailable() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return (x11 && *x11) || (wayland && *wayland) || (driver && *driver);
}

}  // namespace

std::unique_ptr<WindowRunner> WindowRunner::open(const Options& options) {
  std::unique_ptr<WindowRunner> runner(new WindowRunner(options));
  engine::WindowOptions w;
  w.width = options.windowWidth;
  w.height = options.windowHeight;
  bool display = displayAvailable();
  if (!display && options.screenshot.empty()) {
    std::fprintf(stderr,
                 "answer-arena: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); "
                 "running headless instead. Pass --headless to skip this check.\n");
    return nullptr;
  }
  // A screenshot needs no screen: without a display it is drawn offscreen.
  w.offscreen = !display;
  w.vsync = options.screenshot.empty();
  if (!options.screenshot.empty()) w.multisamples = 0;  // pixels cannot be read back from a multisampled frame
  runner->window_ = engine::Window::open(w);
  if (!runner->window_) {
    std::fprintf(stderr,
                 "answer-arena: the window could not be opened (see the log above); running headless instead.\n");
    return nullptr;
  }
  runner->fixedFrameTime_ = runner->window_->isOffscreen() || !options.screenshot.empty();
  return runner;
}

WindowRunner::~WindowRunner() = default;

void WindowRunner::attach(engine::Scene& scene) {
  // The scene's systems (window events first, the renderer last) are installed
  // with the rest of the game's; the runner only needs the renderer.
  renderer_ = scene.system<engine::Renderer>();
}

int64_t WindowRunner::run(engine::Scene& scene, const std::function<void(double)>& frameDone) {
  using Clock = std::chrono::steady_clock;
  auto* pump = scene.system<engine::WindowSystem>();
  // A screenshot is taken on the last frame; without --frames, after one second.
  // An offscreen window has no close button: it stops where a headless run would.
  int64_t fallback = !options_.screenshot.empty() ? 60 : window_->isOffscreen() ? 600 : -1;
  int64_t limit = options_.frames.value_or(fallback);
  int64_t count = 0;
  Clock::time_point last = Clock::now();
  while (!window_->quitRequested() && (limit < 0 || count < limit)) {
    if (window_->isHidden() && !window_->isOffscreen()) {
      // Minimised: no frames (as a phone app in the background), only the pump
      // that hears the window come back; nothing is released meanwhile.
      if (pump) pump->pollInput(scene);
      SDL_Delay(50);
      last = Clock::now();
      continue;
    }
    if (renderer_ && !options_.screenshot.empty() && count + 1 == limit)
      renderer_->requestScreenshot(options_.screenshot);
    Clock::time_point frameStart = Clock::now();
    float dt = fixedFrameTime_ ? options_.frameTime : std::chrono::duration<float>(frameStart - last).count();
    last = frameStart;
    scene.step(dt);
    ++count;
    if (frameDone) frameDone(std::chrono::duration<double>(Clock::now() - frameStart).count());
  }
  return count;
}

}  // namespace app
