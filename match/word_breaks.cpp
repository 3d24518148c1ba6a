// Natural break points inside one word.
#include "match/word_breaks.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "engine/text/utf8.h"

namespace WordBreaks {
namespace {

constexpr size_t kMinPart = 3;  // letters kept on each side of an added hyphen

bool IsCjk(char32_t c) {
  return (c >= 0x3040 && c <= 0x30FF) ||  // kana
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xAC00 && c <= 0xD7AF);  // hangul syllables
}

// Japanese line rules: small kana, the long-vowel mark and the middle dot never
// begin a line, and a CJK break keeps two characters on each side, so a label
// never reads "フ" / "クロウ".
constexpr size_t kMinCjkPart = 2;

bool NeverStartsALine(char32_t c) {
  static constexpr std::u32string_view kNoStart = U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶー・ヽヾゝゞ々";
  return kNoStart.find(c) != std::u32string_view::npos;
}

char32_t Lower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 32;  // Cyrillic А–Я
  if (c == 0x401) return 0x451;                 // Ё
  return c;
}

bool IsLetter(char32_t c) {
  c = Lower(c);
  return (c >= 'a' && c <= 'z') || (c >= 0xDF && c <= 0xFF && c != 0xF7) || (c >= 0x100 && c <= 0x17F) ||
         (c >= 0x430 && c <= 0x44F) || c == 0x451;
}

bool IsVowel(char32_t c) {
  c = Lower(c);
  static constexpr std::u32string_view kVowels = U"aeiouyàáâãäåæèéêëìíîïòóôõöøùúûüýÿаеёиоуыэюя";
  return kVowels.find(c) != std::u32string_view::npos;
}

// Cyrillic signs and "й" close the syllable before them; never start a line with one.
bool IsSign(char32_t c) {
  c = Lower(c);
  return c == 0x44C || c == 0x44A || c == 0x439;
}

bool IsOneSound(char32_t a, char32_t b) {
  a = Lower(a);
  b = Lower(b);
  if (b == 'h' && (a == 'c' || a == 's' || a == 't' || a == 'p' || a == 'g' || a == 'w' || a == 'r')) return true;
  return (a == 'c' && b == 'k') || (a == 'q' && b == 'u') || (a == 'n' && b == 'g');
}

// Letters that begin an English syllable together ("str" in "Breast-stroke").
bool IsOnset(const std::u32string& w, size_t from, size_t to) {
  static constexpr std::u32string_view kOnsets[] = {
      U"bl", U"br", U"ch", U"cl", U"cr", U"dr", U"fl", U"fr", U"gl", U"gr", U"ph", U"pl", U"pr", U"sc", U"sh",
      U"sk", U"sl", U"sm", U"sn", U"sp", U"st", U"sw", U"th", U"tr", U"tw", U"wh", U"chr", U"sch", U"scr",
      U"shr", U"spl", U"spr", U"str", U"thr"};
  std::u32string part;
  for (size_t k = from; k < to; ++k) part += Lower(w[k]);
  for (std::u32string_view onset : kOnsets)
    if (part == onset) return true;
  return false;
}

// The seam of each run of consonants between two vowels: before the single
// consonant (V|CV), or before the longest onset that ends the run (VC|CV,
// "Washing-ton", "Breast-stroke"), never inside a pair that is one sound.
std::vector<size_t> Seams(const std::u32string& w) {
  std::vector<size_t> out;
  for (char32_t c : w)
    if (!IsLetter(c)) return out;
  size_t i = 0;
  while (i < w.size() && !IsVowel(w[i])) ++i;
  while (i < w.size()) {
    size_t start = i;  // first consonant after a vowel
    while (start < w.size() && IsVowel(w[start])) ++start;
    size_t end = start;
    while (end < w.size() && !IsVowel(w[end])) ++end;
    if (end >= w.size()) break;  // the word ends in consonants
    size_t run = end - start;
    size_t at = end - 1;
    for (size_t k = std::min<size_t>(3, run - 1); k >= 2; --k)
      if (IsOnset(w, end - k, end)) {
        at = end - k;
        break;
      }
    if (run == 1) at = start;
    // "Tea-cher": a pair that is one sound goes to the next line whole.
    if (at > start && IsOneSound(w[at - 1], w[at])) --at;
    bool splitsSound = at > start && IsOneSound(w[at - 1], w[at]);
    if (!splitsSound && !IsSign(w[at]) && at >= kMinPart && w.size() - at >= kMinPart) out.push_back(at);
    i = end;
  }
  return out;
}

}  // namespace

std::vector<Break> Find(const std::string& word) {
  const std::u32string w = engine::decodeUtf8(word);
  std::vector<size_t> offsets;  // byte offset of each code point
  for (size_t pos = 0; pos < word.size();) {
    offsets.push_back(pos);
    engine::decodeUtf8At(word, pos);
  }
  std::vector<Break> out;
  if (w.size() != offsets.size()) return out;
  for (size_t i = 1; i < w.size(); ++i) {
    if (w[i - 1] == '-' && i >= 2 && i + 1 < w.size()) out.push_back({offsets[i], false});
    else if (IsCjk(w[i - 1]) && IsCjk(w[i]) && i >= kMinCjkPart && w.size() - i >= kMinCjkPart &&
             !NeverStartsALine(w[i]))
      out.push_back({offsets[i], false});
  }
  for (size_t at : Seams(w)) out.push_back({offsets[at], true});
  std::sort(out.begin(), out.end(), [](const Break& a, const Break& b) { return a.at < b.at; });
  return out;
}

std::string Split(const std::string& word, const Break& b) {
  return word.substr(0, b.at) + (b.addHyphen ? "-" : "") + "\n" + word.substr(b.at);
}

}  // namespace WordBreaks
