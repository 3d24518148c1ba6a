#include "engine/tween/text_interpolation.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

struct Token {
  enum class Kind { Char, Open, Close, Loose };  // Loose: a tag without a partner
  Kind kind = Kind::Char;
  size_t begin = 0, end = 0;
  std::string_view name;  // tags only
};

bool isNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Bytes of the UTF-8 character at `i`; a broken sequence counts as one byte.
size_t charLength(std::string_view s, size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  if (i + n > s.size()) return 1;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  return n;
}

// A tag at `i` ("<b>", "</color>", "<size=40>"): its length, kind and name, or 0.
size_t tagAt(std::string_view s, size_t i, Token& token) {
  if (s[i] != '<') return 0;
  size_t j = i + 1;
  bool closing = j < s.size() && s[j] == '/';
  if (closing) ++j;
  size_t nameBegin = j;
  while (j < s.size() && isNameChar(s[j])) ++j;
  if (j == nameBegin || !((s[nameBegin] >= 'a' && s[nameBegin] <= 'z') || (s[nameBegin] >= 'A' && s[nameBegin] <= 'Z')))
    return 0;
  size_t nameEnd = j;
  while (j < s.size() && s[j] != '>') {
    if (s[j] == '<' || s[j] == '\n' || closing) return 0;  // a closing tag is only "</name>"
    ++j;
  }
  if (j >= s.size()) return 0;
  token.kind = closing ? Token::Kind::Close : Token::Kind::Open;
  token.name = s.substr(nameBegin, nameEnd - nameBegin);
  return j + 1 - i;
}

struct Parsed {
  std::vector<Token> tokens;
  size_t chars = 0;
};

Parsed parse(std::string_view s) {
  Parsed p;
  std::vector<size_t> open;  // indices of opening tags not yet closed
  for (size_t i = 0; i < s.size();) {
    Token t;
    size_t n = tagAt(s, i, t);
    if (n == 0) {
      n = charLength(s, i);
      t.kind = Token::Kind::Char;
      ++p.chars;
    }
    t.begin = i;
    t.end = i + n;
    i += n;
    if (t.kind == Token::Kind::Open) {
      open.push_back(p.tokens.size());
    } else if (t.kind == Token::Kind::Close) {
      // Pairs with the latest opening of that name; openings skipped over stay loose.
      auto it = std::find_if(open.rbegin(), open.rend(), [&](size_t k) { return p.tokens[k].name == t.name; });
      if (it == open.rend()) {
        t.kind = Token::Kind::Loose;
      } else {
        size_t keep = static_cast<size_t>(open.rend() - it) - 1;
        for (size_t k = keep + 1; k < open.size(); ++k) p.tokens[open[k]].kind = Token::Kind::Loose;
        open.resize(keep);
      }
    }
    p.tokens.push_back(t);
  }
  for (size_t k : open) p.tokens[k].kind = Token::Kind::Loose;
  return p;
}

// The first `count` characters of `s` with their tags, closed off.
void appendHead(std::string& out, std::string_view s, const Parsed& p, size_t count) {
  std::vector<const Token*> open;
  size_t shown = 0;
  size_t i = 0;
  for (; i < p.tokens.size() && shown < count; ++i) {
    const Token& t = p.tokens[i];
    if (t.kind == Token::Kind::Char) ++shown;
    if (t.kind == Token::Kind::Open) open.push_back(&t);
    if (t.kind == Token::Kind::Close) open.pop_back();
    out.append(s.substr(t.begin, t.end - t.begin));
  }
  // Closings right after the last character belong to it.
  for (; i < p.tokens.size() && p.tokens[i].kind == Token::Kind::Close; ++i) {
    out.append(s.substr(p.tokens[i].begin, p.tokens[i].end - p.tokens[i].begin));
    open.pop_back();
  }
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    out.append("</");
    out.append((*it)->name);
    out.push_back('>');
  }
}

// `s` from its character number `skip` on, with the tags open there reopened.
void appendTail(std::string& out, std::string_view s, const Parsed& p, size_t skip) {
  std::vector<const Token*> open;
  size_t seen = 0;
  for (const Token& t : p.tokens) {
    if (t.kind == Token::Kind::Char) {
      if (seen == skip) {
        for (const Token* o : open) out.append(s.substr(o->begin, o->end - o->begin));
        out.append(s.substr(t.begin));
        return;
      }
      ++seen;
    } else if (t.kind == Token::Kind::Open) {
      open.push_back(&t);
    } else if (t.kind == Token::Kind::Close) {
      open.pop_back();
    }
  }
}

}  // namespace

size_t visibleLength(std::string_view text) { return parse(text).chars; }

std::string interpolateText(std::string_view from, std::string_view to, float t) {
  if (!(t > 0)) return std::string(from);
  if (t >= 1) return std::string(to);
  Parsed a = parse(from);
  Parsed b = parse(to);
  size_t total = std::max(a.chars, b.chars);
  size_t shown = std::min(total, static_cast<size_t>(std::lround(static_cast<double>(t) * static_cast<double>(total))));
  if (shown == 0) return std::string(from);
  std::string out;
  out.reserve(from.size() + to.size());
  if (shown >= b.chars) {
    out.append(to);
  } else {
    appendHead(out, to, b, shown);
  }
  if (shown < a.chars) appendTail(out, from, a, shown);
  return out;
}

}  // namespace engine
