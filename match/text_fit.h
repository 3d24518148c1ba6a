// Fits a 3D text into a box on a gate or a target: the text is wrapped into up
// to `maxLines` lines (at blanks, between CJK characters, or once inside a
// word at a natural break, see word_breaks.h) and shrunk (never grown) from `characterSize` until it
// fits, taking the wrapping that leaves the letters largest, so a long option
// stays legible at gate distance. The same choice can be replayed without a
// scene (Measure), which is how the content validator checks labels.
#pragma once
#include <functional>
#include <string>

#include "engine/core/math.h"

namespace engine {
class FontAtlas;
class TextMesh;
}  // namespace engine

namespace TextFit {

struct Fitting {
  std::string text;  // with the chosen line breaks
  float scale = 1;   // of the design character size, at most 1
};

// The size of a text in the box's units at the design size.
using Measurer = std::function<engine::Vec2(const std::string& text)>;

// The wrapping that leaves the letters largest; a wrap must win clearly.
Fitting Choose(const std::string& text, engine::Vec2 box, int maxLines, const Measurer& measure);

// Choose with the glyphs of `atlas`, as a TextMesh of `fontSize` and
// `characterSize` lays them out.
Fitting Measure(engine::FontAtlas& atlas, const std::string& text, float fontSize, float characterSize,
                engine::Vec2 box, int maxLines);

// Sets the text and the character size of `mesh`; `box` is in the text's local units.
void Fit(engine::TextMesh& mesh, const std::string& text, float characterSize, engine::Vec2 box, int maxLines);

// `text` broken at blanks and between CJK characters (see line_breaks.h) into
// `lines` lines of about equal length (fewer when there are not enough breaks).
std::string Wrap(const std::string& text, int lines);

}  // namespace TextFit
