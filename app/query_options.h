// The web build's command line: the page address's query
// (?autoplay=1&levels=3&seed=5) turned into the same options as the desktop's
// arguments, so that both go through one parser and one set of checks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

// `query` is the part after "?" (a leading "?" is skipped). Keys that name an
// option of the game become "--key" (flags: when the value is empty, "1" or
// "true") or "--key value"; other keys (a link's tracking tags) are ignored,
// and so is a flag set to anything else ("0", "false"). Values are
// percent-decoded and "+" is a space.
std::vector<std::string> argumentsFromQuery(std::string_view query);

}  // namespace app
