// 3D text through the real renderer (offscreen): the glyphs show up upright and
// reading left to right, in the text's colour, over the camera's clear colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/text/text_mesh.h"

using namespace engine;

namespace {

struct Ink {
  int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;  // rows from the bottom
  bool any() const { return maxX >= 0; }
};

bool inked(const Image& image, int x, int yFromBottom) {
  return image.pixel(x, image.height - 1 - yFromBottom)[0] > 128;
}

Ink inkBox(const Image& image) {
  Ink ink;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (inked(image, x, y)) {
        ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
        ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
      }
  return ink;
}

}  // namespace

TEST(TextRender, ThreeDimensionalTextIsDrawnUprightAndLeftToRight) {
  WindowOptions options;
  options.offscreen = true;
  options.width = 200;
  options.height = 200;
  options.vsync = false;
  auto window = Window::open(options);
  if (!window) GTEST_SKIP() << "no offscreen GL context here";
  Scene scene;
  Renderer* renderer = scene.addSystem<Renderer>(window.get());
  renderer->settings().present = false;
  Node* cameraNode = scene.createNode("Camera");
  cameraNode->setPosition({0, 0, -5});
  cameraNode->lookAt({0, 0, 0});
  cameraNode->addComponent<Camera>()->clearColor = Rgba::black();

  auto* text = scene.createNode("Label")->addComponent<TextMesh>();
  text->fontSize = 40;
  text->characterSize = 0.5f;  // 2-unit letters, most of the view's height
  text->color = {1, 0.2f, 0.2f, 1};
  text->setText("L");
  scene.step(1 / 60.0f);
  Image frame = renderer->readPixels();
  ASSERT_FALSE(frame.empty());
  Ink ink = inkBox(frame);
  ASSERT_TRUE(ink.any());
  // Centred on the origin, which is the middle of the view.
  EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, 100, 20);
  EXPECT_GT(ink.maxY - ink.minY, 40);
  // An "L": the bottom row spans the glyph, the top holds only the stem, on the left.
  const int top = ink.maxY - 2, bottom = ink.minY + 2;
  int topRight = -1, bottomRight = -1;
  for (int x = ink.minX; x <= ink.maxX; ++x) {
    if (inked(frame, x, top)) topRight = x;
    if (inked(frame, x, bottom)) bottomRight = x;
  }
  EXPECT_LT(topRight, ink.minX + (ink.maxX - ink.minX) / 2);
  EXPECT_GT(bottomRight, ink.minX + (ink.maxX - ink.minX) * 3 / 4);
  // The text's colour, with the clear colour around it.
  const uint8_t* stem = frame.pixel(ink.minX + 3, frame.height - 1 - (ink.minY + ink.maxY) / 2);
  EXPECT_GT(stem[0], 200);
  EXPECT_LT(stem[1], 120);
  EXPECT_EQ(frame.pixel(2, 2)[0], 0);
  // Beside the test binary, for a look by eye.
  std::error_code ec;
  auto dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
  if (!ec) frame.savePng((dir / "text_render_L.png").string());
}
