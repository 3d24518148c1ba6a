/*
 * Disables buttons during a wait and afterwards gives each its earlier interactable state.
 */
#include "ui/reward_wait.h"

#include "engine/core/node.h"

void RewardWait::Begin(std::initializer_list<engine::Node*> buttons) {
  // Restoring first keeps a repeated Begin from recording greyed buttons as their original state.
  End();
  waiting = true;
  for (engine::Node* obj : buttons) {
    auto* button = obj ? obj->getComponent<engine::Selectable>() : nullptr;
    if (!button) continue;
    greyed.emplace_back(engine::Handle<engine::Selectable>(button), button->interactable);
    button->interactable = false;
  }
}

void RewardWait::End() {
  for (auto& [button, before] : greyed)
    if (engine::Selectable* b = button.get()) b->interactable = before;
  greyed.clear();
  waiting = false;
}
