// Percent-encoding for building request addresses by hand.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Encodes one query component: RFC 3986 unreserved characters (letters,
// digits, "-", ".", "_", "~") stay, every other byte becomes %XX, so a blank is
// "%20" (never "+") and "&", "=", "/" cannot break the query apart.
std::string percentEncodeComponent(std::string_view text);

// Encodes a whole address: unreserved and reserved characters (":/?#[]@!$&'()*+,;=")
// stay, anything else (blanks, non-ASCII bytes, "%" itself) becomes %XX.
std::string percentEncodeUri(std::string_view text);

}  // namespace engine
