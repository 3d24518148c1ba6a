/*
 * Drives the window's event pump from the scene's input step and ties the scene's pause to its
 * visibility.
 */
#include "engine/platform/window_system.h"

namespace engine {

void WindowSystem::pollInput(Scene& scene) {
  for (const WindowEvent& e : window_.pollEvents()) {
    // Polling happens even with pausing off, so events() stays current.
    if (!pauseWhenHidden_) continue;
    if (e.type == WindowEvent::Type::Hidden) scene.setPaused(true);
    if (e.type == WindowEvent::Type::Shown) scene.setPaused(false);
  }
}

}  // namespace engine
