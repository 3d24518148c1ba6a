// UrlOpener: which addresses are refused, what would run, and that ended
// children are reaped.
#include "engine/device/url_opener.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "engine/core/log.h"

namespace engine {
namespace {

// Address checks are tested as a plain decision through isAllowed, then through open(), which
// passes an accepted address to the spawner given at construction. Recorder supplies a spawner
// that notes the arguments and returns 0, which counts as a successful start. The returned
// function holds a pointer to its Recorder, so the Recorder must outlive the opener. Real child
// processes come in with the last two tests, which use spawnDetached.
struct Recorder {
  std::vector<std::vector<std::string>> runs;
  UrlOpener::Spawner spawner() {
    return [this](const std::vector<std::string>& argv) {
      runs.push_back(argv);
      return pid_t{0};
    };
  }
};

TEST(UrlOpener, RefusalTable) {
  // A std::string can carry the embedded zero byte: 20 characters of address, the zero and x make
  // the length 22. Nothing is trimmed or repaired, so a blank at either end refuses the address,
  // as does an empty host or a port with a non-digit. The last row exceeds kMaxLength by the 20
  // characters of its prefix.
  const struct {
    std::string url;
    bool allowed;
  } cases[] = {
      {"https://example.com", true},
      {"http://example.com/path?q=1#top", true},
      {"HTTPS://EXAMPLE.COM/", true},
      {"HtTp://example.com", true},
      {"https://user@example.com:8443/x", true},
      {"http://[::1]:8080/", true},
      {"http://127.0.0.1/get_ads?a=%20b", true},
      {"javascript:alert(1)", false},
      {"JavaScript://example.com/%0aalert(1)", false},
      {"file:///etc/passwd", false},
      {"data:text/html,<script>alert(1)</script>", false},
      {"ftp://example.com", false},
      {"mailto:a@example.com", false},
      {"http//example.com", false},
      {"http:example.com", false},
      {"http:/example.com", false},
      {"https://", false},
      {"https:///path", false},
      {"https://:80/", false},
      {"https://example.com:/", false},
      {"https://example.com:80a/", false},
      {"http://[::1/", false},
      {" https://example.com", false},
      {"https://example.com ", false},
      {"https://exa mple.com", false},
      {"https://example.com/\tx", false},
      {"https://example.com/\nx", false},
      {"https://example.com/\r", false},
      {std::string("https://example.com/\0x", 22), false},
      {"https://example.com/\x7f", false},
      {"https://例子.com", false},
      {"-https://example.com", false},
      {"https:", false},
      {"", false},
      {"://example.com", false},
      {"https://example.com/" + std::string(UrlOpener::kMaxLength, 'a'), false},
  };
  for (const auto& c : cases) {
    std::string reason;
    EXPECT_EQ(UrlOpener::isAllowed(c.url, &reason), c.allowed) << '"' << c.url << "\" " << reason;
    if (!c.allowed) {
      EXPECT_FALSE(reason.empty()) << c.url;
    }
  }
}

TEST(UrlOpener, OpensThroughXdgOpenWithTheAddressAsOneArgument) {
  Recorder recorder;
  UrlOpener opener(recorder.spawner());
  LogCapture capture;
  // The shell characters have to arrive unexpanded, inside a single argument.
  EXPECT_TRUE(opener.open("https://example.com/a?b=1&c=$(reboot)"));
  ASSERT_EQ(recorder.runs.size(), 1u);
  EXPECT_EQ(recorder.runs[0], (std::vector<std::string>{"xdg-open", "https://example.com/a?b=1&c=$(reboot)"}));
  EXPECT_TRUE(capture.contains("opening"));
}

TEST(UrlOpener, RefusedAddressesRunNothingAndSayWhy) {
  Recorder recorder;
  UrlOpener opener(recorder.spawner());
  LogCapture capture;
  EXPECT_FALSE(opener.open("javascript:alert(1)"));
  EXPECT_FALSE(opener.open("https://example.com/\nforged [error] line"));
  EXPECT_TRUE(recorder.runs.empty());
  ASSERT_EQ(capture.count(LogLevel::Warning), 2u);
  EXPECT_TRUE(capture.contains("only http and https"));
  // The control character is shown escaped, never written raw into the log.
  EXPECT_TRUE(capture.contains("\\x0a"));
  for (const auto& line : capture.lines()) EXPECT_EQ(line.text.find('\n'), std::string::npos);
}

TEST(UrlOpener, SpawnFailureIsLogged) {
  // A spawner reports failure as a negative errno value, from which the logged text is made.
  UrlOpener opener([](const std::vector<std::string>&) { return pid_t{-ENOENT}; });
  LogCapture capture;
  EXPECT_FALSE(opener.open("https://example.com"));
  EXPECT_TRUE(capture.contains("xdg-open failed"));
  EXPECT_TRUE(capture.contains("No such file"));
}

TEST(UrlOpener, EndedChildrenAreReapedWithoutWaiting) {
  // Stands in for xdg-open: a real child that ends at once, or after a while.
  std::vector<std::string> program = {"true"};
  // program is captured by reference, so assigning it later changes what the next open() starts.
  UrlOpener opener([&](const std::vector<std::string>&) { return UrlOpener::spawnDetached(program); });
  LogCapture capture;
  ASSERT_TRUE(opener.open("https://example.com"));
  program = {"sleep", "2"};
  ASSERT_TRUE(opener.open("https://example.com"));  // also reaps, must not block on the sleeper
  // The first child may already be reaped, so only the sleeper is certain to be counted.
  EXPECT_GE(opener.runningChildren(), 1u);

  const auto start = std::chrono::steady_clock::now();
  // Polls because the moment the first child ends is unknown. The 3 s limit keeps a child that is
  // never reaped from hanging the test.
  while (opener.runningChildren() > 1 && std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    opener.reapChildren();
  }
  EXPECT_EQ(opener.runningChildren(), 1u);  // "true" reaped, "sleep" still running
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

TEST(UrlOpener, RealSpawnerReportsAMissingProgram) {
  // The failed start is reported by the call itself, not by a child that exits later.
  EXPECT_EQ(UrlOpener::spawnDetached({"aa-no-such-program-here"}), -ENOENT);
}

}  // namespace
}  // namespace engine
