// Percent-encoding of query components and whole addresses.
#include "engine/http/url_encode.h"

namespace engine {
namespace {

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

bool isReserved(unsigned char c) {
  constexpr std::string_view kReserved = ":/?#[]@!$&'()*+,;=";
  return kReserved.find(static_cast<char>(c)) != std::string_view::npos;
}

template <class Keep>
std::string encode(std::string_view text, Keep keep) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Where char is signed, a byte above 127 is negative, and shifting it would index before the
    // start of kHex.
    auto c = static_cast<unsigned char>(ch);
    if (keep(c)) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      // High four bits first: byte 0xC3 gives 12 and 3, written as "%C3".
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

}  // namespace

std::string percentEncodeComponent(std::string_view text) {
  return encode(text, isUnreserved);
}

// Not idempotent: "%" is not kept, so an already encoded "%20" comes out as "%2520". Encode an
// address once.
std::string percentEncodeUri(std::string_view text) {
  return encode(text, [](unsigned char c) { return isUnreserved(c) || isReserved(c); });
}

}  // namespace engine
