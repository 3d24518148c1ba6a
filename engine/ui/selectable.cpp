/*
 * Decides whether a widget accepts a press and shows its state as a tint or a scale. Pointer
 * events change the pressed flag and then call updateLook, which derives the tint from the current
 * state.
 */
#include "engine/ui/selectable.h"

#include "engine/core/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_kinds.h"

namespace engine {

bool Selectable::isInteractable() const {
  if (!interactable) return false;
  // The walk starts at the widget's own node; a disabled CanvasGroup blocks nothing.
  for (const Node* n = &node(); n; n = n->parent())
    if (const auto* g = uikind::find<CanvasGroup>(*n, uikind::kCanvasGroup);
        g && g->isActiveAndEnabled() && !g->interactable)
      return false;
  return true;
}

float Selectable::visualScale() const {
  return transition == Transition::Scale && pressed_ && isInteractable() ? pressedScale : 1.0f;  // cheap tests first
}

void Selectable::onPointerDown(const UiPointerEvent&) {
  if (isInteractable()) pressed_ = true;
  updateLook();
}

void Selectable::onPointerUp(const UiPointerEvent&) {
  // Cleared even when not interactable, so a widget switched off mid-press does not stay pressed.
  pressed_ = false;
  updateLook();
}

void Selectable::updateLook() {
  if (transition != Transition::ColorTint) return;
  Graphic* g = targetGraphic.get();
  if (!g) return;
  g->tint = !isInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
}

void Selectable::onCreate() {
  if (!node().getComponent<RectTransform>()) node().addComponent<RectTransform>();
  if (!targetGraphic) targetGraphic = node().getComponent<Graphic>();
}

void Selectable::onDisable() {
  // A disabled component receives no pointer-up, so the press ends here.
  pressed_ = false;
  updateLook();
}

}  // namespace engine
