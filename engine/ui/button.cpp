/*
 * A pointer click and a direct click() pass the same enabled-and-interactable check.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::onPointerClick(const UiPointerEvent&) { click(); }

void Button::click() {
  if (!isActiveAndEnabled() || !isInteractable()) return;
  onClick.invoke();
}

}  // namespace engine
