// Sizes its element to what its content prefers (the layout group on the same
// node, or its graphic): a scroll view's content that grows with its list.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class ContentSizeFitter : public Component {
 public:
  enum class Fit { Unconstrained = 0, PreferredSize = 1 };
  Fit horizontalFit = Fit::Unconstrained;
  Fit verticalFit = Fit::Unconstrained;

  // Adjusts the size delta for the given parent rectangle; layout calls it.
  void fit(RectTransform& rt, const UiRect& parentRect) const;

  template <class Table>
  static void describeFields(Table& t) {
    t.field("horizontalFit", &ContentSizeFitter::horizontalFit);
    t.field("verticalFit", &ContentSizeFitter::verticalFit);
  }
};

}  // namespace engine
