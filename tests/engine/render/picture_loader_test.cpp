// Pictures through Resources: PNG and JPG decode with rows top first; a file
// that is not a picture, or whose header claims a huge size, is refused before
// decoding, named in the log, and shown as the placeholder; so is a PNG whose
// pixel data inflates past the size it declares (a decompression bomb).
#include "engine/render/picture_loader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <iterator>

#include <filesystem>
#include <fstream>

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

TEST_F(PictureLoader, DecodesOnlyWhenThePixelsAreFirstAskedFor) {
  auto sprite = resources.load<Sprite>("tiny");
  ASSERT_NE(sprite, nullptr);
  EXPECT_FALSE(sprite->texture->decoded());
  EXPECT_EQ(sprite->size, (Vec2{4, 2}));  // from the header
  EXPECT_EQ(sprite->texture->pixels().size(), 4u * 2 * 4);
  EXPECT_TRUE(sprite->texture->decoded());
  // Once the GPU has it the pixels can go, and come back the same from the file;
  // edited ones cannot, so they stay.
  std::vector<uint8_t> decoded = sprite->texture->pixels();
  sprite->texture->releasePixels();
  EXPECT_FALSE(sprite->texture->decoded());
  EXPECT_EQ(sprite->texture->pixels(), decoded);
  sprite->texture->editPixels()[0] = 7;
  sprite->texture->releasePixels();
  EXPECT_TRUE(sprite->texture->decoded());
  EXPECT_EQ(sprite->texture->pixels()[0], 7);

  // A header that promises a picture whose data is cut: magenta once drawn, and said why then.
  auto file = resources.readBytes("tiny", {".png"});
  ASSERT_TRUE(file.has_value());
  file->resize(file->size() - 20);
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "aa_picture_cut";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "cut.png", std::ios::binary).write(reinterpret_cast<const char*>(file->data()),
                                                            static_cast<std::streamsize>(file->size()));
  Resources local(folder);
  LogCapture capture;
  auto cut = local.load<Sprite>("cut");
  ASSERT_NE(cut, nullptr);
  EXPECT_FALSE(cut->isPlaceholder);
  EXPECT_EQ(capture.lines().size(), 0u);
  const auto& px = cut->texture->pixels();
  ASSERT_EQ(px.size(), 4u * 2 * 4);
  EXPECT_EQ((std::vector<uint8_t>(px.begin(), px.begin() + 4)), (std::vector<uint8_t>{255, 0, 255, 255}));
  EXPECT_TRUE(capture.contains("picture \"cut\" refused"));
  cut->texture->releasePixels();  // as once drawn: decoded again when asked, said no more
  EXPECT_EQ(cut->texture->pixels()[0], 255);
  EXPECT_EQ(capture.lines().size(), 1u) << "said once only";
  EXPECT_EQ(cut->texture->editPixels().size(), 4u * 2 * 4);
  EXPECT_EQ(capture.lines().size(), 1u) << "decoded once only";
  std::filesystem::remove_all(folder);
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

// A PNG of zero-valued scanlines: `rawBytes` of filtered data after a header
// declaring w x h; rawBytes may differ from what the header needs.
std::vector<uint8_t> makePng(uint32_t w, uint32_t h, int depth, int colourType, int interlace, size_t rawBytes) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto be32 = [](std::vector<uint8_t>& v, uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<uint8_t>(x >> s));
  };
  auto chunk = [&](const char* type, const std::vector<uint8_t>& body) {
    be32(out, static_cast<uint32_t>(body.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    be32(out, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
  };
  std::vector<uint8_t> ihdr;
  be32(ihdr, w);
  be32(ihdr, h);
  ihdr.insert(ihdr.end(), {static_cast<uint8_t>(depth), static_cast<uint8_t>(colourType), 0, 0,
                           static_cast<uint8_t>(interlace)});
  chunk("IHDR", ihdr);
  if (colourType == 3) chunk("PLTE", {0, 0, 0, 255, 255, 255});
  std::vector<uint8_t> raw(rawBytes, 0);
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9);
  packed.resize(packedSize);
  chunk("IDAT", packed);
  chunk("IEND", {});
  return out;
}

TEST(PictureBounds, APngIsDecodedOnlyWhenItsDataFitsTheSizeItDeclares) {
  struct Case {
    const char* name;
    uint32_t w, h;
    int depth, colourType, interlace;
    size_t rawBytes;
    const char* refusal;  // nullptr: decodes
  } cases[] = {
      {"rgba 64x64", 64, 64, 8, 6, 0, 64 * (1 + 64 * 4), nullptr},
      {"grey 1-bit 13x7", 13, 7, 1, 0, 0, 7 * (1 + 2), nullptr},
      {"palette 4-bit 9x5", 9, 5, 4, 3, 0, 5 * (1 + 5), nullptr},
      {"rgb 16-bit 3x2", 3, 2, 16, 2, 0, 2 * (1 + 18), nullptr},
      // Adam7 passes of a 5x3 picture, pixels x rows: 1x1, 1x1, none, 1x1, 3x1, 2x2, 5x1.
      {"interlaced rgba 5x3", 5, 3, 8, 6, 1, 5 + 5 + 5 + 13 + 18 + 21, nullptr},
      {"bomb 1x1", 1, 1, 8, 6, 0, 16u << 20, "its pixel data inflates past the 1x1 it declares"},
      {"bomb 64x64", 64, 64, 8, 6, 0, 64 * (1 + 64 * 4) + 1, "inflates past the 64x64"},
      {"short 64x64", 64, 64, 8, 6, 0, 64 * (1 + 64 * 4) - 1, "its pixel data ends early"},
  };
  for (const Case& c : cases) {
    LogCapture capture;
    auto texture = decodePicture(makePng(c.w, c.h, c.depth, c.colourType, c.interlace, c.rawBytes), c.name);
    if (!c.refusal) {
      ASSERT_NE(texture, nullptr) << c.name << ": " << (capture.lines().empty() ? "" : capture.lines()[0].text);
      EXPECT_EQ(texture->width(), static_cast<int>(c.w));
      EXPECT_EQ(texture->name(), c.name);
    } else {
      EXPECT_EQ(texture, nullptr) << c.name;
      EXPECT_TRUE(capture.contains(std::string("picture \"") + c.name + "\" refused: ")) << c.name;
      EXPECT_TRUE(capture.contains(c.refusal)) << c.name << ": " << (capture.lines().empty() ? "" : capture.lines()[0].text);
    }
  }
}

TEST(PictureBounds, ACutShortPngIsRefusedWithAReason) {
  std::ifstream in(std::string(AA_SOURCE_DIR) + "/tests/fixtures/render/tiny.png", std::ios::binary);
  std::vector<uint8_t> whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(whole.size(), 60u);
  for (size_t keep : {size_t{8}, size_t{20}, size_t{40}, whole.size() - 13, whole.size() - 1}) {
    LogCapture capture;
    EXPECT_EQ(decodePicture(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(keep)), "cut"), nullptr);
    ASSERT_EQ(capture.lines().size(), 1u) << keep;
    EXPECT_NE(capture.lines()[0].text.find("cut short"), std::string::npos) << keep << ": " << capture.lines()[0].text;
  }
}

}  // namespace
}  // namespace engine
