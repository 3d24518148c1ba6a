// Fits a 3D text into a box on a gate or a target: the text is wrapped at
// blanks into up to `maxLines` lines and shrunk (never grown) from
// `characterSize` until it fits, taking the wrapping that leaves the letters
// largest, so a long option stays legible at gate distance.
#pragma once
#include <string>

#include "engine/core/math.h"

namespace engine {
class TextMesh;
}

namespace TextFit {

// Sets the text and the character size of `mesh`; `box` is in the text's local units.
void Fit(engine::TextMesh& mesh, const std::string& text, float characterSize, engine::Vec2 box, int maxLines);

// `text` broken at blanks into `lines` lines of about equal length (fewer when
// there are not enough blanks).
std::string Wrap(const std::string& text, int lines);

}  // namespace TextFit
