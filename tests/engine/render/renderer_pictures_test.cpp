// Pictures loaded from files reach the screen without a frame waiting on
// their decode: the first frame that meets one draws a stand-in and starts the
// decode off the frame thread, a later frame draws the picture (a big one goes
// to the GPU a slice a frame, and is whole once shown); a picture that
// fails to decode shows magenta with one log line; one let go while it decodes
// is dropped quietly.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/render/camera.h"
#include "engine/render/picture_loader.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/render/render_fixture.h"

namespace engine {
namespace {

// A folder of picture files for Resources: a red square, and the same file
// cut short (its header promises more than its data holds).
class RendererPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    registerPictureLoaders();
    // Per process: several checkouts may run these tests at once on one machine.
    folder = std::filesystem::temp_directory_path() /
             ("aa_renderer_pictures_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    Image red{64, 64, {}};
    for (int i = 0; i < 64 * 64; ++i) red.rgba.insert(red.rgba.end(), {255, 0, 0, 255});
    ASSERT_TRUE(red.savePng((folder / "red.png").string()));
    Image big{1024, 1024, {}};  // 4 MiB: more than a frame sends; red over green
    for (int i = 0; i < 1024 * 1024; ++i)
      big.rgba.insert(big.rgba.end(), {uint8_t(i < 512 * 1024 ? 255 : 0), uint8_t(i < 512 * 1024 ? 0 : 255), 0, 255});
    ASSERT_TRUE(big.savePng((folder / "big.png").string()));
    std::ifstream in(folder / "red.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(folder / "cut.png", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size() - 30));
    resources = std::make_unique<Resources>(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // A sprite of the picture filling the middle of a 100 x 100 view.
  SpriteRenderer* show(OffscreenView& view, const char* path) {
    addCamera(*view.scene, {0, 0, -5}, {0, 0, 0});
    auto* sprite = view.scene->createNode("picture")->addComponent<SpriteRenderer>();
    sprite->sprite = resources->load<Sprite>(path);
    sprite->pixelsPerUnit = 16;  // 4 x 4 units
    return sprite;
  }

  // Frames until no picture is decoding; false after five seconds. `last` is
  // the frame in which the last one was handed over.
  static bool framesUntilDecoded(OffscreenView& view, Image* last) {
    auto start = std::chrono::steady_clock::now();
    do {
      if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5)) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      *last = view.frame();
    } while (view.renderer->picturesDecoding() > 0);
    return true;
  }

  std::filesystem::path folder;
  std::unique_ptr<Resources> resources;
};

TEST_F(RendererPictures, APictureIsDrawnOnceDecodedAndTheFrameBeforeDrawsNothingInItsPlace) {
  OffscreenView view(100, 100);
  ASSERT_TRUE(view.ok());
  SpriteRenderer* sprite = show(view, "red");
  ASSERT_NE(sprite->sprite, nullptr);
  Rgba clear = view.scene->find("Camera")->getComponent<Camera>()->clearColor;

  Image first = view.frame();
  EXPECT_NEAR(rgbAt(first, 50, 50).b, clear.b * 255, 2) << "not waited for: the background shows through";
  EXPECT_EQ(view.renderer->picturesDecoding(), 1u);
  EXPECT_EQ(view.renderer->stats().pictureStandIns, 1);
  Image later;
  ASSERT_TRUE(framesUntilDecoded(view, &later));
  EXPECT_EQ(view.renderer->stats().pictureStandIns, 0) << "small: up whole in the frame it is handed over in";
  EXPECT_EQ(rgbAt(later, 50, 50).r, 255);
  EXPECT_EQ(rgbAt(later, 50, 50).b, 0);
  EXPECT_FALSE(sprite->sprite->texture->decoded()) << "once on the GPU the CPU copy goes, as before";
  EXPECT_EQ(rgbAt(view.frame(), 50, 50).r, 255) << "and it is not decoded again";
  EXPECT_EQ(view.renderer->picturesDecoding(), 0u);
}

TEST_F(RendererPictures, ABigPictureGoesToTheGpuOverFramesAndShowsWhole) {
  OffscreenView view(100, 100);
  ASSERT_TRUE(view.ok());
  show(view, "big")->pixelsPerUnit = 256;
  Rgba clear = view.scene->find("Camera")->getComponent<Camera>()->clearColor;
  Image frame;
  ASSERT_TRUE(framesUntilDecoded(view, &frame));
  // Half its rows go up in the frame it is handed over in, half in the next,
  // its smaller levels in the one after, which draws it.
  for (int slice = 0; slice < 2; ++slice) {
    EXPECT_EQ(view.renderer->stats().pictureStandIns, 1) << slice;
    EXPECT_NEAR(rgbAt(frame, 50, 75).b, clear.b * 255, 2) << "not drawn while its rows go up";
    frame = view.frame();
  }
  EXPECT_EQ(view.renderer->stats().pictureStandIns, 0);
  EXPECT_EQ(rgbAt(frame, 50, 75).r, 255) << "top half";
  EXPECT_EQ(rgbAt(frame, 50, 75).g, 0);
  EXPECT_EQ(rgbAt(frame, 50, 25).g, 255) << "bottom half";
  EXPECT_EQ(rgbAt(frame, 50, 25).r, 0);
  EXPECT_EQ(rgbAt(frame, 50, 52).r, 255) << "just above the middle, where the slices meet";
  EXPECT_EQ(rgbAt(frame, 50, 48).g, 255) << "just below";
}

TEST_F(RendererPictures, WithDecodingOffTheFrameOffThePictureIsInTheFirstFrame) {
  OffscreenView view(100, 100);
  ASSERT_TRUE(view.ok());
  view.renderer->settings().decodePicturesOffFrame = false;
  show(view, "red");
  EXPECT_EQ(rgbAt(view.frame(), 50, 50).r, 255);
  EXPECT_EQ(view.renderer->picturesDecoding(), 0u);
}

TEST_F(RendererPictures, APictureThatFailsToDecodeShowsMagentaAndIsReportedOnce) {
  OffscreenView view(100, 100);
  ASSERT_TRUE(view.ok());
  LogCapture log;
  SpriteRenderer* sprite = show(view, "cut");
  ASSERT_NE(sprite->sprite, nullptr);
  EXPECT_FALSE(sprite->sprite->isPlaceholder) << "its header is sound: refused only once decoded";
  Image frame;
  ASSERT_TRUE(framesUntilDecoded(view, &frame));
  Rgb c = rgbAt(frame, 50, 50);
  EXPECT_EQ(c.r, 255);
  EXPECT_EQ(c.g, 0);
  EXPECT_EQ(c.b, 255);
  EXPECT_TRUE(log.contains("picture \"cut\" refused: ")) << (log.lines().empty() ? "" : log.lines()[0].text);
  // Drawn again in another window (uploaded afresh): magenta at once, said no more.
  OffscreenView again(100, 100);
  ASSERT_TRUE(again.ok());
  addCamera(*again.scene, {0, 0, -5}, {0, 0, 0});
  auto* copy = again.scene->createNode("picture")->addComponent<SpriteRenderer>();
  copy->sprite = sprite->sprite;
  copy->pixelsPerUnit = 16;
  EXPECT_EQ(rgbAt(again.frame(), 50, 50).b, 255);
  EXPECT_EQ(again.renderer->picturesDecoding(), 0u);
  EXPECT_EQ(log.count(LogLevel::Error), 1u);
}

TEST_F(RendererPictures, APictureLetGoWhileItDecodesIsDropped) {
  {
    OffscreenView view(100, 100);
    ASSERT_TRUE(view.ok());
    SpriteRenderer* sprite = show(view, "red");
    std::weak_ptr<const Texture> texture = sprite->sprite->texture;
    view.frame();  // starts the decode
    EXPECT_EQ(view.renderer->picturesDecoding(), 1u);
    sprite->sprite = nullptr;
    resources.reset();  // the cache's hold goes too
    EXPECT_TRUE(texture.expired());
    Image frame;
    ASSERT_TRUE(framesUntilDecoded(view, &frame));
    Rgba clear = view.scene->find("Camera")->getComponent<Camera>()->clearColor;
    EXPECT_NEAR(rgbAt(frame, 50, 50).b, clear.b * 255, 2);
  }
}

}  // namespace
}  // namespace engine
