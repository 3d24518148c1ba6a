// Registers every UI component type by name for object templates, so that
// screens can be authored as template files ("Canvas", "RectTransform",
// "Image" (UiImage), "Text", "Button", ...). Safe to call more than once.
#pragma once

namespace engine {

void registerUiComponents();

}  // namespace engine
