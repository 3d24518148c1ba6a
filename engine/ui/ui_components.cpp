/*
 * Gives the UI component types their template names in the global ComponentRegistry. The name is
 * the string passed here, not the class name, so templates that use it depend on its exact
 * spelling.
 */
#include "engine/ui/ui_components.h"

#include "engine/assets/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace engine {

void registerUiComponents() {
  // The initialiser of a function-local static runs once, even with several threads calling, so
  // later calls add nothing.
  static const bool done = [] {
    auto& r = ComponentRegistry::global();
    r.add<RectTransform>("RectTransform");
    r.add<Canvas>("Canvas");
    r.add<CanvasGroup>("CanvasGroup");
    r.add<RectMask>("RectMask");
    r.add<UiImage>("Image");
    r.add<Text>("Text");
    r.add<Button>("Button");
    r.add<Slider>("Slider");
    r.add<Scrollbar>("Scrollbar");
    r.add<ScrollView>("ScrollView");
    r.add<Dropdown>("Dropdown");
    r.add<EventTrigger>("EventTrigger");
    r.add<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    r.add<VerticalLayoutGroup>("VerticalLayoutGroup");
    r.add<GridLayoutGroup>("GridLayoutGroup");
    r.add<LayoutElement>("LayoutElement");
    r.add<ContentSizeFitter>("ContentSizeFitter");
    // The value itself carries no meaning; it only gives the static something to hold.
    return true;
  }();
  (void)done;
}

}  // namespace engine
