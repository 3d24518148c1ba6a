// The root of a UI tree. A screen-space canvas covers the window: its
// rectangle is the window measured in canvas units, with a portrait reference
// resolution of 1080 x 1920 scaled to the window. By default the width is
// matched (matchWidthOrHeight 0): a 1080-unit-wide layout always spans the
// window's width, and a taller window gives the canvas more height (720 x 1600
// gives 1080 x 2400 units), which stretched anchors take up.
//
// Canvas units and world positions: the canvas node sits at the window centre
// with a uniform scale of scaleFactor(), so for every element of a screen-space
// canvas one world unit is one window pixel, origin bottom-left. Flying an icon
// from one element's world position to another's is a move between two pixel
// positions; a canvas-unit offset is scaleFactor() world units.
//
// A world-space canvas is placed in 3D by its node (a name above a character):
// its rectangle is its own sizeDelta, its node's scale turns canvas units into
// world units, and each frame its quads are projected to the window through the
// main camera: it draws over the 3D scene (no depth test: a label is never
// hidden by what stands in front of it) and under every screen-space canvas. A canvas added in
// code is enabled as a screen canvas (which places its node on the screen):
// switch it to world space first, then place it.
//
// A canvas inside another canvas is laid out as a plain element of the outer one.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpace = 0, WorldSpace = 1 };

  RenderMode renderMode = RenderMode::ScreenSpace;
  Vec2 referenceResolution{1080, 1920};
  // 0 matches the width, 1 the height; in between blends them (in log space).
  float matchWidthOrHeight = 0;
  // Screen-space canvases draw in increasing order; ties keep scene order.
  int sortOrder = 0;

  // Window pixels per canvas unit (screen space), for a window of `screen` pixels.
  float scaleFactorFor(Vec2 screen) const;
  float scaleFactor() const { return scaleFactor_; }
  // The canvas rectangle's size in canvas units.
  Vec2 canvasSize() const { return canvasSize_; }
  Vec2 screenSize() const { return screenSize_; }
  // Converts between window pixels and canvas units measured from the canvas's
  // bottom-left corner (screen space).
  Vec2 screenToCanvas(Vec2 pixel) const { return pixel / scaleFactor_; }
  Vec2 canvasToScreen(Vec2 units) const { return units * scaleFactor_; }

  // Places the canvas for a window of `screen` pixels. The UI system calls it
  // each frame; tests may call it directly.
  void updateScreen(Vec2 screen);
  RectTransform& rectTransform() const;
  // No canvas above this one: it is drawn and laid out on its own.
  bool isRoot() const;

  template <class Table>
  static void describeFields(Table& t) {
    t.field("renderMode", &Canvas::renderMode);
    t.field("referenceResolution", &Canvas::referenceResolution);
    t.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.field("sortOrder", &Canvas::sortOrder);
  }

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

 private:
  float scaleFactor_ = 1;
  Vec2 canvasSize_{1080, 1920};
  Vec2 screenSize_{1080, 1920};
};

}  // namespace engine
