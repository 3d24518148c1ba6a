// Per-child settings for layout groups and size fitters: a preferred size that
// overrides the child's own, and a flag to leave the child out of the layout.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float preferredWidth = -1;  // negative: no preference
  float preferredHeight = -1;

  template <class Table>
  static void describeFields(Table& t) {
    t.field("ignoreLayout", &LayoutElement::ignoreLayout);
    t.field("preferredWidth", &LayoutElement::preferredWidth);
    t.field("preferredHeight", &LayoutElement::preferredHeight);
  }
};

}  // namespace engine
