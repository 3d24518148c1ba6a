// An offscreen window with a scene and a renderer that does not present, so
// tests can read back the frame; scene builders shared by the screenshot tests;
// and the comparison against reference pictures in tests/fixtures/render.
#pragma once

#include <memory>
#include <string>

#include "engine/core/scene.h"
#include "engine/platform/window.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

struct OffscreenView {
  std::unique_ptr<Window> window;  // declared first: it outlives the scene's renderer
  std::unique_ptr<Scene> scene;
  Renderer* renderer = nullptr;

  explicit OffscreenView(int width = 540, int height = 960);
  bool ok() const { return renderer != nullptr && renderer->hasContext(); }
  // Steps one frame and reads it back.
  Image frame();
};

struct Rgb {
  int r, g, b;
};
// The colour at (x, y), y counted from the bottom row as GL numbers them.
Rgb rgbAt(const Image& image, int x, int yFromBottom);

// A node with a MeshFilter and a MeshRenderer.
Node* addMesh(Scene& scene, const char* name, std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material,
              Vec3 position, Vec3 euler = {}, Vec3 scale = Vec3::one());
std::shared_ptr<Material> colored(Rgba color);
Node* addCamera(Scene& scene, Vec3 position, Vec3 target);
Node* addSun(Scene& scene, Vec3 euler = {50, -30, 0});
// Light and dark stripes across v, one pair per texture repeat.
std::shared_ptr<Texture> stripeTexture(Rgba light, Rgba dark);

// Primitives on a floor under the sun, casting shadows.
void buildLitPrimitives(Scene& scene);
// A striped track running away from the camera, a glass pane across it and a ball behind the glass.
void buildGlassOverTrack(Scene& scene);

// Two world pictures (flags on poles) over a floor, and a UI layer: a
// translucent top bar, two buttons and a picture in the corner.
void buildPicturesAndUi(Scene& scene, Renderer& renderer);

// Saves `frame` beside the test binary (screens/<name>.png) and compares it with
// tests/fixtures/render/<name>.png. AA_UPDATE_REFERENCES=1 rewrites the reference.
void expectMatchesReference(const Image& frame, const std::string& name);

}  // namespace engine
