// Base of the widgets a press acts on (Button, Slider, Scrollbar, Dropdown):
// the interactable flag (also switched off by a CanvasGroup above) and the
// pressed look, a colour tint of the target graphic or a scale of the widget.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Selectable : public Component, public UiEventHandler {
 public:
  enum class Transition { None = 0, ColorTint = 1, Scale = 2 };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  Handle<Graphic> targetGraphic;  // defaults to the graphic on the same node
  Rgba normalColor = Rgba::white();
  Rgba pressedColor{0.78f, 0.78f, 0.78f, 1};
  Rgba disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float pressedScale = 0.9f;

  // Interactable, and no CanvasGroup above says otherwise.
  bool isInteractable() const;
  bool isPressed() const { return pressed_; }
  // The visual scale the UI system applies to this widget's subtree about its pivot.
  float visualScale() const;

  uint32_t uiEventMask() const override { return ui_event::kPointerDown | ui_event::kPointerUp; }
  void onPointerDown(const UiPointerEvent&) override;
  void onPointerUp(const UiPointerEvent&) override;

  // Brings the tint in line with the state; the UI system calls it before drawing.
  void updateLook();

  template <class Table>
  static void describeFields(Table& t) {
    t.field("interactable", &Selectable::interactable);
    t.field("transition", &Selectable::transition);
    t.field("targetGraphic", &Selectable::targetGraphic);
    t.field("normalColor", &Selectable::normalColor);
    t.field("pressedColor", &Selectable::pressedColor);
    t.field("disabledColor", &Selectable::disabledColor);
    t.field("pressedScale", &Selectable::pressedScale);
  }

 protected:
  void onCreate() override;
  void onDisable() override;

 private:
  bool pressed_ = false;
};

}  // namespace engine
