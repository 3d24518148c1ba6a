// Window mode of answer-arena: opens the game window, plugs the window's
// event pump and the renderer into the scene, and runs the frame loop until
// the window is closed (or for a number of frames, then saves a screenshot if
// asked). With no display it says so and the caller runs headless; a
// screenshot run without a display draws offscreen instead.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/options.h"
#include "engine/core/scene.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"

namespace app {

class WindowRunner {
 public:
  // nullptr, after printing why, when no window can be opened: run headless.
  static std::unique_ptr<WindowRunner> open(const Options& options);
  ~WindowRunner();

  // Finds the scene's renderer (installed with the other systems, see
  // game_world.h). The runner must outlive the scene it is attached to.
  void attach(engine::Scene& scene);
  // Steps frames until the window closes or `frames` have run; `frameDone`
  // hears each frame's wall time in seconds, `finished` runs after the last.
  // Returns the frames run. In the browser the page's animation frames drive
  // the loop and this call never returns; its stack is not kept, so the two
  // callbacks are copied and must reach only what lives on the heap.
  // `finished` runs once a quit is asked for, and frames go on, since a page
  // has no exit.
  int64_t run(engine::Scene& scene, const std::function<void(double)>& frameDone,
              const std::function<void()>& finished);

  engine::Window& window() { return *window_; }
  // Pointer, resize and visibility events as each frame pumps them (the input
  // module's pointer is fed from here).
  void setEventListener(engine::Window::Listener listener) { window_->setListener(std::move(listener)); }
  engine::Renderer* renderer() const { return renderer_; }

 private:
  explicit WindowRunner(const Options& options) : options_(options) {}

  Options options_;
  std::unique_ptr<engine::Window> window_;
  engine::Renderer* renderer_ = nullptr;
  // Offscreen and screenshot runs step like headless ones, for repeatable
  // pictures; so does a bot in the browser, for the desktop's stage results.
  bool fixedFrameTime_ = false;
};

}  // namespace app
