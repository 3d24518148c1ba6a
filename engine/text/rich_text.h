// The markup of rich text: <color=#rrggbb> or <color=#rrggbbaa> (or a few
// colour names), <b>, <i>, <size=N>, each closed by its </tag>. Tags nest; a
// closing tag ends the innermost open tag of its kind. Anything that is not a
// well-formed tag, and a closing tag with nothing open, stays as text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct RichTextStyle {
  bool hasColor = false;  // false: the text's own colour
  Rgba color = Rgba::white();
  float size = 0;  // pixels per em; 0: the text's own size
  bool bold = false;
  bool italic = false;  // accepted; drawn upright
  bool operator==(const RichTextStyle&) const = default;
};

struct RichText {
  std::u32string text;                 // visible characters, tags removed
  std::vector<uint16_t> styleOf;       // per character of `text`, an index into `styles`
  std::vector<RichTextStyle> styles;   // styles[0] is the plain style
};

// With `enabled` false the whole string is plain text in style 0.
RichText parseRichText(std::string_view utf8, bool enabled = true);
// The visible text of rich text, as UTF-8.
std::string stripRichText(std::string_view utf8);
// "#rgb", "#rrggbb", "#rrggbbaa" or a colour name (red, green, blue, white,
// black, yellow, cyan, magenta, grey, orange...); false when it is neither.
bool parseColor(std::string_view text, Rgba& out);

}  // namespace engine
