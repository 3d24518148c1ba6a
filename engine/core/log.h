// Logging and asserts. Two tiers: programmer errors assert with a message that
// says how to fix the call; bad data logs the file and field and falls back.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

namespace log {

// printf-style; every line goes to the current sink (stderr by default).
void write(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void debug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void info(const char* format, ...) __attribute__((format(printf, 1, 2)));
void warn(const char* format, ...) __attribute__((format(printf, 1, 2)));
void error(const char* format, ...) __attribute__((format(printf, 1, 2)));

using Sink = std::function<void(LogLevel, std::string_view)>;
// Replaces the sink and returns the previous one.
Sink setSink(Sink sink);
// Lines below this level are dropped before formatting.
void setMinLevel(LogLevel level);
const char* levelName(LogLevel level);

}  // namespace log

// Collects log lines while it lives, instead of printing them. Tests use it to
// silence expected failures and to check what was reported.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    LogLevel level;
    std::string text;
  };
  const std::vector<Line>& lines() const { return lines_; }
  // True when some captured line contains `fragment`.
  bool contains(std::string_view fragment) const;
  size_t count(LogLevel level) const;

 private:
  std::vector<Line> lines_;
  log::Sink previous_;
};

[[noreturn]] void assertFailed(const char* condition, const char* file, int line, const char* message);

}  // namespace engine

// Programmer errors only; the message says how to fix the call.
#define AA_ASSERT(condition, message)                                           \
  do {                                                                          \
    if (!(condition)) ::engine::assertFailed(#condition, __FILE__, __LINE__, message); \
  } while (0)
