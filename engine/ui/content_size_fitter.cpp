/*
 * Converts a preferred size into a size delta, because a rectangle's size is its anchors' share of
 * the parent plus that delta.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/ui/layout_group.h"

namespace engine {

void ContentSizeFitter::fit(RectTransform& rt, const UiRect& parentRect) const {
  if (horizontalFit == Fit::Unconstrained && verticalFit == Fit::Unconstrained) return;
  Vec2 preferred = LayoutGroup::preferredSizeOf(rt);
  // Full-width anchors in a 500-unit parent with 300 preferred give -200.
  if (horizontalFit == Fit::PreferredSize)
    rt.sizeDelta.x = preferred.x - parentRect.width * (rt.anchorMax.x - rt.anchorMin.x);
  if (verticalFit == Fit::PreferredSize)
    rt.sizeDelta.y = preferred.y - parentRect.height * (rt.anchorMax.y - rt.anchorMin.y);
}

}  // namespace engine
