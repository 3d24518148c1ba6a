// Rich-text markup parsing: a stack of open tags, styles interned per run.
#include "engine/text/rich_text.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "engine/text/utf8.h"

namespace engine {

namespace {

// Turns marked-up UTF-8 into visible characters plus, for each character, an index into a table of
// distinct styles. The parser walks the decoded code points once: at a '<' it tries to read a tag,
// which changes the current style, and whatever does not parse as a tag is copied as text. Open
// tags wait in a list with the style that held before them, so a closing tag can restore its own
// property. Colour values go through parseColor, which writes its result only on success.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct NamedColor {
  const char* name;
  Rgba color;
};

constexpr NamedColor kNamedColors[] = {
    {"red", {1, 0, 0, 1}},       {"green", {0, 0.5f, 0, 1}},  {"lime", {0, 1, 0, 1}},
    {"blue", {0, 0, 1, 1}},      {"white", {1, 1, 1, 1}},     {"black", {0, 0, 0, 1}},
    {"yellow", {1, 0.92f, 0.016f, 1}}, {"cyan", {0, 1, 1, 1}}, {"magenta", {1, 0, 1, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.65f, 0, 1}},
    {"purple", {0.5f, 0, 0.5f, 1}}, {"brown", {0.65f, 0.16f, 0.16f, 1}}, {"clear", {0, 0, 0, 0}},
};

enum class Tag { Color, Bold, Italic, Size };

struct Open {
  Tag tag;
  RichTextStyle before;
};

// Strips one pair of matching quotes. The length test keeps a lone quote character from counting
// as both ends.
std::string_view trimQuotes(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

}  // namespace

bool parseColor(std::string_view text, Rgba& out) {
  text = trimQuotes(text);
  if (!text.empty() && text[0] == '#') {
    std::string_view hex = text.substr(1);
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
    for (char c : hex)
      if (hexDigit(c) < 0) return false;
    // Alpha keeps its 1 when only three or six digits are given.
    float channels[4] = {1, 1, 1, 1};
    if (hex.size() <= 4) {
      // Multiplying by 17 repeats the digit: 'f' is 15 * 17 = 255, and '8' is 136, the same as
      // "88".
      for (size_t i = 0; i < hex.size(); ++i) channels[i] = hexDigit(hex[i]) * 17 / 255.0f;
    } else {
      for (size_t i = 0; i < hex.size() / 2; ++i)
        channels[i] = (hexDigit(hex[2 * i]) * 16 + hexDigit(hex[2 * i + 1])) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
  }
  for (const auto& named : kNamedColors) {
    std::string_view name(named.name);
    // Only the input is lowercased, so names in the table must be lower case. The size test also
    // keeps std::equal from reading past the end of `text`.
    if (name.size() == text.size() &&
        std::equal(name.begin(), name.end(), text.begin(),
                   [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b); })) {
      out = named.color;
      return true;
    }
  }
  return false;
}

RichText parseRichText(std::string_view utf8, bool enabled) {
  RichText result;
  result.styles.push_back(RichTextStyle{});
  std::u32string chars = decodeUtf8(utf8);
  if (!enabled) {
    result.text = std::move(chars);
    result.styleOf.assign(result.text.size(), 0);
    return result;
  }
  RichTextStyle style;
  uint16_t styleIndex = 0;
  std::vector<Open> open;

  const auto intern = [&](const RichTextStyle& s) -> uint16_t {
    for (size_t i = 0; i < result.styles.size(); ++i)
      if (result.styles[i] == s) return static_cast<uint16_t>(i);
    // The limit keeps every index within uint16_t; style 0 was pushed first and is the plain one.
    if (result.styles.size() >= 0xFFFF) return 0;  // absurd markup: fall back to plain
    result.styles.push_back(s);
    return static_cast<uint16_t>(result.styles.size() - 1);
  };

  // Tries to read a tag starting at chars[i] == '<'; on success applies it and
  // returns the index just past '>'.
  const auto tryTag = [&](size_t i, size_t& next) -> bool {
    size_t close = chars.find('>', i + 1);
    if (close == std::u32string::npos || close - i > 64) return false;
    std::string body;
    for (size_t k = i + 1; k < close; ++k) {
      // Only ASCII gets past here, so the narrowing to char loses nothing.
      if (chars[k] >= 0x80) return false;
      body.push_back(static_cast<char>(chars[k]));
    }
    bool closing = !body.empty() && body[0] == '/';
    std::string_view b(body);
    if (closing) b.remove_prefix(1);
    std::string_view name = b.substr(0, b.find('='));
    std::string_view value = b.find('=') == std::string_view::npos ? std::string_view{} : b.substr(b.find('=') + 1);
    Tag tag;
    if (name == "color") tag = Tag::Color;
    else if (name == "b") tag = Tag::Bold;
    else if (name == "i") tag = Tag::Italic;
    else if (name == "size") tag = Tag::Size;
    else return false;

    if (closing) {
      if (!value.empty()) return false;
      // Searching from the back finds the innermost open tag of this kind.
      auto it = std::find_if(open.rbegin(), open.rend(), [&](const Open& o) { return o.tag == tag; });
      if (it == open.rend()) return false;
      // Undo this tag's effect only; tags opened inside it keep theirs.
      RichTextStyle before = it->before;
      // In "<color=red><b>x</color>y" the y loses the red but stays bold.
      switch (tag) {
        case Tag::Color: style.hasColor = before.hasColor, style.color = before.color; break;
        case Tag::Bold: style.bold = before.bold; break;
        case Tag::Italic: style.italic = before.italic; break;
        case Tag::Size: style.size = before.size; break;
      }
      // A reverse iterator's base() lies one element further on, so stepping once first makes it
      // point at the tag that was found.
      open.erase(std::next(it).base());
    } else {
      RichTextStyle before = style;
      // Each case checks its value before it touches `style`, so a rejected tag leaves the style
      // unchanged.
      switch (tag) {
        case Tag::Color: {
          Rgba c;
          if (!parseColor(value, c)) return false;
          style.hasColor = true;
          style.color = c;
          break;
        }
        case Tag::Bold:
        case Tag::Italic:
          if (!value.empty()) return false;
          (tag == Tag::Bold ? style.bold : style.italic) = true;
          break;
        case Tag::Size: {
          std::string_view v = trimQuotes(value);
          float size = 0;
          auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
          // The whole value must be a number, so "20px" is refused. Zero is refused too, since it
          // stands for the text's own size, and !(size > 0) also catches NaN.
          if (ec != std::errc() || ptr != v.data() + v.size() || !(size > 0) || size > 1000) return false;
          style.size = size;
          break;
        }
      }
      open.push_back({tag, before});
    }
    styleIndex = intern(style);
    next = close + 1;
    return true;
  };

  for (size_t i = 0; i < chars.size();) {
    size_t next = 0;
    // After a failed tag only the '<' is copied and scanning resumes right behind it, so "<<b>x"
    // gives "<x" with a bold x.
    if (chars[i] == '<' && tryTag(i, next)) {
      i = next;
      continue;
    }
    result.text.push_back(chars[i]);
    result.styleOf.push_back(styleIndex);
    ++i;
  }
  return result;
}

std::string stripRichText(std::string_view utf8) { return encodeUtf8(parseRichText(utf8, true).text); }

}  // namespace engine
