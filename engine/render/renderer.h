// Step 10 of the frame: draws the scene from Camera::main, then the UI draw
// list, then presents. Per frame it gathers every active MeshRenderer (with
// the mesh of its MeshFilter) and SpriteRenderer, culls them against the view,
// draws the shadow map of the DirectionalLight, the opaque objects grouped by
// mesh and texture (one instanced draw per group), then the transparent ones
// back to front, then the UI in window pixels. A UI layer that hides the whole
// frame under opaque colour spares the scene and the UI under it. Meshes and
// textures go to the GPU on first use and again when their version changes;
// pictures that can be decoded again then drop their CPU copy. A picture
// still in its file is decoded off the frame thread (PictureDecoder) and drawn
// from the frame after it is in: no frame waits on a decode. The scene's
// shaders and shadow map are made on first need, or one a frame after the
// first frames, which often show the UI alone. At most `framesInFlight`
// frames are queued for the GPU at a time.
//
// Without a window (headless) the renderer draws nothing and only empties the
// UI draw list each frame, so the same scene set-up runs in both modes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/render/image.h"
#include "engine/render/ui_draw_list.h"

namespace engine {

class Window;
class Camera;
class Texture;
struct Mesh;
struct Material;

struct RenderSettings {
  int shadowMapSize = 2048;
  bool shadows = true;
  // One draw per group of objects sharing a mesh and a texture; off draws each on its own.
  bool batching = true;
  // Swap buffers at the end of render(); tests that read pixels afterwards turn it off.
  bool present = true;
  // Frames queued for the GPU before render() waits for the oldest to be drawn.
  int framesInFlight = 2;
  // Waits for the GPU after each pass to time it (RenderStats::passSeconds):
  // for finding where a frame's fill goes, never for play, as it stalls.
  bool timePasses = false;
  // Off: a picture still in its file is decoded on the frame that first draws
  // it, as tests that read back one frame need.
  bool decodePicturesOffFrame = true;
};

enum class RenderPass { Shadow, Opaque, Transparent, Ui, Count };

struct RenderStats {
  int drawCalls = 0;  // every glDraw* of the frame: shadow, scene and UI
  int shadowDrawCalls = 0;
  int sceneDrawCalls = 0;
  int uiDrawCalls = 0;
  int objects = 0;  // drawn after culling
  int culled = 0;
  int triangles = 0;
  // An opaque UI layer hid the whole frame: the scene's passes were skipped.
  bool sceneHidden = false;
  // Pictures drawn as their stand-in: still decoding, or going to the GPU a slice a frame.
  int pictureStandIns = 0;
  // Wall-clock seconds of the last frame's parts: gathering and batching on
  // the CPU, issuing the GL calls, and presenting (where a driver waits for
  // the GPU, or a software rasteriser does its work).
  double prepareSeconds = 0;
  double submitSeconds = 0;
  double presentSeconds = 0;
  // With RenderSettings::timePasses: each pass's wall time, GPU work included.
  double passSeconds[static_cast<int>(RenderPass::Count)] = {};
};

class Renderer : public SceneSystem {
 public:
  // Draws into `window`'s context (made current here); nullptr: headless.
  // The window must outlive the renderer (and so the scene that owns it).
  explicit Renderer(Window* window);
  ~Renderer() override;

  void render(Scene& scene) override;

  // Fill it each frame before the render step (UI systems added before the
  // renderer fill it from their own render hook); it is drawn and emptied here.
  UiDrawList& uiDrawList() { return uiList_; }
  RenderSettings& settings() { return settings_; }
  const RenderStats& stats() const { return stats_; }
  bool hasContext() const { return window_ != nullptr && ready_; }
  // Pictures being decoded off the frame thread, or decoded and not yet
  // handed over (stats().pictureStandIns counts those not yet on screen).
  size_t picturesDecoding() const;
  // Pixels the frame is drawn into: the window's drawable size, or without a
  // window the size set here (default 540 x 960), so the UI lays out the same.
  Vec2i viewportSize() const;
  void setHeadlessViewport(Vec2i size) { headlessViewport_ = size; }

  // Off: frames are stepped without being drawn, as while hidden (a bot in
  // the browser steps several game frames per animation frame, showing the last).
  void setDrawing(bool on) { drawing_ = on; }

  // Saves the next drawn frame as a PNG, read before presenting.
  void requestScreenshot(std::string path) { screenshotPath_ = std::move(path); }
  // The frame drawn last, rows top first (with present off, or before swap).
  Image readPixels() const;

  // The two halves of render(), apart for benchmarks: prepare gathers, culls,
  // sorts and batches on the CPU (filling stats() except the draw counts);
  // submit uploads what changed and issues the GL calls.
  void prepare(Scene& scene, Vec2i viewport);
  void submit();

 private:
  struct Gpu;  // GL objects and per-frame buffers

  Window* window_;
  bool ready_ = false;
  std::unique_ptr<Gpu> gpu_;
  UiDrawList uiList_;
  RenderSettings settings_;
  RenderStats stats_;
  std::string screenshotPath_;
  bool warnedNoCamera_ = false;
  bool drawing_ = true;
  Vec2i headlessViewport_{540, 960};
};

}  // namespace engine
