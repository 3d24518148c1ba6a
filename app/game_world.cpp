/*
 * Prepares a scene for a run in three stages: component kinds go into the global registry, systems
 * are added to the scene, and the game template is loaded and instantiated. Registration has to
 * come before loading, because a template's components are created from the registered kinds. A
 * missing window or an empty data folder is a valid setup, not an error.
 */
#include "app/game_world.h"

#include "app/play_flow.h"
#include "ads/ads_components.h"
#include "data/data_components.h"
#include "data/ui_config.h"
#include "match/match_components.h"
#include "modes/duel/duel_components.h"
#include "modes/runner/runner_components.h"
#include "ui/ui_components_game.h"
#include "ui/ui_match_hooks.h"
#include "engine/ads/ads_system.h"
#include "engine/analytics/analytics_system.h"
#include "engine/anim/anim_registry.h"
#include "engine/anim/animator_system.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/audio/audio_source.h"
#include "engine/http/http_system.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/window_system.h"
#include "engine/pool/pool_group.h"
#include "engine/render/render_components.h"
#include "engine/render/renderer.h"
#include "engine/text/text_components.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"

namespace app {

void registerAllComponents() {
  engine::registerRenderComponents();
  engine::registerPhysicsComponents();
  engine::registerTextComponents();
  engine::registerUiComponents();
  engine::registerAudioComponents();
  engine::registerAnimModule();
  engine::PoolGroup::registerType();
  RegisterDataComponents();
  RegisterUiComponents_Game();
  RegisterMatchComponents();
  RegisterAdsComponents();
  RegisterDuelComponents();
  RegisterRunnerComponents();
  engine::ComponentRegistry::global().add<PlayFlow>("PlayFlow");
}

// The order of the addSystem calls is the order of the frame, so moving a line changes what each
// system sees of the others' work. Without a window, the first and last systems are left out and
// the rest run the same.
void installSystems(engine::Scene& scene, engine::Window* window, const WorldServices& services) {
  if (window) scene.addSystem<engine::WindowSystem>(*window);
  scene.addSystem<engine::InputSystem>();
  engine::PhysicsWorld::install(scene);
  scene.addSystem<engine::HttpSystem>();
  std::filesystem::path folder = services.dataFolder;
  // An empty folder gives default settings and no file is looked for.
  engine::AdsSettings ads = folder.empty() ? engine::AdsSettings{}
                                           : engine::AdsSettings::load(engine::AdsSettings::defaultFile(folder));
  // Later steps win: an override replaces what the file set, and unattended then turns autoClose
  // on even if an override had turned it off.
  for (const std::string& o : services.adsOverrides) ads.applyOverride(o, "run");
  if (services.unattended) ads.autoClose = true;
  scene.addSystem<engine::AdsSystem>(std::move(ads));
  scene.addSystem<engine::AnalyticsSystem>(engine::AnalyticsSystem::Options{folder, {}, services.store});
  scene.addSystem<engine::TweenSystem>();
  scene.addSystem<engine::AnimatorSystem>();
  scene.addSystem<engine::UiSystem>();  // before the renderer: it fills the list the renderer draws
  if (window) scene.addSystem<engine::Renderer>(window);
}

engine::Node* loadGameScene(engine::Scene& scene, std::string* error) {
  auto tpl = engine::loadTemplate("Scenes/Game", engine::Resources::shared());
  if (!tpl) {
    if (error) *error = "the game scene (assets/Scenes/Game.json) could not be loaded; the log above says why";
    return nullptr;
  }
  // Connected before instantiation because PlayFlow::onStart may save the current showWin and
  // showFail and put its own in their place; its handlers call the saved ones to open the end
  // screens.
  ConnectAdsMatchHooks();  // level start and fail reach analytics, level ends the interstitial rule
  ConnectUiMatchHooks();   // level ends open the end screens
  engine::Node* root = engine::instantiate(scene, tpl.get());
  // Checked straight after instantiate, so the configuration has to finish loading during that
  // call, not in a later frame.
  if (!UI_Config::instance || !UI_Config::instance->IsLoadedDone()) {
    if (error) {
      *error = UI_Config::BootError().empty() ? "the game scene has no configuration service (UI_Config)"
                                              : "the content could not be read: " + UI_Config::BootError();
    }
    return nullptr;
  }
  return root;
}

}  // namespace app
