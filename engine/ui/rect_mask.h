// Clips the element's descendants to its rectangle (its window-aligned bounds):
// what falls outside is neither drawn nor hit. A scroll view's viewport carries one.
#pragma once

#include "engine/core/component.h"

namespace engine {

class RectMask : public Component {
 public:
  template <class Table>
  static void describeFields(Table&) {}
};

}  // namespace engine
