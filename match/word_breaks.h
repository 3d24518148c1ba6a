// Where a single word may be split over two lines of a small label: after a
// hyphen it already has, between two CJK characters (no hyphen needed; two on
// each side, never before a small kana or the long-vowel mark), and
// at a syllable-like seam of a Latin or Cyrillic word (a hyphen is added).
// The seams follow the usual rule of thumb: before the single consonant
// between two vowels (V|CV), or before the consonants that can begin a
// syllable at the end of a longer run (VC|CV), never inside "th", "ch", "ck"
// ..., leaving at least three letters on each side, so "Photosynthesis" may
// become "Photo-" / "synthesis" and "Breaststroke" "Breast-" / "stroke".
#pragma once
#include <string>
#include <vector>

namespace WordBreaks {

struct Break {
  size_t at = 0;          // byte offset where the second line starts
  bool addHyphen = false;  // the first line ends with an added "-"
};

// The break points of `word` (no blanks in it), in order.
std::vector<Break> Find(const std::string& word);

// `word` split at `b` into two lines.
std::string Split(const std::string& word, const Break& b);

}  // namespace WordBreaks
