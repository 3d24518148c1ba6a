// Small helpers for the SDK's overlays, built in code from UI widgets.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace engine {

class Node;
class Scene;
class Text;
class UiImage;

namespace ads_ui {

// A node with a rectangle under `parent`: anchors, pivot, position and size
// in canvas units.
Node* element(Scene& scene, Node* parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
              Vec2 position, Vec2 size);
// The same, stretched over the whole parent.
Node* fill(Scene& scene, Node* parent, const char* name);
UiImage* image(Node* node, Rgba color);
Text* text(Node* node, std::string value, float fontSize, Rgba color);

}  // namespace ads_ui
}  // namespace engine
