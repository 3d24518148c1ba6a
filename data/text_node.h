// Labels that take their text from the language table: the key is the name
// of the object, which also carries the text widget. TextNode follows a
// language change; TextNode_2 sets its text each time its object opens.
#pragma once
#include "engine/core/component.h"

class TextNode : public engine::Component {
 public:
  // The widget's text becomes the language text of the object's name, with
  // every "-" turned into a line break.
  void UpdateText();
  template <class Table>
  static void describeFields(Table&) {}
};

class TextNode_2 : public engine::Component {
 public:
  // For a label already showing when the language changes.
  void UpdateText();
  template <class Table>
  static void describeFields(Table&) {}

 protected:
  void onEnable() override;
};
