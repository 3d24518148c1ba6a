// Wrapping and shrinking 3D text into a box.
#include "match/text_fit.h"

#include <algorithm>
#include <vector>

#include "engine/text/text_mesh.h"

namespace TextFit {

std::string Wrap(const std::string& text, int lines) {
  if (lines <= 1 || text.find('\n') != std::string::npos) return text;
  std::vector<std::string> words;
  size_t start = 0;
  while (start <= text.size()) {
    size_t blank = text.find(' ', start);
    if (blank == std::string::npos) blank = text.size();
    if (blank > start) words.push_back(text.substr(start, blank - start));
    start = blank + 1;
  }
  if (words.size() < 2) return text;
  // Greedy fill up to a target length per line (in bytes: close enough to
  // pick the break points; the measured size decides the final scale).
  const size_t target = (text.size() + static_cast<size_t>(lines) - 1) / static_cast<size_t>(lines);
  std::string out;
  size_t lineLength = 0;
  int lineCount = 1;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (lineLength > 0) {
      bool breakHere = lineCount < lines && lineLength + 1 + w.size() > target;
      if (breakHere) {
        out += '\n';
        ++lineCount;
        lineLength = 0;
      } else {
        out += ' ';
        ++lineLength;
      }
    }
    out += w;
    lineLength += w.size();
  }
  return out;
}

void Fit(engine::TextMesh& mesh, const std::string& text, float characterSize, engine::Vec2 box, int maxLines) {
  if (box.x <= 0 || box.y <= 0 || characterSize <= 0) {
    mesh.characterSize = characterSize;
    mesh.setText(text);
    return;
  }
  std::string best = text;
  float bestScale = -1;
  std::string last;
  for (int lines = 1; lines <= std::max(1, maxLines); ++lines) {
    std::string candidate = Wrap(text, lines);
    if (candidate == last) continue;
    last = candidate;
    mesh.characterSize = characterSize;
    mesh.setText(candidate);
    engine::Vec3 size = mesh.bounds().size();
    float scale = 1;
    if (size.x > box.x) scale = std::min(scale, box.x / size.x);
    if (size.y > box.y) scale = std::min(scale, box.y / size.y);
    // A wrap must win clearly to be worth a second line.
    if (scale > bestScale * 1.05f) {
      bestScale = scale;
      best = candidate;
    }
  }
  mesh.characterSize = characterSize * std::max(bestScale, 0.01f);
  mesh.setText(best);
}

}  // namespace TextFit
