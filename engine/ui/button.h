// A clickable widget: a press and release over it (without the press turning
// into a drag) runs the click listeners, if it is interactable.
#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_callbacks.h"

namespace engine {

class Button : public Selectable {
 public:
  UiCallbacks<> onClick;

  uint32_t uiEventMask() const override { return Selectable::uiEventMask() | ui_event::kClick; }
  void onPointerClick(const UiPointerEvent&) override;
  // What a click does, for code that presses the button itself.
  void click();

  template <class Table>
  static void describeFields(Table& t) {
    Selectable::describeFields(t);
  }
};

}  // namespace engine
