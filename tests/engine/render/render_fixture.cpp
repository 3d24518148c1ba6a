/*
 * Renders small scenes into an unseen window and judges the resulting pixels. OffscreenView opens
 * the window, builds a scene and adds the renderer to it as a system, so stepping the scene is
 * what draws; a failed open leaves the renderer null, and callers check ok() before the first
 * frame(). The node helpers put single objects into a scene and the build functions combine them
 * into fixed pictures. Those pictures are compared with stored PNG files, so moving or recolouring
 * something in a build function means rewriting its reference.
 */
#include "tests/engine/render/render_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/node.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

OffscreenView::OffscreenView(int width, int height) {
  WindowOptions options;
  options.offscreen = true;
  options.width = width;
  options.height = height;
  options.vsync = false;
  window = Window::open(options);
  scene = std::make_unique<Scene>(1);
  // The scene exists even without a window, but renderer stays null. frame() dereferences it, so
  // it must not be called then.
  if (!window) return;
  renderer = scene->addSystem<Renderer>(window.get());
  renderer->settings().present = false;
}

Rgb rgbAt(const Image& image, int x, int yFromBottom) {
  // Image rows run from the top, so the row is flipped: in a picture 100 high, 75 from the bottom
  // is row 24. Coordinates are not range-checked here, and alpha is dropped.
  const uint8_t* p = image.pixel(x, image.height - 1 - yFromBottom);
  return {p[0], p[1], p[2]};
}

Image OffscreenView::frame() {
  // UI quads have to be queued before this step, as the list is emptied once drawn.
  scene->step(1.0f / 60);
  return renderer->readPixels();
}

Node* addMesh(Scene& scene, const char* name, std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material,
              Vec3 position, Vec3 euler, Vec3 scale) {
  Node* node = scene.createNode(name);
  node->setLocalPosition(position);
  node->setLocalEulerAngles(euler);
  node->setLocalScale(scale);
  node->addComponent<MeshFilter>()->mesh = std::move(mesh);
  node->addComponent<MeshRenderer>()->setSharedMaterial(std::move(material));
  return node;
}

std::shared_ptr<Material> colored(Rgba color) {
  auto m = std::make_shared<Material>();
  m->color = color;
  return m;
}

Node* addCamera(Scene& scene, Vec3 position, Vec3 target) {
  Node* node = scene.createNode("Camera");
  // Position comes first: lookAt turns the node from where it stands.
  node->setPosition(position);
  node->lookAt(target);
  node->addComponent<Camera>();
  return node;
}

Node* addSun(Scene& scene, Vec3 euler) {
  Node* node = scene.createNode("Sun");
  node->setLocalEulerAngles(euler);
  node->addComponent<DirectionalLight>();
  return node;
}

std::shared_ptr<Texture> stripeTexture(Rgba light, Rgba dark) {
  const int w = 16, h = 16;
  std::vector<uint8_t> px(w * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Rows 0 to 7 are light and 8 to 15 dark.
      const Rgba& c = y < h / 2 ? light : dark;
      uint8_t* p = &px[(y * w + x) * 4];
      // The cast truncates: 0.95 gives 242.25 and is stored as 242. Channels have to lie within 0
      // to 1 to fit a byte; the colour's own alpha is ignored.
      p[0] = static_cast<uint8_t>(c.r * 255);
      p[1] = static_cast<uint8_t>(c.g * 255);
      p[2] = static_cast<uint8_t>(c.b * 255);
      p[3] = 255;
    }
  auto t = Texture::fromPixels(w, h, std::move(px), "stripes");
  // Nearest sampling without mipmaps keeps the stripe edges hard, so a test can tell light from
  // dark by a threshold.
  t->filter = Texture::Filter::Nearest;
  t->mipmaps = false;
  return t;
}

