// Pictures through Resources: PNG and JPG decode with rows top first; a file
// that is not a picture, or whose header claims a huge size, is refused before
// decoding, named in the log, and shown as the placeholder.
#include "engine/render/picture_loader.h"

#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/core/log.h"

namespace engine {
namespace {

class PictureLoader : public ::testing::Test {
 protected:
  void SetUp() override { registerPictureLoaders(); }
  Resources resources{std::string(AA_SOURCE_DIR) + "/tests/fixtures/render"};
};

TEST_F(PictureLoader, DecodesPngAndJpgWithRowsTopFirst) {
  auto sprite = resources.load<Sprite>("tiny");
  ASSERT_NE(sprite, nullptr);
  EXPECT_FALSE(sprite->isPlaceholder);
  EXPECT_EQ(sprite->size, (Vec2{4, 2}));
  const Texture& t = *sprite->texture;
  ASSERT_EQ(t.width(), 4);
  ASSERT_EQ(t.height(), 2);
  const auto& px = t.pixels();
  EXPECT_EQ((std::vector<uint8_t>(px.begin(), px.begin() + 8)), (std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255}));
  EXPECT_EQ(px[4 * 4 + 3], 128);  // the bottom row is half transparent

  auto jpg = resources.load<Texture>("small");
  ASSERT_NE(jpg, nullptr);
  EXPECT_EQ(jpg->width(), 8);
  EXPECT_NEAR(jpg->pixels()[0], 200, 6);
  EXPECT_NEAR(jpg->pixels()[1], 100, 6);
  EXPECT_EQ(resources.load<Sprite>("tiny"), sprite) << "cached by path";
}

TEST_F(PictureLoader, RefusesWhatIsNotAPictureOrIsTooLargeAndShowsThePlaceholder) {
  struct Case {
    const char* path;
    const char* reason;
  } cases[] = {
      {"not_a_picture", "not a picture"},
      {"huge_header", "5000x5000 is larger than 4096x4096"},
  };
  for (const Case& c : cases) {
    LogCapture capture;
    auto sprite = resources.load<Sprite>(c.path);
    ASSERT_NE(sprite, nullptr) << c.path;
    EXPECT_TRUE(sprite->isPlaceholder) << c.path;
    EXPECT_EQ(sprite->texture, Texture::placeholder());
    EXPECT_TRUE(capture.contains(std::string("picture \"") + c.path + "\" refused")) << c.path;
    EXPECT_TRUE(capture.contains(c.reason)) << c.path;
    EXPECT_EQ(resources.load<Texture>(c.path), Texture::placeholder());
  }
}

TEST_F(PictureLoader, AMissingPictureLoadsAsNothing) {
  LogCapture capture;
  EXPECT_EQ(resources.load<Sprite>("Sprites/none"), nullptr);
  EXPECT_TRUE(capture.contains("Sprites/none"));
  EXPECT_EQ(decodePicture({}, "empty"), nullptr);
  EXPECT_TRUE(capture.contains("picture \"empty\" refused: the file is empty"));
}

}  // namespace
}  // namespace engine
