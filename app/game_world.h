// What a run of the game sets up around its scene: every component kind
// registered for templates, the scene systems in the order of the frame, the
// devices, and the game scene itself (the "Scenes/Game" template).
#pragma once
#include <memory>
#include <string>

#include "engine/core/scene.h"

namespace engine {
class DeviceServices;
class SettingsStore;
class Window;
}  // namespace engine

namespace app {

// Every component kind of the engine and the game; safe to call again.
void registerAllComponents();

// Adds the systems in frame order: window events (when there is a window),
// pointer input, physics, tweens, animation, UI, then the renderer (when
// there is a window).
void installSystems(engine::Scene& scene, engine::Window* window);

// Loads and instantiates the game scene; nullptr (and `error` says why) when
// the template is broken or the content does not boot.
engine::Node* loadGameScene(engine::Scene& scene, std::string* error);

}  // namespace app
