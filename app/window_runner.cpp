#include "app/window_runner.h"

#include <SDL2/SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/platform/window_system.h"

namespace app {

namespace {

bool displayAvailable() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#endif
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
#ifdef __EMSCRIPTEN__
  runner->fixedFrameTime_ = options.autoplay;
#endif
  return runner;
}

WindowRunner::~WindowRunner() = default;

void WindowRunner::attach(engine::Scene& scene) {
  // The scene's systems (window events first, the renderer last) are installed
  // with the rest of the game's; the runner only needs the renderer.
  renderer_ = scene.system<engine::Renderer>();
}

#ifdef __EMSCRIPTEN__

namespace {

// What the browser's frame callback needs; it lives as long as the page.
struct WebLoop {
  engine::Scene* scene = nullptr;
  engine::Window* window = nullptr;
  engine::Renderer* renderer = nullptr;
  std::function<void(double)> frameDone;
  std::function<void()> finished;
  bool fixedFrameTime = false;
  float frameTime = 1.0f / 60.0f;
  std::chrono::steady_clock::time_point last;
  int64_t count = 0;
  bool ended = false;
};

// A bot's run steps fixed frames as fast as the page allows: undrawn ones
// while they fit in this share of an animation frame, then one drawn.
constexpr double kUndrawnBudgetSeconds = 0.012;
constexpr int kMaxStepsPerAnimationFrame = 30;

void webFrame(void* arg) {
  using Clock = std::chrono::steady_clock;
  auto& loop = *static_cast<WebLoop*>(arg);
  Clock::time_point frameStart = Clock::now();
  if (loop.fixedFrameTime) {
    if (loop.renderer) loop.renderer->setDrawing(false);
    for (int i = 1; i < kMaxStepsPerAnimationFrame && !loop.window->quitRequested() &&
                    std::chrono::duration<double>(Clock::now() - frameStart).count() < kUndrawnBudgetSeconds;
         ++i) {
      Clock::time_point stepStart = Clock::now();
      loop.scene->step(loop.frameTime);
      if (loop.frameDone) loop.frameDone(std::chrono::duration<double>(Clock::now() - stepStart).count());
    }
    if (loop.renderer) loop.renderer->setDrawing(true);
  }
  Clock::time_point drawnStart = Clock::now();
  float dt = loop.fixedFrameTime ? loop.frameTime : std::chrono::duration<float>(drawnStart - loop.last).count();
  loop.last = drawnStart;
  loop.scene->step(dt);
  if (++loop.count == 1) {
    // The page swaps its loading bar for the game.
    EM_ASM({
      if (Module.onFirstFrame) Module.onFirstFrame();
    });
  }
  if (loop.frameDone) loop.frameDone(std::chrono::duration<double>(Clock::now() - drawnStart).count());
  if (loop.window->quitRequested() && !loop.ended) {
    loop.ended = true;
    if (loop.finished) loop.finished();
  }
}

}  // namespace

int64_t WindowRunner::run(engine::Scene& scene, const std::function<void(double)>& frameDone,
                          const std::function<void()>& finished) {
  static WebLoop loop;
  loop.scene = &scene;
  loop.window = window_.get();
  loop.renderer = renderer_;
  loop.frameDone = frameDone;
  loop.finished = finished;
  loop.fixedFrameTime = fixedFrameTime_;
  loop.frameTime = options_.frameTime;
  loop.last = std::chrono::steady_clock::now();
  // 0 frames a second: the browser's animation frame. The last argument ends
  // this call without returning, and the stack it ran on is reused: what the
  // frames need is copied here or lives on the heap.
  emscripten_set_main_loop_arg(webFrame, &loop, 0, 1);
  return 0;
}

#else

int64_t WindowRunner::run(engine::Scene& scene, const std::function<void(double)>& frameDone,
                          const std::function<void()>& finished) {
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
  if (finished) finished();
  return count;
}

#endif

}  // namespace app
