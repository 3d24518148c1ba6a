// Floating-point std::from_chars and std::to_chars for the web build, whose
// libc++ (Emscripten 3.1.6) has only the integer ones. Included first in every
// C++ file of that build (cmake/web.cmake); the std overloads exist only where
// the library lacks them (__cpp_lib_to_chars), while aa_charconv is always
// there, so the desktop tests can hold it against the real functions. It
// reads and writes through strtod and snprintf, which match the standard's
// text in the "C" locale, the only one the browser's C library has.
#pragma once

#ifdef __cplusplus
#include <charconv>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace aa_charconv {

using std::chars_format;
using std::errc;
using std::from_chars_result;
using std::to_chars_result;
using std::memcpy;
using std::strlen;
using std::malloc;
using std::free;
using std::strtod;
using std::strtof;
using std::snprintf;

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the longest prefix that from_chars accepts, 0 for none.
inline size_t scanNumber(const char* first, const char* last, chars_format fmt) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  auto word = [&](const char* w) {
    size_t n = strlen(w);
    if (static_cast<size_t>(last - p) < n) return false;
    for (size_t i = 0; i < n; ++i)
      if ((p[i] | 0x20) != w[i]) return false;
    return true;
  };
  if (word("infinity")) return static_cast<size_t>(p + 8 - first);
  if (word("inf")) return static_cast<size_t>(p + 3 - first);
  if (word("nan")) return static_cast<size_t>(p + 3 - first);
  size_t digits = 0;
  while (p != last && isDigit(*p)) ++p, ++digits;
  if (p != last && *p == '.') {
    ++p;
    while (p != last && isDigit(*p)) ++p, ++digits;
  }
  if (digits == 0) return 0;
  if ((static_cast<int>(fmt) & static_cast<int>(chars_format::scientific)) && p != last && (*p == 'e' || *p == 'E')) {
    const char* e = p + 1;
    if (e != last && (*e == '+' || *e == '-')) ++e;
    if (e != last && isDigit(*e)) {
      while (e != last && isDigit(*e)) ++e;
      p = e;
    }
  }
  return static_cast<size_t>(p - first);
}

template <class T>
from_chars_result fromChars(const char* first, const char* last, T& value, chars_format fmt) {
  size_t n = scanNumber(first, last, fmt);
  if (n == 0) return {first, errc::invalid_argument};
  char local[64];
  char* text = n < sizeof local ? local : static_cast<char*>(malloc(n + 1));
  memcpy(text, first, n);
  text[n] = '\0';
  errno = 0;
  T parsed = sizeof(T) == sizeof(float) ? static_cast<T>(strtof(text, nullptr)) : static_cast<T>(strtod(text, nullptr));
  bool range = errno == ERANGE;
  if (text != local) free(text);
  if (range) return {first + n, errc::result_out_of_range};
  value = parsed;
  return {first + n, errc{}};
}

template <class T>
to_chars_result put(char* first, char* last, const char* text, size_t n) {
  if (static_cast<size_t>(last - first) < n) return {last, errc::value_too_large};
  memcpy(first, text, n);
  return {first + n, errc{}};
}

// The shortest text that reads back as the same value, fixed or scientific,
// whichever is shorter (fixed on a tie), as the standard's plain to_chars.
template <class T>
to_chars_result shortest(char* first, char* last, T value) {
  char best[400];
  int bestLen = -1;
  for (const char* style : {"%.*f", "%.*e"}) {
    for (int precision = 0; precision <= 17 + 325; ++precision) {
      if (style[3] == 'e' && precision > 17) break;
      char text[400];
      int len = snprintf(text, sizeof text, style, precision, static_cast<double>(value));
      if (len <= 0 || len >= static_cast<int>(sizeof text)) break;
      T back = sizeof(T) == sizeof(float) ? static_cast<T>(strtof(text, nullptr)) : static_cast<T>(strtod(text, nullptr));
      if (back != value) continue;
      if (bestLen < 0 || len < bestLen) {
        memcpy(best, text, static_cast<size_t>(len) + 1);
        bestLen = len;
      }
      break;
    }
  }
  if (bestLen < 0) bestLen = snprintf(best, sizeof best, "%g", static_cast<double>(value));
  return put<T>(first, last, best, static_cast<size_t>(bestLen));
}

template <class T>
to_chars_result withPrecision(char* first, char* last, T value, chars_format fmt, int precision) {
  const char* style = fmt == chars_format::fixed ? "%.*f" : fmt == chars_format::scientific ? "%.*e" : "%.*g";
  char text[400];
  int len = snprintf(text, sizeof text, style, precision, static_cast<double>(value));
  if (len < 0 || len >= static_cast<int>(sizeof text)) return {last, errc::value_too_large};
  return put<T>(first, last, text, static_cast<size_t>(len));
}

}  // namespace aa_charconv

#if !defined(__cpp_lib_to_chars)
namespace std {

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
  return ::aa_charconv::fromChars(first, last, value, fmt);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format fmt = chars_format::general) {
  return ::aa_charconv::fromChars(first, last, value, fmt);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return ::aa_charconv::shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
  return ::aa_charconv::shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt, int precision) {
  return ::aa_charconv::withPrecision(first, last, value, fmt, precision);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format fmt, int precision) {
  return ::aa_charconv::withPrecision(first, last, value, fmt, precision);
}

}  // namespace std

#endif
#endif
