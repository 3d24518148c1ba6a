// Opens web addresses in the desktop's browser with xdg-open, started through
// posix_spawnp (never a shell). Only http and https addresses with a host are
// opened; anything else is refused with a log line. The spawner can be
// replaced, so a test sees what would run without starting a browser.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UrlOpener {
 public:
  static constexpr size_t kMaxLength = 8192;

  // Starts argv[0] (searched on PATH) with argv. Returns the child's pid,
  // 0 when there is no child to wait for, or a negative errno on failure.
  using Spawner = std::function<pid_t(const std::vector<std::string>& argv)>;

  UrlOpener();
  explicit UrlOpener(Spawner spawner);
  ~UrlOpener();
  UrlOpener(const UrlOpener&) = delete;
  UrlOpener& operator=(const UrlOpener&) = delete;

  // True when the address was handed to the browser.
  bool open(std::string_view url);

  // Strict check: printable ASCII only (no blanks or control characters), the
  // scheme http or https in any case, then "//" and a non-empty host. On
  // refusal says why in `reason`.
  static bool isAllowed(std::string_view url, std::string* reason);

  // Collects children that have ended, without waiting for the others.
  void reapChildren();
  size_t runningChildren() const { return children_.size(); }

  // The real spawner: posix_spawnp with stdin from /dev/null, its own process
  // group and default signal handling.
  static pid_t spawnDetached(const std::vector<std::string>& argv);

 private:
  Spawner spawner_;
  std::vector<pid_t> children_;
};

}  // namespace engine
