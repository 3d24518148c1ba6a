// JPEGs measured against the size they declare before stb_image decodes them:
// well-formed baseline and progressive files decode; a file cut short, one
// whose data is far too little for its size, one of too many scans and one
// whose scan uses a Huffman table it never defines are refused from their
// markers alone, as is any format but PNG and JPEG.
#include "engine/render/jpeg_bounds.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <iterator>

#include "engine/core/log.h"
#include "engine/render/picture_loader.h"

namespace engine {
namespace {

void put(std::vector<uint8_t>& out, std::initializer_list<int> bytes) {
  for (int b : bytes) out.push_back(static_cast<uint8_t>(b));
}

// A flat grey JPEG written by hand: every Huffman table holds one 1-bit code
// (DC difference 0, end of block), so each block costs a zero bit per scan.
// `scans` counts a progressive file's scans (the first codes the DC, the
// rest the AC); `dataBytes`, when set, replaces each scan's own data size.
std::vector<uint8_t> makeJpeg(int w, int h, int components, bool progressive, int scans = 1, size_t dataBytes = 0) {
  std::vector<uint8_t> out = {0xFF, 0xD8};
  auto segment = [&](uint8_t marker, const std::vector<uint8_t>& body) {
    put(out, {0xFF, marker, int(body.size() + 2) >> 8, int(body.size() + 2) & 255});
    out.insert(out.end(), body.begin(), body.end());
  };
  std::vector<uint8_t> quant(65, 1);
  quant[0] = 0;
  segment(0xDB, quant);
  std::vector<uint8_t> frame;
  put(frame, {8, h >> 8, h & 255, w >> 8, w & 255, components});
  for (int c = 0; c < components; ++c) put(frame, {c + 1, 0x11, 0});
  segment(progressive ? 0xC2 : 0xC0, frame);
  for (uint8_t tableClass : {0x00, 0x10}) {
    std::vector<uint8_t> table = {tableClass, 1};
    table.resize(17, 0);
    table.push_back(0);  // the one symbol: DC category 0, or end of block
    segment(0xC4, table);
  }
  const size_t blocks = size_t((w + 7) / 8) * size_t((h + 7) / 8);
  auto scan = [&](std::vector<uint8_t> header, size_t bits) {
    segment(0xDA, header);
    out.insert(out.end(), dataBytes ? dataBytes : (bits + 7) / 8, 0);
  };
  std::vector<uint8_t> all = {uint8_t(components)};
  for (int c = 0; c < components; ++c) put(all, {c + 1, 0x00});
  if (!progressive) {
    put(all, {0, 63, 0});
    scan(all, blocks * components * 2);
  } else {
    put(all, {0, 0, 0});
    scan(all, blocks * components);
    for (int s = 1; s < scans; ++s) scan({1, uint8_t(s % components + 1), 0x00, 1, 63, 0}, blocks);
  }
  put(out, {0xFF, 0xD9});
  return out;
}

struct Case {
  const char* name;
  std::vector<uint8_t> bytes;
  int width;
  const char* refusal;  // nullptr: decodes
};

void expectDecodedOrRefused(const Case& c) {
  LogCapture capture;
  auto texture = decodePicture(c.bytes, c.name);
  const std::string said = capture.lines().empty() ? "" : capture.lines()[0].text;
  if (!c.refusal) {
    ASSERT_NE(texture, nullptr) << c.name << ": " << said;
    EXPECT_EQ(texture->width(), c.width) << c.name;
  } else {
    EXPECT_EQ(texture, nullptr) << c.name;
    EXPECT_NE(said.find(std::string("picture \"") + c.name + "\" refused: " + c.refusal), std::string::npos)
        << c.name << ": " << said;
  }
}

TEST(JpegBounds, AJpegIsDecodedOnlyWhenItsDataCanHoldTheSizeItDeclares) {
  std::vector<uint8_t> shortOfOneBit = makeJpeg(64, 64, 1, true, 1, 64 / 8 - 1);  // 64 blocks, 63 bits
  const Case cases[] = {
      {"baseline grey 64x48", makeJpeg(64, 48, 1, false), 64, nullptr},
      {"baseline colour 40x24", makeJpeg(40, 24, 3, false), 40, nullptr},
      {"progressive grey 64x64", makeJpeg(64, 64, 1, true, 10), 64, nullptr},
      {"progressive of the most scans", makeJpeg(16, 16, 3, true, kMaxJpegScans), 16, nullptr},
      {"progressive of one scan more", makeJpeg(16, 16, 3, true, kMaxJpegScans + 1), 0, "it has more than 64 scans"},
      {"4096x4096 in 300 bytes", makeJpeg(4096, 4096, 3, false, 1, 300), 0,
       "its data is too short for the 4096x4096 it declares (300 bytes of image data)"},
      {"progressive 64x64 a bit short", shortOfOneBit, 0, "its data is too short for the 64x64"},
  };
  for (const Case& c : cases) expectDecodedOrRefused(c);
}

TEST(JpegBounds, ACutShortJpegIsRefusedFromItsMarkers) {
  for (const char* file : {"generated", "small.jpg"}) {
    std::vector<uint8_t> whole = makeJpeg(128, 128, 3, false);
    if (std::string(file) == "small.jpg") {
      std::ifstream in(std::string(AA_SOURCE_DIR) + "/tests/fixtures/render/small.jpg", std::ios::binary);
      whole.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(whole.size(), 200u);
    ASSERT_NE(decodePicture(whole, file), nullptr) << file;
    for (size_t keep : {whole.size() / 3, whole.size() / 2, whole.size() - 20, whole.size() - 2, whole.size() - 1}) {
      SCOPED_TRACE(std::string(file) + " cut to " + std::to_string(keep) + " bytes");
      LogCapture capture;
      EXPECT_EQ(decodePicture(std::vector<uint8_t>(whole.begin(), whole.begin() + long(keep)), "cut"), nullptr);
      ASSERT_EQ(capture.lines().size(), 1u);
      EXPECT_NE(capture.lines()[0].text.find("cut short"), std::string::npos) << capture.lines()[0].text;
    }
  }
}

TEST(JpegBounds, AScanWithAHuffmanTableTheFileNeverDefinesIsRefused) {
  // The fuzzer's find: small.jpg with its AC table 0 turned into a second DC
  // table 0, so the luma scan decodes with an AC table never defined (stb
  // then reads wherever that table's memory points).
  std::ifstream in(std::string(AA_SOURCE_DIR) + "/tests/fixtures/render/small.jpg", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t secondTable = 177 + 17 + 12;  // after the DHT header and the 12-symbol DC table 0
  ASSERT_GT(bytes.size(), secondTable);
  ASSERT_EQ(bytes[secondTable], 0x10) << "AC table 0";
  bytes[secondTable] = 0x00;
  // And a progressive file whose AC scans name AC table 1, never defined.
  std::vector<uint8_t> progressive = makeJpeg(16, 16, 1, true, 3);
  for (size_t at = 0; at + 9 < progressive.size(); ++at) {
    if (progressive[at] == 0xFF && progressive[at + 1] == 0xDA && progressive[at + 7] == 1) progressive[at + 6] = 0x01;
  }
  const char* refusal = "its image data uses a Huffman table the file does not define";
  for (const Case& c : {Case{"undefined AC table", bytes, 0, refusal},
                        Case{"undefined progressive AC table", progressive, 0, refusal}}) {
    expectDecodedOrRefused(c);
  }
}

TEST(JpegBounds, OnlyPngAndJpegAreDecoded) {
  // A 1x1 BMP, which stb_image would read as readily as a PNG.
  std::vector<uint8_t> bmp = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0,
                              1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                              255, 0, 0, 0};
  std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255,
                              ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0, ';'};
  for (const Case& c : {Case{"bmp", bmp, 1, "not a picture (neither PNG nor JPEG)"},
                        Case{"gif", gif, 1, "not a picture (neither PNG nor JPEG)"}}) {
    expectDecodedOrRefused(c);
  }
}

}  // namespace
}  // namespace engine
