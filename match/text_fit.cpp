// Wrapping and shrinking 3D text into a box.
#include "match/text_fit.h"

#include <algorithm>
#include <vector>

#include "engine/text/line_breaks.h"
#include "engine/text/text_layout.h"
#include "engine/text/text_mesh.h"
#include "engine/text/utf8.h"
#include "match/word_breaks.h"

namespace TextFit {
namespace {

constexpr float kWrapMargin = 1.05f;    // a second line must buy this much size
constexpr float kHyphenMargin = 1.08f;  // and a split word a little more,
constexpr float kSplitWordBelow = 0.6f;  // only when whole words would be hard to read
constexpr float kPixelsPerUnit = 10;    // TextMesh: one em is fontSize × characterSize / 10 units

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start <= text.size()) {
    size_t blank = text.find(' ', start);
    if (blank == std::string::npos) blank = text.size();
    if (blank > start) words.push_back(text.substr(start, blank - start));
    start = blank + 1;
  }
  return words;
}

std::string Join(const std::vector<std::string>& words, size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i < to; ++i) {
    if (!out.empty()) out += ' ';
    out += words[i];
  }
  return out;
}

// The units a line may break between: words, and inside a word the runs
// between CJK break opportunities, keeping two characters of the word on each
// side of a break (as the CJK label breaks do: no lone character on a line).
struct Piece {
  std::string text;
  bool afterBlank;  // a blank separates it from the piece before
};

constexpr size_t kMinCjkPart = 2;

std::vector<Piece> Pieces(const std::string& text) {
  std::vector<Piece> out;
  for (const std::string& word : Words(text)) {
    std::vector<char32_t> w;
    std::vector<size_t> offsets;  // byte offset of each code point
    for (size_t pos = 0; pos < word.size();) {
      offsets.push_back(pos);
      w.push_back(engine::decodeUtf8At(word, pos));
    }
    size_t start = 0;
    bool afterBlank = !out.empty();
    for (size_t i = kMinCjkPart; i + kMinCjkPart <= w.size(); ++i) {
      if (!engine::cjkBreakAllowed(w[i - 1], w[i])) continue;
      out.push_back({word.substr(start, offsets[i] - start), afterBlank});
      start = offsets[i];
      afterBlank = false;
    }
    out.push_back({word.substr(start), afterBlank});
  }
  return out;
}

struct Candidate {
  std::string text;
  float margin;
  bool splitsWord = false;
};

std::vector<Candidate> Candidates(const std::string& text, int maxLines) {
  std::vector<Candidate> out{{text, 1}};
  if (maxLines <= 1 || text.find('\n') != std::string::npos) return out;
  for (int lines = 2; lines <= maxLines; ++lines) out.push_back({Wrap(text, lines), kWrapMargin});
  // Every two-line split: at a blank, or inside one word at a natural break.
  const std::vector<std::string> words = Words(text);
  for (size_t i = 1; i < words.size(); ++i)
    out.push_back({Join(words, 0, i) + "\n" + Join(words, i, words.size()), kWrapMargin});
  for (size_t i = 0; i < words.size(); ++i) {
    for (const WordBreaks::Break& b : WordBreaks::Find(words[i])) {
      std::string before = Join(words, 0, i), after = Join(words, i + 1, words.size());
      std::string split = WordBreaks::Split(words[i], b);
      out.push_back({(before.empty() ? "" : before + " ") + split + (after.empty() ? "" : " " + after),
                     b.addHyphen ? kHyphenMargin : kWrapMargin, b.addHyphen});
    }
  }
  return out;
}

}  // namespace

std::string Wrap(const std::string& text, int lines) {
  if (lines <= 1 || text.find('\n') != std::string::npos) return text;
  const std::vector<Piece> pieces = Pieces(text);
  if (pieces.size() < 2) return text;
  // Greedy fill up to a target length per line (in bytes: close enough to
  // pick the break points; the measured size decides the final scale).
  const size_t target = (text.size() + static_cast<size_t>(lines) - 1) / static_cast<size_t>(lines);
  std::string out;
  size_t lineLength = 0;
  int lineCount = 1;
  for (const Piece& p : pieces) {
    if (lineLength > 0) {
      const size_t blank = p.afterBlank ? 1 : 0;
      bool breakHere = lineCount < lines && lineLength + blank + p.text.size() > target;
      if (breakHere) {
        out += '\n';
        ++lineCount;
        lineLength = 0;
      } else {
        out += std::string(blank, ' ');
        lineLength += blank;
      }
    }
    out += p.text;
    lineLength += p.text.size();
  }
  return out;
}

Fitting Choose(const std::string& text, engine::Vec2 box, int maxLines, const Measurer& measure) {
  if (box.x <= 0 || box.y <= 0) return {text, 1};
  auto scaleOf = [&](const std::string& candidate) {
    engine::Vec2 size = measure(candidate);
    float scale = 1;
    if (size.x > box.x) scale = std::min(scale, box.x / size.x);
    if (size.y > box.y) scale = std::min(scale, box.y / size.y);
    return scale;
  };
  Fitting best{text, -1};
  Fitting split{text, -1};  // the best split inside a word
  std::string last;
  bool first = true;
  for (const Candidate& c : Candidates(text, maxLines)) {
    if (!first && c.text == last) continue;
    first = false;
    last = c.text;
    if (c.splitsWord) {
      if (best.scale >= kSplitWordBelow) continue;
      // Near-ties go to the later seam: "Humming-bird" rather than "Hum-mingbird".
      float scale = scaleOf(c.text);
      if (scale >= split.scale * 0.97f) split = {c.text, scale};
      continue;
    }
    float scale = scaleOf(c.text);
    if (best.scale < 0 || scale > best.scale * c.margin) best = {c.text, scale};
  }
  if (split.scale > best.scale * kHyphenMargin) best = split;
  best.scale = std::max(best.scale, 0.01f);
  return best;
}

Fitting Measure(engine::FontAtlas& atlas, const std::string& text, float fontSize, float characterSize,
                engine::Vec2 box, int maxLines) {
  engine::TextSettings settings;
  settings.fontSize = fontSize;
  settings.horizontalOverflow = engine::HorizontalOverflow::Overflow;
  const float unit = characterSize / kPixelsPerUnit;
  return Choose(text, box, maxLines, [&](const std::string& candidate) {
    engine::Vec2 size = engine::measureText(atlas, candidate, settings);
    return engine::Vec2{size.x * unit, size.y * unit};
  });
}

void Fit(engine::TextMesh& mesh, const std::string& text, float characterSize, engine::Vec2 box, int maxLines) {
  if (box.x <= 0 || box.y <= 0 || characterSize <= 0) {
    mesh.characterSize = characterSize;
    mesh.setText(text);
    return;
  }
  mesh.characterSize = characterSize;
  Fitting fit = Choose(text, box, maxLines, [&](const std::string& candidate) {
    mesh.setText(candidate);
    engine::Vec3 size = mesh.bounds().size();
    return engine::Vec2{size.x, size.y};
  });
  mesh.characterSize = characterSize * fit.scale;
  mesh.setText(fit.text);
}

}  // namespace TextFit
