// A choice among text options. Clicking it opens a list under it (above it
// when there is no room below, keepClearBelow left out of that room) on top
// of its canvas, with a transparent cover
// over the rest of the screen that blocks what lies beneath and closes the list
// when tapped. Choosing an option sets the value, updates the caption and runs
// onValueChanged when the value changed.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_callbacks.h"

namespace engine {

class Dropdown : public Selectable {
 public:
  std::vector<std::string> options;
  Handle<Text> captionText;  // shows the chosen option
  // The look of the opened list, in canvas units.
  float itemHeight = 90;
  float itemFontSize = 40;
  Rgba listColor{0.12f, 0.12f, 0.14f, 0.96f};
  Rgba itemColor{0.22f, 0.22f, 0.26f, 1};
  Rgba selectedItemColor{0.35f, 0.55f, 0.95f, 1};
  Rgba itemTextColor = Rgba::white();
  // Canvas units along the canvas's bottom edge that the list never hangs
  // into: something drawn over the canvas there (a banner advert) would hide
  // its last items and take their taps.
  float keepClearBelow = 0;
  UiCallbacks<int> onValueChanged;

  int value() const { return value_; }
  void setValue(int value);
  void setValueWithoutNotify(int value);
  void refreshShownValue();

  void show();
  void hide();
  bool isExpanded() const { return static_cast<bool>(list_); }
  // The opened list's node (its children are the items, in option order), or nullptr.
  Node* listNode() const { return list_.get(); }

  uint32_t uiEventMask() const override { return Selectable::uiEventMask() | ui_event::kClick; }
  void onPointerClick(const UiPointerEvent&) override;

  template <class Table>
  static void describeFields(Table& t) {
    Selectable::describeFields(t);
    t.field("options", &Dropdown::options);
    t.field("captionText", &Dropdown::captionText);
    t.field("itemHeight", &Dropdown::itemHeight);
    t.field("itemFontSize", &Dropdown::itemFontSize);
    t.field("listColor", &Dropdown::listColor);
    t.field("itemColor", &Dropdown::itemColor);
    t.field("selectedItemColor", &Dropdown::selectedItemColor);
    t.field("itemTextColor", &Dropdown::itemTextColor);
    t.field("keepClearBelow", &Dropdown::keepClearBelow);
    t.field("value", &Dropdown::value_);
  }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  void set(int value, bool notify);
  void choose(int index);

  int value_ = 0;
  Handle<Node> list_;
  Handle<Node> blocker_;
};

}  // namespace engine
