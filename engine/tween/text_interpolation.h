// The in-between text of a text tween. Characters of the end text replace the
// start text's from the left, one UTF-8 character at a time (never a random
// character, never half a character). Rich-text tags such as <b> or
// <color=#ff0000> take no room and are never split: a tag cut open by the
// change is closed after the part shown, and reopened before the rest of the
// start text, so every in-between text is well formed.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// `t` is clamped to [0, 1]: 0 gives `from` exactly, 1 gives `to` exactly.
std::string interpolateText(std::string_view from, std::string_view to, float t);

// Visible characters of a rich text (UTF-8 characters outside tags).
size_t visibleLength(std::string_view text);

}  // namespace engine
