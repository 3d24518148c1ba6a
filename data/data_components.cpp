/*
 * Adds the data layer's components to the global registry by name; the function-local static makes
 * repeated calls do nothing.
 */
#include "data/data_components.h"

#include "data/text_node.h"
#include "data/ui_config.h"
#include "engine/assets/component_registry.h"

void RegisterDataComponents() {
  static const bool registered = [] {
    auto& registry = engine::ComponentRegistry::global();
    registry.add<UI_Config>("UI_Config");
    registry.add<TextNode>("TextNode");
    registry.add<TextNode_2>("TextNode_2");
    return true;
  }();
  (void)registered;
}
