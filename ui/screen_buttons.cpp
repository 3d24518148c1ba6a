#include "ui/screen_buttons.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/ui/button.h"

namespace ScreenButtons {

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
  button->onClick.addListener(&owner, std::move(handler));
  return true;
}

}  // namespace ScreenButtons
