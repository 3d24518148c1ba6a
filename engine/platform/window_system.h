// Step 1 of the frame: pumps the window's events. Hiding the window pauses the
// scene (onPause) and showing it again resumes it, as a phone app going to the
// background and back.
#pragma once

#include "engine/core/scene.h"
#include "engine/platform/window.h"

namespace engine {

class WindowSystem : public SceneSystem {
 public:
  explicit WindowSystem(Window& window, bool pauseWhenHidden = true)
      : window_(window), pauseWhenHidden_(pauseWhenHidden) {}
  void pollInput(Scene& scene) override;
  Window& window() const { return window_; }

 private:
  Window& window_;
  bool pauseWhenHidden_;
};

}  // namespace engine
