// Where a line may break inside text that has no blanks: Chinese and Japanese
// break between any two characters, except that a line never starts with a
// closing bracket or quote, a comma or full stop, a small kana or the
// long-vowel mark, and never ends with an opening bracket or quote. Latin
// words and numbers (half or full width) inside such text stay whole.
#pragma once

namespace engine {

// Han ideographs, kana, hangul, CJK punctuation and the fullwidth forms.
bool isCjk(char32_t cp);

// Whether a line may start at `after` when `before` ends the previous one;
// neither is a blank (blanks are the caller's break opportunities).
bool cjkBreakAllowed(char32_t before, char32_t after);

}  // namespace engine
