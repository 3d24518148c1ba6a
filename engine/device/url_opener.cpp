// URL checks and the xdg-open launch.
#include "engine/device/url_opener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/log.h"

// Checks an address, hands it to a replaceable spawner as an argument list, and keeps the child's
// pid until the child has been collected. open() runs the whole path: collect earlier children,
// validate, spawn, then remember a positive pid. Ended children are collected only when
// reapChildren runs, so it has to be called now and then or they stay behind as zombies.
// spawnDetached starts a process on the desktop; under Emscripten it opens a tab and returns 0,
// since there is no child to wait for.
extern char** environ;

namespace engine {

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// For log lines: the address with anything unprintable shown as \xNN, cut
// short, so a hostile address cannot forge log lines.
std::string printable(std::string_view url) {
  std::string out;
  for (unsigned char c : url.substr(0, 200)) {
    // The backslash is escaped as well (as \x5c), so the text "\x0a" typed in an address cannot
    // pass for an escaped newline.
    if (c < 0x20 || c >= 0x7f || c == '\\') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (url.size() > 200) out += "...";
  return out;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Returns false so that each check can refuse in a single return statement; `reason` may be null.
bool refuse(std::string* reason, const char* why) {
  if (reason) *reason = why;
  return false;
}

}  // namespace

UrlOpener::UrlOpener() : UrlOpener(&UrlOpener::spawnDetached) {}

UrlOpener::UrlOpener(Spawner spawner) : spawner_(std::move(spawner)) {
  // Tests the member, because the parameter has already been moved from.
  AA_ASSERT(spawner_, "UrlOpener needs a spawner; pass UrlOpener::spawnDetached for the real one");
}

// Does not block: a child that is still running is left alone, so an open browser cannot hold up
// shutdown.
UrlOpener::~UrlOpener() { reapChildren(); }

bool UrlOpener::isAllowed(std::string_view url, std::string* reason) {
  if (url.empty()) return refuse(reason, "empty address");
  if (url.size() > kMaxLength) return refuse(reason, "address too long");
  // Unsigned, because a signed char would make bytes from 0x80 up negative and report them as
  // blanks or control characters.
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return refuse(reason, "blank or control character in the address");
    if (c >= 0x80) return refuse(reason, "non-ASCII character in the address (must be percent-encoded)");
  }
  // The scheme: a letter, then letters, digits, '+', '-' or '.', up to ':'.
  size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return refuse(reason, "no scheme");
  std::string_view scheme = url.substr(0, colon);
  if (!isLetter(scheme[0])) return refuse(reason, "malformed scheme");
  for (char c : scheme) {
    if (!isLetter(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') {
      return refuse(reason, "malformed scheme");
    }
  }
  if (!equalsIgnoringCase(scheme, "http") && !equalsIgnoringCase(scheme, "https")) {
    return refuse(reason, "only http and https addresses are opened");
  }
  std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return refuse(reason, "expected \"//\" after the scheme");
  rest.remove_prefix(2);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // Any user part ends at the last '@'; the host follows.
  size_t at = authority.rfind('@');
  std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
  std::string_view port;
  // A bracketed host contains colons itself, so the port is looked for after the ']'. "[::1]:8080"
  // has its ']' at 4, giving host "[::1]" and port ":8080"; close == 1 means "[]".
  if (!host.empty() && host.front() == '[') {
    size_t close = host.find(']');
    if (close == std::string_view::npos || close == 1) return refuse(reason, "malformed IPv6 host");
    port = host.substr(close + 1);
    host = host.substr(0, close + 1);
    if (!port.empty() && port.front() != ':') return refuse(reason, "malformed port");
  } else {
    size_t portColon = host.find(':');
    if (portColon != std::string_view::npos) {
      // The port keeps its colon, so that "host:" (port ":") can be told from "host" (no port) and
      // is refused below.
      port = host.substr(portColon);
      host = host.substr(0, portColon);
    }
  }
  if (host.empty()) return refuse(reason, "no host");
  if (!port.empty()) {
    port.remove_prefix(1);
    if (port.empty() || port.size() > 5) return refuse(reason, "malformed port");
    for (char c : port) {
      if (!isDigit(c)) return refuse(reason, "malformed port");
    }
  }
  return true;
}

bool UrlOpener::open(std::string_view url) {
  reapChildren();
  std::string reason;
  if (!isAllowed(url, &reason)) {
    log::warn("refusing to open \"%s\": %s", printable(url).c_str(), reason.c_str());
    return false;
  }
  // The address is one argument of its own, so '&' or ';' in it needs no quoting. It starts with
  // http or https by now, so it cannot be taken for an option.
  pid_t pid = spawner_({"xdg-open", std::string(url)});
  if (pid < 0) {
    log::warn("cannot open \"%s\": starting xdg-open failed (%s)", printable(url).c_str(),
              std::strerror(static_cast<int>(-pid)));
    return false;
  }
  // A 0 must not be stored: waitpid(0) would wait for any child in the game's process group.
  if (pid > 0) children_.push_back(pid);
  log::info("opening \"%s\" in the browser", printable(url).c_str());
  return true;
}

void UrlOpener::reapChildren() {
  // The index moves on only past a child that still runs; a removed slot is filled from the end
  // and has to be looked at again.
  for (size_t i = 0; i < children_.size();) {
    int status = 0;
    pid_t r = waitpid(children_[i], &status, WNOHANG);
    if (r == 0) {
      ++i;
      continue;
    }
    // Ended (r is the pid) or not ours to wait for any more (ECHILD).
    if (r > 0 && WIFEXITED(status) && WEXITSTATUS(status) != 0) {
      log::warn("xdg-open ended with status %d; the address may not have opened", WEXITSTATUS(status));
    }
    // Order does not matter, so the last pid fills the gap: with 10 ended, {10, 11, 12} becomes
    // {12, 11}.
    children_[i] = children_.back();
    children_.pop_back();
  }
}

#ifdef __EMSCRIPTEN__

namespace {

// A page cannot start programs: the address (already checked) opens in a new
// tab, without a handle back to the game's page.
EM_JS(void, aa_open_in_new_tab, (const char* url), {
  window.open(UTF8ToString(url), "_blank", "noopener");
});

}  // namespace

pid_t UrlOpener::spawnDetached(const std::vector<std::string>& argv) {
  AA_ASSERT(!argv.empty(), "spawnDetached needs the program name as argv[0]");
  // The address is the last argument; the program name has no use here.
  aa_open_in_new_tab(argv.back().c_str());
  return 0;
}

#else

pid_t UrlOpener::spawnDetached(const std::vector<std::string>& argv) {
  AA_ASSERT(!argv.empty(), "spawnDetached needs the program name as argv[0]");
  std::vector<char*> args;
  // posix_spawnp wants char* but does not write through it. The pointers refer to argv's own
  // strings, which outlive the call.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // Its own process group, so Ctrl+C on the game leaves the browser alone;
  // default signals and an empty mask, whatever the game has set.
  // (Handled signals reset on exec by themselves; ignored ones would not.)
  sigset_t none, ignorable;
  sigemptyset(&none);
  sigemptyset(&ignorable);
  for (int sig : {SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGHUP, SIGTERM}) sigaddset(&ignorable, sig);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &ignorable);
  // Group 0 means a new group numbered after the child's own pid.
  posix_spawnattr_setpgroup(&attr, 0);
  // Without its flag, each attribute set above would be ignored.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  pid_t pid = -1;
  int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number instead of setting errno; negated, it fits the Spawner
  // contract and open() can turn it back into text.
  return rc == 0 ? pid : -rc;
}

#endif

}  // namespace engine
