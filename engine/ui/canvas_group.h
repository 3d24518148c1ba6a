// Fades and gates a whole subtree: its alpha multiplies the alpha of every
// graphic below, blocksRaycasts false lets the pointer through it, and
// interactable false makes every widget below ignore presses. Nested groups
// multiply their alphas and combine their flags.
#pragma once

#include "engine/core/component.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  template <class Table>
  static void describeFields(Table& t) {
    t.field("alpha", &CanvasGroup::alpha);
    t.field("interactable", &CanvasGroup::interactable);
    t.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  }
};

}  // namespace engine
