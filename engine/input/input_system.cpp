// The pointer's scene system: window events and scripts in, one state per frame out.
#include "engine/input/input_system.h"

#include "engine/platform/window_system.h"

namespace engine {

ScriptedPointer& InputSystem::addScript(ScriptedPointer script) {
  // Each script has its own heap allocation, so the returned reference survives growth of the
  // vector.
  scripts_.push_back(std::make_unique<ScriptedPointer>(std::move(script)));
  return *scripts_.back();
}

// Also true with no scripts at all, which is the usual state after pollInput() has dropped the
// finished ones.
bool InputSystem::scriptsFinished() const {
  for (const auto& s : scripts_)
    if (!s->finished()) return false;
  return true;
}

// Window events are queued before scripted ones, and beginFrame() comes last because it applies
// the queue; anything queued after it waits for the next frame.
void InputSystem::pollInput(Scene& scene) {
  if (auto* windows = scene.system<WindowSystem>())
    for (const WindowEvent& e : windows->window().events()) feed(e);
  const Time& t = scene.time();
  for (auto& s : scripts_) s->pump(pointer_, t.realTime, t.frame);
  // Runs right after pumping, so a script is destroyed in the frame that plays its last step, and
  // references from addScript() end there.
  std::erase_if(scripts_, [](const auto& s) { return s->finished(); });
  pointer_.beginFrame();
}

bool InputSystem::feed(const WindowEvent& event) {
  switch (event.type) {
    case WindowEvent::Type::PointerDown:
      if (event.button != 0) return false;
      pointer_.queue({PointerEvent::Kind::Press, event.position});
      return true;
    case WindowEvent::Type::PointerUp:
      if (event.button != 0) return false;
      pointer_.queue({PointerEvent::Kind::Release, event.position});
      return true;
    case WindowEvent::Type::PointerMove:
      pointer_.queue({PointerEvent::Kind::Move, event.position});
      return true;
    case WindowEvent::Type::Hidden:
      // No release will come while hidden: end the drag rather than leave it held.
      pointer_.cancel();
      return true;
    default:
      return false;
  }
}

namespace {
const Pointer& idlePointer() {
  // One shared instance for all scenes without an InputSystem; being const, it cannot be fed.
  static const Pointer idle;
  return idle;
}
}  // namespace

const Pointer& pointerOf(const Scene& scene) {
  if (auto* input = scene.system<InputSystem>()) return input->pointer();
  return idlePointer();
}

}  // namespace engine
