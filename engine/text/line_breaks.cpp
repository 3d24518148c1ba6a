// Line-break opportunities between CJK characters.
#include "engine/text/line_breaks.h"

#include <string_view>

namespace engine {
namespace {

// Characters a line must not start with (closing punctuation, small kana)...
bool noBreakBefore(char32_t cp) {
  static constexpr std::u32string_view kChars =
      U"、。，．・：；？！ー）」』】〕〉》〗〙｝］ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ"
      U"々ゝゞヽヾ…‥％〜～”’),.!?:;%]}";
  return kChars.find(cp) != std::u32string_view::npos;
}
// ...and must not end with (opening brackets and quotes).
bool noBreakAfter(char32_t cp) {
  static constexpr std::u32string_view kChars = U"（「『【〔〈《〖〘｛［“‘([{";
  return kChars.find(cp) != std::u32string_view::npos;
}

// Fullwidth digits and Latin letters: a number or word written in them stays whole.
bool isFullwidthAlnum(char32_t cp) {
  return (cp >= 0xFF10 && cp <= 0xFF19) || (cp >= 0xFF21 && cp <= 0xFF3A) || (cp >= 0xFF41 && cp <= 0xFF5A);
}

}  // namespace

bool isCjk(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

bool cjkBreakAllowed(char32_t before, char32_t after) {
  if (!isCjk(before) && !isCjk(after)) return false;
  if (isFullwidthAlnum(before) && isFullwidthAlnum(after)) return false;
  return !noBreakBefore(after) && !noBreakAfter(before);
}

}  // namespace engine
