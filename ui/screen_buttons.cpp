/*
 * Finds the button behind a template field and registers a listener that plays the click, then
 * runs the handler; a missing object or button is logged and answered with false, so the rest of
 * the screen can still be wired.
 */
#include "ui/screen_buttons.h"

#include "data/ui_config.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/ui/button.h"

namespace ScreenButtons {

void PlayClick() {
  // On the configuration's node: it outlives the screen that a click may close.
  if (UI_Config* config = UI_Config::instance) config->PlaySound(kClickSound, config->node(), 0.6f);
}

bool Bind(engine::Node* obj, const char* field, const engine::Component& owner, std::function<void()> handler) {
  if (!obj) {
    engine::log::warn("%s: %s is not set in the template; that button does nothing", owner.node().path().c_str(), field);
    return false;
  }
  auto* button = obj->getComponent<engine::Button>();
  if (!button) {
    engine::log::warn("%s: %s (%s) carries no Button; it does nothing", owner.node().path().c_str(), field,
                      obj->path().c_str());
    return false;
  }
  // The handler must not be empty: calling an empty std::function throws, and that would show only
  // at the first click.
  button->onClick.addListener(&owner, [handler = std::move(handler)] {
    PlayClick();
    handler();
  });
  return true;
}

}  // namespace ScreenButtons
