// The process-wide list of texts that are never written.
#include "engine/analytics/never_log.h"

#include <cstring>
#include <vector>

namespace engine::never_log {
namespace {

// The list is built on first use, so add() also works from another file's static initializer.
std::vector<std::string>& secrets() {
  static std::vector<std::string> list;
  return list;
}

}  // namespace

void add(std::string_view secret) {
  if (secret.size() < 4) return;
  for (const auto& s : secrets())
    if (s == secret) return;
  secrets().emplace_back(secret);
}

std::string redact(std::string_view text, bool* removed) {
  std::string out(text);
  bool any = false;
  for (const auto& secret : secrets()) {
    // The search goes on after the inserted marker: a secret such as "move" also occurs inside
    // "[removed]" and would otherwise match it forever.
    for (size_t at = out.find(secret); at != std::string::npos; at = out.find(secret, at + std::strlen(kRemoved))) {
      out.replace(at, secret.size(), kRemoved);
      any = true;
    }
  }
  if (removed) *removed = any;
  return out;
}

void clear() {
  secrets().clear();
}

}  // namespace engine::never_log
