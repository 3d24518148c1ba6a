// Overlay building helpers.
#include "engine/ads/ui_build.h"

#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace engine::ads_ui {

// Builds overlay widgets by adding one component to a node and setting its fields. element()
// creates the node with its rectangle, fill() calls it with stretching anchors, and image() and
// text() add the visible part to a node made that way.
Node* element(Scene& scene, Node* parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
              Vec2 position, Vec2 size) {
  Node* node = scene.createNode(name, parent);
  auto* rt = node->addComponent<RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->pivot = pivot;
  rt->sizeDelta = size;
  rt->setAnchoredPosition(position);
  return node;
}

Node* fill(Scene& scene, Node* parent, const char* name) {
  // Anchors on opposite corners with a zero size difference give exactly the parent's rectangle.
  return element(scene, parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

UiImage* image(Node* node, Rgba color) {
  auto* img = node->addComponent<UiImage>();
  img->color = color;
  return img;
}

Text* text(Node* node, std::string value, float fontSize, Rgba color) {
  auto* t = node->addComponent<Text>();
  t->text = std::move(value);
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = TextAnchor::MiddleCenter;
  // Keeps the label from taking pointer hits meant for a widget behind it.
  t->raycastTarget = false;
  return t;
}

}  // namespace engine::ads_ui
