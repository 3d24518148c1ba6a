/*
 * Maps a component's runtime class to a mask of UI role bits. The first component of a class runs
 * through the dynamic_casts and its mask is stored under its type_info; later ones of that class
 * return from the list search.
 */
#include "engine/ui/ui_kinds.h"

#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine::uikind {

uint32_t of(const Component& c) {
  // Few component classes exist: a short list searched by type identity is faster than a hash.
  static std::vector<std::pair<const std::type_info*, uint32_t>> cache;
  const std::type_info* type = &typeid(c);
  for (const auto& [t, kinds] : cache)
    if (t == type) return kinds;
  uint32_t kinds = 0;
  // The tests are independent, so a class deriving from several of these bases gets several bits.
  // A class with no role gets 0, and that is cached too.
  if (dynamic_cast<const RectTransform*>(&c)) kinds |= kRect;
  if (dynamic_cast<const Graphic*>(&c)) kinds |= kGraphic;
  if (dynamic_cast<const CanvasGroup*>(&c)) kinds |= kCanvasGroup;
  if (dynamic_cast<const Selectable*>(&c)) kinds |= kSelectable;
  if (dynamic_cast<const LayoutGroup*>(&c)) kinds |= kLayoutGroup;
  if (dynamic_cast<const ContentSizeFitter*>(&c)) kinds |= kFitter;
  if (dynamic_cast<const RectMask*>(&c)) kinds |= kMask;
  if (dynamic_cast<const LayoutElement*>(&c)) kinds |= kLayoutElement;
  cache.emplace_back(type, kinds);
  return kinds;
}

}  // namespace engine::uikind