// LitPrimitivesWithShadows expects six drawn objects, the floor included, so adding a mesh here
// changes that count as well as the picture.
void buildLitPrimitives(Scene& scene) {
  addCamera(scene, {0, 6.5f, -10}, {0, 0.5f, 0.5f});
  addSun(scene);
  addMesh(scene, "Floor", Mesh::plane({20, 20}), colored({0.55f, 0.66f, 0.5f, 1}), {0, 0, 2});
  addMesh(scene, "Box", Mesh::box(), colored({0.9f, 0.3f, 0.25f, 1}), {-2.4f, 0.5f, 0}, {0, 30, 0});
  addMesh(scene, "Sphere", Mesh::sphere(), colored({0.25f, 0.55f, 0.95f, 1}), {-0.8f, 0.5f, 0});
  addMesh(scene, "Capsule", Mesh::capsule(), colored({0.95f, 0.8f, 0.2f, 1}), {0.8f, 1, 0});
  addMesh(scene, "Cylinder", Mesh::cylinder(), colored({0.35f, 0.8f, 0.4f, 1}), {2.4f, 1, 0});
  addMesh(scene, "Tall box", Mesh::box({0.6f, 3, 0.6f}), colored({0.7f, 0.5f, 0.9f, 1}), {0, 1.5f, 3});
}

void buildGlassOverTrack(Scene& scene) {
  // A warm sky, so that the pale glass reads against it.
  addCamera(scene, {0, 3.2f, -5}, {0, 0.5f, 6})->getComponent<Camera>()->clearColor = {0.98f, 0.86f, 0.74f, 1};
  addSun(scene, {55, -20, 0});
  auto track = std::make_shared<Material>();
  track->texture = stripeTexture({0.95f, 0.95f, 0.95f, 1}, {0.3f, 0.55f, 0.95f, 1});
  track->textureScale = {1, 15};
  addMesh(scene, "Track", Mesh::box(), track, {0, -0.1f, 12}, {}, {3, 0.2f, 30});
  auto glass = std::make_shared<Material>();
  glass->color = {0.55f, 0.85f, 1, 0.45f};
  glass->transparent = true;
  glass->glossiness = 0.8f;
  // The pane stands at z = 4, between the camera at -5 and the ball at 7, so the ball is seen
  // through it.
  addMesh(scene, "Glass", Mesh::box(), glass, {0, 1, 4}, {}, {2.6f, 2, 0.08f});
  addMesh(scene, "Ball", Mesh::sphere(), colored({0.95f, 0.25f, 0.2f, 1}), {0.3f, 0.5f, 7});
}

namespace {

// Three horizontal bands, top to bottom, as a flag.
std::shared_ptr<Texture> flagTexture(Rgba top, Rgba middle, Rgba bottom) {
  const int w = 48, h = 30;
  std::vector<uint8_t> px(w * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Thirty rows give ten per band: 0 to 9, 10 to 19 and 20 to 29.
      const Rgba& c = y < h / 3 ? top : y < 2 * h / 3 ? middle : bottom;
      uint8_t* p = &px[(y * w + x) * 4];
      p[0] = static_cast<uint8_t>(c.r * 255);
      p[1] = static_cast<uint8_t>(c.g * 255);
      p[2] = static_cast<uint8_t>(c.b * 255);
      p[3] = 255;
    }
  auto t = Texture::fromPixels(w, h, std::move(px), "flag");
  t->wrap = Texture::Wrap::Clamp;  // a picture, not a tile: its edges must not bleed into each other
  return t;
}

void uiRect(Renderer& renderer, const Texture* texture, float x0, float y0, float x1, float y1, Rgba color) {
  // Corners go round from the bottom left in window pixels, y upwards, and v rises with y. The
  // empty clip passed below leaves the quad uncut.
  UiVertex v[4] = {
      {{x0, y0}, {0, 0}, color}, {{x1, y0}, {1, 0}, color}, {{x1, y1}, {1, 1}, color}, {{x0, y1}, {0, 1}, color}};
  renderer.uiDrawList().addQuad(texture, {}, v);
}

}  // namespace

