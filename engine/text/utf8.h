// UTF-8 decoding and encoding. Decoding never fails: each malformed byte
// (stray continuation, truncated or overlong sequence, surrogate, value past
// U+10FFFF) becomes U+FFFD and decoding goes on at the next byte.
#pragma once

#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

std::u32string decodeUtf8(std::string_view utf8);
// Decodes one code point at `pos` and advances `pos` past it (by one byte when
// the sequence is malformed). `pos` must be below utf8.size().
char32_t decodeUtf8At(std::string_view utf8, size_t& pos);
void appendUtf8(std::string& out, char32_t codepoint);
std::string encodeUtf8(std::u32string_view text);

}  // namespace engine
