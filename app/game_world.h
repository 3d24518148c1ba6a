// What a run of the game sets up around its scene: every component kind
// registered for templates, the scene systems in the order of the frame, the
// devices, and the game scene itself (the "Scenes/Game" template).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"

namespace engine {
class DeviceServices;
class SettingsStore;
class Window;
}  // namespace engine

namespace app {

// Every component kind of the engine and the game; safe to call again.
void registerAllComponents();

// What the systems need from the run: where the player's files are, and
// whether a person is there to close an advert.
struct WorldServices {
  engine::SettingsStore* store = nullptr;  // keeps the advertising id
  std::string dataFolder;                  // analytics log and the ads SDK's settings; empty: in memory
  bool unattended = false;                 // adverts close themselves when their countdown ends
  std::vector<std::string> adsOverrides;   // "key=value" settings of the simulated ads SDK, applied last
};

// Adds the systems in frame order: window events (when there is a window),
// pointer input, physics, HTTP and the ads SDK (events at a fixed point),
// analytics, tweens, animation, UI, then the renderer (when there is a window).
void installSystems(engine::Scene& scene, engine::Window* window, const WorldServices& services = {});

// Loads and instantiates the game scene; nullptr (and `error` says why) when
// the template is broken or the content does not boot.
engine::Node* loadGameScene(engine::Scene& scene, std::string* error);

}  // namespace app
