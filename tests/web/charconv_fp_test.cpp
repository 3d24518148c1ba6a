// The web build's floating-point from_chars/to_chars, held against the
// desktop library's own on the same inputs.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>

#include "web/compat/charconv_fp.h"

namespace {

// Runs both parsers over the same characters and compares what a caller can see: the error code,
// how far reading got and the value.
template <class T>
void expectSameParse(const std::string& text, std::chars_format fmt) {
  const char* first = text.data();
  const char* last = first + text.size();
  // No case parses to -7, so a parser that writes to its output on a failure is caught by the
  // value check.
  T want = -7, got = -7;
  auto expected = std::from_chars(first, last, want, fmt);
  auto actual = aa_charconv::fromChars(first, last, got, fmt);
  EXPECT_EQ(actual.ec, expected.ec) << text;
  // The stop position is compared as an offset: "12abc" must stop at 2 and "1.2.3" at 3.
  EXPECT_EQ(actual.ptr - first, expected.ptr - first) << text;
  // NaN never equals itself, so it needs its own check.
  if (std::isnan(want)) {
    EXPECT_TRUE(std::isnan(got)) << text;
  } else {
    EXPECT_EQ(got, want) << text;  // also: left alone on an error
  }
}

template <class T>
std::string standard(T value) {
  // The shortest form of a double takes at most 24 characters, so this buffer cannot run out.
  char buf[512];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

template <class T>
std::string compat(T value) {
  char buf[512];
  auto r = aa_charconv::shortest(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

}  // namespace

TEST(CharconvCompatTest, ParsesAsTheStandardDoes) {
  const char* cases[] = {"1.5",  "-0.25", "3",    "1e3",  "2.5E-2", "abc", "+1",  " 1",    ".5",   "5.",
                         "1e",   "1e+",   "inf",  "-Infinity", "nan", "1e400", "0x10", "12abc", "-",   "1.2.3"};
  for (const char* text : cases) {
    // Fixed format reads no exponent, so "1e3" gives 1 and stops at the e, while general gives
    // 1000.
    for (auto fmt : {std::chars_format::general, std::chars_format::fixed}) {
      expectSameParse<double>(text, fmt);
      expectSameParse<float>(text, fmt);
    }
  }
}

TEST(CharconvCompatTest, WritesTheShortestTextAsTheStandardDoes) {
  // Comparing text rather than values also catches a lost sign on -0.0.
  for (double v : {0.1, 1.0 / 3, 100000.0, 1e21, 1e-7, 123.456, -0.0, 5e-324, 1.7976931348623157e308, 2.5, 42.0})
    EXPECT_EQ(compat(v), standard(v)) << v;
  // Floats need their own run: widened to double, 0.1f would no longer print as 0.1.
  for (float v : {0.1f, 16777216.0f, 3.14159f, 1e-3f, 7.0f}) EXPECT_EQ(compat(v), standard(v)) << v;
}

TEST(CharconvCompatTest, WritesFixedPrecisionAndRefusesASmallBuffer) {
  // 2.675 is stored slightly below its decimal value, so two places must give 2.67.
  for (double v : {2.675, 1.25, -0.005, 1234567.891}) {
    for (int precision : {0, 1, 2, 6}) {
      char a[64], b[64];
      auto x = std::to_chars(a, a + sizeof a, v, std::chars_format::fixed, precision);
      auto y = aa_charconv::withPrecision(b, b + sizeof b, v, std::chars_format::fixed, precision);
      EXPECT_EQ(std::string(b, y.ptr), std::string(a, x.ptr)) << v << " " << precision;
    }
  }
  // Both numbers need five characters, "123.5" and "0.125", so three cannot hold them.
  char tiny[3];
  auto r = aa_charconv::withPrecision(tiny, tiny + sizeof tiny, 123.5, std::chars_format::fixed, 1);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
  EXPECT_EQ(aa_charconv::shortest(tiny, tiny + sizeof tiny, 0.125).ec, std::errc::value_too_large);
}
