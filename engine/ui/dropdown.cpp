/*
 * Keeps a chosen index within the option list and builds the popup from plain nodes when opened.
 * Every change of value goes through set(), which clamps, refreshes the caption and then notifies.
 * show() hangs a cover and a list from the outermost canvas, and their buttons call back into
 * hide() and choose(). The two handles are the only record of an open popup, so hide() has to
 * clear both.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"

namespace engine {

namespace {

// Climbs to the very top and keeps the last match, so with nested canvases the outermost one wins.
Node* rootCanvasNode(Node& from) {
  Node* top = nullptr;
  for (Node* n = &from; n; n = n->parent())
    if (n->getComponent<Canvas>()) top = n;
  return top;
}

RectTransform* stretched(Node& n) {
  auto* rt = n.addComponent<RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  rt->setAnchoredPosition({0, 0});
  return rt;
}

}  // namespace

// With 3 options, 5 becomes 2 and logs a warning; with no options the value becomes 0 silently.
// The caption is refreshed even when the value stays the same, since the option texts may have
// changed.
void Dropdown::set(int value, bool notify) {
  int count = static_cast<int>(options.size());
  int v = count == 0 ? 0 : std::clamp(value, 0, count - 1);
  if (value != v && count > 0)
    log::warn("Dropdown \"%s\": option %d out of 0..%d", node().path().c_str(), value, count - 1);
  bool changed = v != value_;
  // Stored before the listeners run, so one that reads value() sees the new choice.
  value_ = v;
  refreshShownValue();
  if (changed && notify) onValueChanged.invoke(v);
}

void Dropdown::setValue(int value) { set(value, true); }
void Dropdown::setValueWithoutNotify(int value) { set(value, false); }

void Dropdown::refreshShownValue() {
  if (Text* caption = captionText.get())
    caption->text = value_ >= 0 && value_ < static_cast<int>(options.size()) ? options[value_] : std::string();
}

void Dropdown::onPointerClick(const UiPointerEvent&) {
  if (isInteractable()) show();
}

void Dropdown::choose(int index) {
  // Closing first means that listeners of the change find the dropdown already collapsed and may
  // open it again.
  hide();
  setValue(index);
}

void Dropdown::show() {
  if (isExpanded() || !isActiveAndEnabled()) return;
  Node* canvasNode = rootCanvasNode(node());
  RectTransform* own = node().getComponent<RectTransform>();
  if (!canvasNode || !own) {
    log::warn("Dropdown \"%s\" is not on a canvas; it cannot open", node().path().c_str());
    return;
  }
  Scene& s = scene();

  // The cover: a transparent full-canvas target that closes the list.
  Node* blocker = s.createNode("Dropdown Blocker", canvasNode);
  stretched(*blocker);
  blocker->addComponent<UiImage>()->color = Rgba::clear();
  auto* blockerButton = blocker->addComponent<Button>();
  blockerButton->transition = Selectable::Transition::None;
  blockerButton->onClick.addListener(this, [this] { hide(); });
  blocker_ = blocker;

  // The list, just under the dropdown (or above it), as wide as it.
  Vec3 corners[4];
  own->worldCorners(corners);
  // Opposite corners are brought into the canvas's local space, so the width and positions below
  // are in canvas units whatever the window scale.
  Vec3 bottomLeft = canvasNode->inverseTransformPoint(corners[0]);
  Vec3 topRight = canvasNode->inverseTransformPoint(corners[2]);
  RectTransform* canvasRect = canvasNode->getComponent<RectTransform>();
  UiRect canvasArea = canvasRect ? canvasRect->rect() : UiRect{};
  float width = topRight.x - bottomLeft.x;
  float height = itemHeight * static_cast<float>(options.size());
  // With the canvas bottom at -960, 100 units kept clear and 5 items of 90, a dropdown whose lower
  // edge is at -300 opens downwards, as -750 is above -860. At -500 the list would reach -950, so
  // it opens upwards, unless that would pass the canvas top: when neither side fits, below wins.
  bool below = bottomLeft.y - height >= canvasArea.y + keepClearBelow ||
               topRight.y + height > canvasArea.y + canvasArea.height;

  Node* list = s.createNode("Dropdown List", canvasNode);
  auto* listRect = list->addComponent<RectTransform>();
  // The pivot sits on the edge touching the dropdown, so the list extends away from it.
  listRect->pivot = {0, below ? 1.0f : 0.0f};
  listRect->sizeDelta = {width, height};
  listRect->setAnchoredPosition({bottomLeft.x, below ? bottomLeft.y : topRight.y});
  list->addComponent<UiImage>()->color = listColor;
  list_ = list;

  for (size_t i = 0; i < options.size(); ++i) {
    Node* item = s.createNode("Item " + std::to_string(i), list);
    auto* rt = item->addComponent<RectTransform>();
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    // Stretched anchors with -8 leave 4 units on each side. At a height of 90, item 0 spans -3 to
    // -87 and item 1 starts at -93, a gap of 6.
    rt->sizeDelta = {-8, itemHeight - 6};
    rt->setAnchoredPosition({0, -itemHeight * static_cast<float>(i) - 3});
    item->addComponent<UiImage>()->color = static_cast<int>(i) == value_ ? selectedItemColor : itemColor;
    auto* button = item->addComponent<Button>();
    int index = static_cast<int>(i);
    button->onClick.addListener(this, [this, index] { choose(index); });

    Node* label = s.createNode("Label", item);
    RectTransform* labelRect = stretched(*label);
    labelRect->sizeDelta = {-40, 0};
    auto* text = label->addComponent<Text>();
    text->text = options[i];
    text->fontSize = itemFontSize;
    text->color = itemTextColor;
    text->alignment = TextAnchor::MiddleLeft;
    // Keeps the label out of hit testing, so the item's image takes the tap.
    text->raycastTarget = false;
    if (Text* caption = captionText.get()) text->atlas = caption->atlas;
  }
}

void Dropdown::hide() {
  for (Handle<Node>* h : {&list_, &blocker_}) {
    // The scene may have removed a node already, so a dead or marked one is skipped, yet its
    // handle is still reset.
    if (Node* n = h->get(); n && !n->isMarkedForDestruction()) {
      n->setActive(false);  // gone from hit testing and drawing at once
      scene().destroy(n);
    }
    h->reset();
  }
}

// A value filled in through the field table has not passed set(), so it is clamped here and the
// caption filled without notifying.
void Dropdown::onEnable() { set(value_, false); }

void Dropdown::onDisable() {
  Selectable::onDisable();
  // The popup hangs from the canvas, not from this node, and would otherwise stay open after the
  // dropdown is disabled.
  hide();
}

}  // namespace engine