void buildPicturesAndUi(Scene& scene, Renderer& renderer) {
  addCamera(scene, {0, 2.5f, -6}, {0, 1.2f, 2});
  addSun(scene);
  addMesh(scene, "Floor", Mesh::plane({20, 20}), colored({0.78f, 0.66f, 0.5f, 1}), {0, 0, 4});
  struct Flag {
    float x;
    std::shared_ptr<Texture> texture;
  } flags[] = {
      {-1.8f, flagTexture({1, 1, 1, 1}, {0.1f, 0.3f, 0.8f, 1}, {0.85f, 0.1f, 0.1f, 1})},
      {0.4f, flagTexture({0.1f, 0.1f, 0.1f, 1}, {0.85f, 0.1f, 0.1f, 1}, {1, 0.8f, 0.1f, 1})},
  };
  // Static, so the textures outlive this call and are still there when a later frame draws the
  // quad.
  static std::vector<std::shared_ptr<Texture>> keep;  // the UI list holds plain pointers
  for (const Flag& f : flags) {
    addMesh(scene, "Pole", Mesh::cylinder(0.05f, 3), colored({0.6f, 0.6f, 0.65f, 1}), {f.x, 1.5f, 2});
    Node* picture = scene.createNode("Flag");
    // The picture is 48 / 32 = 1.5 units wide and centred on its node, so a shift of 0.75 puts its
    // left edge on the pole's axis.
    picture->setLocalPosition({f.x + 0.75f, 2.4f, 2});
    auto* sprite = picture->addComponent<SpriteRenderer>();
    sprite->sprite = Sprite::fromTexture(f.texture);
    sprite->pixelsPerUnit = 32;
    keep.push_back(f.texture);
  }
  Vec2i size = renderer.viewportSize();
  float w = static_cast<float>(size.x), h = static_cast<float>(size.y);
  // In the default 540 x 960 window the bar covers y 870 to 960, and the buttons span x 40 to 250
  // and 290 to 500.
  uiRect(renderer, nullptr, 0, h - 90, w, h, {0, 0, 0, 0.45f});                     // top bar
  uiRect(renderer, nullptr, 40, 60, w / 2 - 20, 160, {0.2f, 0.75f, 0.35f, 1});      // left answer
  uiRect(renderer, nullptr, w / 2 + 20, 60, w - 40, 160, {0.95f, 0.35f, 0.3f, 1});  // right answer
  // 96 x 60 pixels is twice the 48 x 30 texture, which keeps its proportions. Queued last, it
  // leaves the three plain quads together to share a draw call.
  uiRect(renderer, keep[0].get(), 20, h - 75, 20 + 96, h - 15, {1, 1, 1, 1});       // a flag in the bar
}

void expectMatchesReference(const Image& frame, const std::string& name) {
  std::filesystem::create_directories("screens");
  // Written before the comparison, so the picture is there to look at when that fails.
  frame.savePng("screens/" + name + ".png");
  std::string reference = std::string(AA_SOURCE_DIR) + "/tests/fixtures/render/" + name + ".png";
  const char* update = std::getenv("AA_UPDATE_REFERENCES");
  if (update && std::string(update) == "1") {
    frame.savePng(reference);
    // The macro returns from this helper, not from the calling test, which carries on.
    GTEST_SKIP() << "reference rewritten: " << reference;
  }
  auto expected = Image::loadPng(reference);
  // Returns here if the file did not load, before expected is dereferenced.
  ASSERT_TRUE(expected.has_value()) << "no reference " << reference << "; the frame is in screens/" << name << ".png";
  ImageDifference d = compareImages(frame, *expected, 24);
  EXPECT_TRUE(d.sameSize);
  // Drivers differ at edges: allow a sliver of differing pixels, not a changed picture.
  EXPECT_LT(d.differingShare, 0.01) << name << ": " << d.differingShare * 100 << "% of pixels differ";
  // Bounds the average difference, besides the share above, which at 540 x 960 admits fewer than
  // 5184 differing pixels.
  EXPECT_LT(d.meanAbsolute, 2.0) << name;
}

}  // namespace engine
