// The scene system that runs the UI. In the UI-events step it reads this
// frame's pointer, lays the canvases out, hit-tests in reverse draw order and
// sends press, click and drag events; in the render step (before the renderer
// draws) it lays out again and fills the UI draw list. Raw pointer state is
// never filtered: UI blocking only decides which widget gets the events.
//
// Set-up: scene.addSystem<UiSystem>() after the InputSystem and before the
// Renderer (its render hook fills the renderer's UI list, which the renderer
// then draws); call registerUiComponents() once for templates.
//
// Draw order: world-space canvases first, then screen-space canvases by sort
// order (ties in the order they were enabled); inside a canvas, depth first in
// sibling order, so later siblings draw on top and are hit first.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Canvas;
class Camera;

// This frame's pointer (a touch is the first button).
struct UiPointer {
  Vec2 position;          // window pixels, origin bottom-left
  bool pressed = false;   // went down this frame
  bool held = false;      // is down
  bool released = false;  // went up this frame
};

class UiSystem : public SceneSystem {
 public:
  UiSystem();

  // The window's size in pixels. With a WindowSystem in the scene it follows the
  // window's drawable size by itself; set it by hand for headless runs and tests.
  void setScreenSize(Vec2 pixels) {
    screenSize_ = pixels;
    screenSet_ = true;
  }
  Vec2 screenSize() const { return screenSize_; }
  // Where the pointer comes from; by default the scene's input pointer
  // (engine/input pointerOf). Tests may substitute their own samples.
  void setPointerSource(std::function<UiPointer()> source) { pointerSource_ = std::move(source); }
  // Pixels the pointer must travel from the press before it becomes a drag.
  float dragThreshold = 10;
  // Fill this list instead of the system's own. Unset, the scene's Renderer's
  // list is filled when there is one (add the UI system before the renderer).
  void setDrawTarget(UiDrawList* target) { target_ = target; }
  // The list filled last (the renderer empties its own once drawn).
  const UiDrawList& drawList() const { return filled_ ? *filled_ : own_; }

  // --- what the scene drives ---
  void uiEvents(Scene& scene) override;
  void render(Scene& scene) override;

  // --- on request ---
  // Lays every canvas out and rebuilds the hit list (no geometry).
  void layout(Scene& scene);
  // Lays out and fills the draw list.
  void buildDrawList(Scene& scene);
  // Runs one pointer sample through the event logic (the source's samples go here).
  void handlePointer(const UiPointer& pointer);
  // The topmost raycast target under a window pixel after the last layout, or nullptr.
  Node* hitTest(Vec2 pixel) const;
  // A press is going on that began over a raycast target.
  bool pointerCapturedByUi() const { return pressing_ && pressHit_; }
  // The element's local point under a window pixel (false if the ray misses its plane).
  bool screenToLocal(const RectTransform& rt, Vec2 pixel, Vec2& local) const;

  // Canvases register themselves while enabled.
  void addCanvas(Canvas* canvas);
  void removeCanvas(Canvas* canvas);

  size_t drawnGraphicCount() const { return items_.size(); }

 private:
  struct Visual {  // p' = p * scale + offset, in window pixels
    float scale = 1;
    Vec2 offset;
    Vec2 apply(Vec2 p) const { return p * scale + offset; }
  };
  struct Item {
    Graphic* graphic;
    ObjectId id;  // the graphic's, checked before use: items outlive the frame they were made in
    UiRect rect;
    Mat4 toWorld;
    ClipRect clip;
    Visual visual;
    float alpha;
    bool hittable;
    bool world;    // projected through the camera
    Vec2 quad[4];  // window pixels: bottom-left, bottom-right, top-right, top-left
  };
  struct State {
    UiRect parentRect;
    ClipRect clip;
    Visual visual;
    float alpha = 1;
    bool blocks = true;
    bool world = false;
  };

  void collect(Scene& scene);
  void fillDrawList(Scene& scene);
  void followWindow(Scene& scene);
  void visit(Node& node, const State& state, bool isRoot);
  bool toScreen(const Mat4& m, Vec2 local, bool world, Vec2& out) const;
  void send(Node* target, uint32_t bit, UiPointerEvent& event);
  static Node* findHandler(Node* from, uint32_t bit);
  UiPointerEvent makeEvent(Vec2 position);

  Vec2 screenSize_{1080, 1920};
  bool screenSet_ = false;
  std::function<UiPointer()> pointerSource_;
  UiDrawList own_;
  UiDrawList* target_ = nullptr;
  UiDrawList* filled_ = nullptr;
  std::vector<Handle<Canvas>> canvases_;
  std::vector<Item> items_;
  UiMesh scratch_;
  std::vector<UiVertex> scratchVertices_;
  Camera* camera_ = nullptr;  // the main camera during a collect, for world canvases
  Camera::ScreenProjection projection_;  // its matrices, taken once a collect
  bool scanned_ = false;      // looked for canvases enabled before the system existed
  uint64_t collectedFrame_ = ~0ull - 1;  // the scene frame of the last collect

  // The press in progress.
  bool pressing_ = false;
  bool dragging_ = false;
  bool eligibleForClick_ = false;
  bool pressHit_ = false;
  Vec2 pressPosition_;
  Vec2 lastPosition_;
  Handle<Node> pressedNode_;
  Handle<Node> pressTarget_;
  Handle<Node> dragTarget_;
};

}  // namespace engine
