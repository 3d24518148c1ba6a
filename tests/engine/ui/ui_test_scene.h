// A scene with a UI system and one screen canvas, and helpers to build
// elements and to drive the pointer by hand, for the ui tests.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"

namespace engine::uitest {

struct UiScene {
  Scene scene;
  UiSystem* ui = nullptr;
  Node* canvasNode = nullptr;
  Canvas* canvas = nullptr;
  UiPointer pointer;  // what the UI system reads this frame

  explicit UiScene(Vec2 screen = {1080, 1920}) {
    ui = scene.addSystem<UiSystem>();
    ui->setScreenSize(screen);
    ui->setPointerSource([this] { return pointer; });
    canvasNode = scene.createNode("Canvas");
    canvas = canvasNode->addComponent<Canvas>();
  }

  // An element under `parent` (the canvas by default) with an anchored rectangle.
  RectTransform* element(const char* name, Vec2 anchoredPosition, Vec2 size, Node* parent = nullptr,
                         Vec2 anchor = {0.5f, 0.5f}, Vec2 pivot = {0.5f, 0.5f}) {
    Node* n = scene.createNode(name, parent ? parent : canvasNode);
    auto* rt = n->addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = pivot;
    rt->sizeDelta = size;
    rt->setAnchoredPosition(anchoredPosition);
    return rt;
  }
  UiImage* image(const char* name, Vec2 anchoredPosition, Vec2 size, Node* parent = nullptr) {
    return element(name, anchoredPosition, size, parent)->node().addComponent<UiImage>();
  }
  Button* button(const char* name, Vec2 anchoredPosition, Vec2 size, Node* parent = nullptr) {
    UiImage* img = image(name, anchoredPosition, size, parent);
    return img->node().addComponent<Button>();
  }

  // One frame with the pointer as given.
  void frame(UiPointer p) {
    pointer = p;
    scene.step(1.0f / 60);
  }
  void idle(int frames = 1) {
    for (int i = 0; i < frames; ++i) frame({pointer.position, false, false, false});
  }
  void press(Vec2 at) { frame({at, true, true, false}); }
  void moveTo(Vec2 at) { frame({at, false, true, false}); }
  void release(Vec2 at) { frame({at, false, false, true}); }
  void tap(Vec2 at) { frame({at, true, true, true}); }
  // Press, move in `steps` frames, release.
  void drag(Vec2 from, Vec2 to, int steps = 10) {
    press(from);
    for (int i = 1; i <= steps; ++i) moveTo(from + (to - from) * (static_cast<float>(i) / steps));
    release(to);
  }
};

// A window pixel of an element's local point, after layout.
inline Vec2 pixelOf(const RectTransform& rt, Vec2 local = {0, 0}) {
  Vec3 p = rt.node().transformPoint({local.x, local.y, 0});
  return {p.x, p.y};
}

}  // namespace engine::uitest
