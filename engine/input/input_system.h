// The scene system that owns the pointer. In the pollInput hook (first thing
// in a frame) it pumps the scripted sources into the pointer's queue and
// applies the queue, so the whole frame sees one pointer state.
//
// Game code reads it with pointerOf(scene), which gives an idle pointer when
// the scene has no InputSystem (headless runs without a bot).
//
// The window's pointer events come in by themselves: when the scene has a
// WindowSystem, this system reads the events its window pumped (already in
// drawable pixels, bottom-left origin, a touch as button 0). Add the
// WindowSystem first so that a frame's events are applied in that frame; in
// the other order they land one frame later, never twice and never lost.
// Other feeders use feed() or the Pointer's own press/move/release.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/scene.h"
#include "engine/input/pointer.h"
#include "engine/input/scripted_pointer.h"
#include "engine/platform/window.h"

namespace engine {

class InputSystem : public SceneSystem {
 public:
  Pointer& pointer() { return pointer_; }
  const Pointer& pointer() const { return pointer_; }

  // Adds a scripted source; its clock starts at the next frame. A finished
  // script is dropped, so a bot may add one per gesture; the reference stays
  // valid until the script has played its last step.
  ScriptedPointer& addScript(ScriptedPointer script);
  void clearScripts() { scripts_.clear(); }
  // True when every script added has played all its steps.
  bool scriptsFinished() const;

  // Queues what a window event says about the pointer: button 0 presses and
  // releases, all motion; the window being hidden ends a drag. Returns true
  // when the event concerned the pointer.
  bool feed(const WindowEvent& event);

  void pollInput(Scene& scene) override;

 private:
  Pointer pointer_;
  std::vector<std::unique_ptr<ScriptedPointer>> scripts_;
};

// The pointer of a scene: its InputSystem's, or a pointer that never presses.
const Pointer& pointerOf(const Scene& scene);

}  // namespace engine
