// Percent-encoding of query components and whole addresses.
#include <gtest/gtest.h>

#include "engine/http/url_encode.h"

namespace engine {
namespace {

// Escapes work on UTF-8 bytes, not on characters: each Cyrillic letter takes two bytes and so
// becomes two escapes, the first being %D0%9F.
TEST(UrlEncode, ComponentKeepsOnlyUnreserved) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Pixel 7", "Pixel%207"},
      {"AZaz09-._~", "AZaz09-._~"},
      {"a&b=c/d?e", "a%26b%3Dc%2Fd%3Fe"},
      {"100%", "100%25"},
      {"+", "%2B"},
      {"Привет", "%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(percentEncodeComponent(c.in), c.out) << c.in;
}

// Here '/', '&', '=' and ':' survive, which the component form would escape. Spaces, non-ASCII
// bytes and '%' itself are still escaped.
TEST(UrlEncode, UriKeepsReservedAndEscapesTheRest) {
  EXPECT_EQ(percentEncodeUri("Android OS 13 / API-33"), "Android%20OS%2013%20/%20API-33");
  EXPECT_EQ(percentEncodeUri("a&b=c:d"), "a&b=c:d");
  EXPECT_EQ(percentEncodeUri("é"), "%C3%A9");
  EXPECT_EQ(percentEncodeUri("100%"), "100%25");
}

}  // namespace
}  // namespace engine
