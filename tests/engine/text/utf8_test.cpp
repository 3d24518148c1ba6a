// UTF-8: malformed input becomes U+FFFD byte by byte and never stops decoding;
// encoding round-trips every kind of sequence length.
#include <gtest/gtest.h>

#include "engine/text/utf8.h"

using namespace engine;

TEST(Utf8, DecodesEachSequenceLengthAndRoundTrips) {
  const std::u32string text = U"aé中😀";  // 1, 2, 3 and 4 bytes
  std::string encoded = encodeUtf8(text);
  // 1 + 2 + 3 + 4 bytes make 10.
  EXPECT_EQ(encoded.size(), 10u);
  EXPECT_EQ(decodeUtf8(encoded), text);
  EXPECT_EQ(decodeUtf8("Привет"), U"Привет");
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u32string expected;
  };
  const char32_t R = kReplacementCharacter;
  // Each bad byte gives its own replacement, so E4 B8 followed by "c" is two replacements and then
  // the letter. Some literals are cut in two because a hex escape takes in every hex digit after
  // it: "\x80b" would be read as one escape. The nul case passes its length, as a plain literal
  // would stop at the nul.
  const Case cases[] = {
      {"stray continuation", "a\x80" "b", {U'a', R, U'b'}},
      {"lead byte at the end", "ab\xE4", {U'a', U'b', R}},
      {"truncated inside", "\xE4\xB8" "c", {R, R, U'c'}},
      {"lead followed by ascii", "\xC3" "A", {R, U'A'}},
      {"overlong slash", "\xC0\xAF", {R, R}},
      {"overlong three-byte", "\xE0\x80\xAF", {R, R, R}},
      {"surrogate", "\xED\xA0\x80", {R, R, R}},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
      {"invalid lead 0xFF", "\xFF" "x", {R, U'x'}},
      {"embedded nul kept", std::string("a\0b", 3), {U'a', 0, U'b'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decodeUtf8(c.bytes), c.expected);
  }
}

TEST(Utf8, EncodingInvalidCodePointsWritesReplacement) {
  std::string out;
  // A surrogate, then the first value past U+10FFFF. Written out raw, the surrogate alone would
  // decode to three replacements, so exactly two prove that each was replaced while encoding.
  appendUtf8(out, 0xD800);
  appendUtf8(out, 0x110000);
  EXPECT_EQ(decodeUtf8(out), (std::u32string{kReplacementCharacter, kReplacementCharacter}));
}
