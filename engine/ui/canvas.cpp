/*
 * Fits a root canvas to the window. Enabling it computes the layout once and registers it with the
 * UI system; later updateScreen calls repeat that for the size they are given. In screen space
 * this overwrites the node's position and scale, while a world-space canvas keeps its own and
 * reports sizeDelta at factor 1.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/ui/ui_system.h"

namespace engine {

float Canvas::scaleFactorFor(Vec2 screen) const {
  if (renderMode == RenderMode::WorldSpace) return 1;
  // The logarithms below need positive ratios, and updateScreen divides by the result, so a window
  // of zero size yields 1.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  float m = clamp01(matchWidthOrHeight);
  // With a 1080x1920 reference and a 2160x1920 window the logs are 1 and 0: matching 0 gives 2, 1
  // gives 1, and 0.5 gives about 1.41.
  float logW = std::log2(screen.x / referenceResolution.x);
  float logH = std::log2(screen.y / referenceResolution.y);
  return std::exp2(logW + (logH - logW) * m);
}

RectTransform& Canvas::rectTransform() const {
  RectTransform* rt = node().getComponent<RectTransform>();
  AA_ASSERT(rt, "a Canvas needs a RectTransform on its node (onCreate adds one)");
  return *rt;
}

void Canvas::updateScreen(Vec2 screen) {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) {
    log::warn("Canvas \"%s\": reference resolution %gx%g is not positive; using 1080x1920", node().path().c_str(),
              referenceResolution.x, referenceResolution.y);
    referenceResolution = {1080, 1920};
  }
  RectTransform& rt = rectTransform();
  screenSize_ = screen;
  if (renderMode == RenderMode::WorldSpace) {
    scaleFactor_ = 1;
    canvasSize_ = rt.sizeDelta;
    rt.rootCanvas_ = nullptr;  // a world canvas is laid out by its own sizeDelta
    return;
  }
  rt.rootCanvas_ = this;
  scaleFactor_ = scaleFactorFor(screen);
  canvasSize_ = screen / scaleFactor_;
  // This is where the pivot lands, so a pivot x of 0.5 in a 720-pixel window gives 360.
  Vec3 position{screen.x * rt.pivot.x, screen.y * rt.pivot.y, 0};
  if (node().localPosition() != position) node().setLocalPosition(position);
  Vec3 scale{scaleFactor_, scaleFactor_, 1};
  if (node().localScale() != scale) node().setLocalScale(scale);
}

void Canvas::onCreate() {
  if (!node().getComponent<RectTransform>()) node().addComponent<RectTransform>();
}

bool Canvas::isRoot() const {
  Node* parent = node().parent();
  return !parent || !parent->getComponentInParent<Canvas>();
}

void Canvas::onEnable() {
  UiSystem* ui = scene().system<UiSystem>();
  if (!isRoot()) return;  // a canvas inside another is laid out as a plain element
  updateScreen(ui ? ui->screenSize() : referenceResolution);
  if (ui) ui->addCanvas(this);
}

// Also runs for a nested canvas, which onEnable did not add, so removeCanvas has to accept one it
// does not hold.
void Canvas::onDisable() {
  if (UiSystem* ui = scene().system<UiSystem>()) ui->removeCanvas(this);
}

}  // namespace engine
