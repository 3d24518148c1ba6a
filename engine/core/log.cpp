/*
 * Formats log lines and hands each to one replaceable sink, or to stderr when none is set. The
 * level functions share vwrite(), which filters and formats first and takes the lock just for the
 * output. LogCapture swaps itself in as the sink and puts the previous one back when it ends.
 */
#include "engine/core/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace engine {
namespace {

log::Sink& currentSink() {
  static log::Sink sink;
  return sink;
}
// Workers log too (the store opening, the glyph atlas): one line at a time,
// and never while the sink is being swapped.
std::recursive_mutex& sinkLock() {
  // Recursive, so a sink may itself log or call setSink() on the same thread without deadlocking.
  static std::recursive_mutex lock;
  return lock;
}
LogLevel gMinLevel = LogLevel::Info;

void vwrite(LogLevel level, const char* format, va_list args) {
  if (level < gMinLevel) return;
  char stackBuffer[512];
  va_list copy;
  // Formatting uses up a va_list, so the first pass works on a copy and args stays fresh for a
  // second pass.
  va_copy(copy, args);
  int n = std::vsnprintf(stackBuffer, sizeof stackBuffer, format, copy);
  va_end(copy);
  std::string text;
  if (n < 0) {
    text = format;
  } else if (static_cast<size_t>(n) < sizeof stackBuffer) {
    text.assign(stackBuffer, static_cast<size_t>(n));
  } else {
    // The text did not fit. For 600 characters n is 600: the string grows to 601 to make room for
    // the terminating zero, then is cut back to 600.
    text.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(n));
  }
  std::lock_guard<std::recursive_mutex> lock(sinkLock());
  if (auto& sink = currentSink()) {
    sink(level, text);
  } else {
    std::fprintf(stderr, "[%s] %s\n", log::levelName(level), text.c_str());
  }
}

}  // namespace

namespace log {

void write(LogLevel level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  vwrite(level, format, args);
  va_end(args);
}

#define AA_LOG_LEVEL_FN(fn, level)  \
  void fn(const char* format, ...) { \
    va_list args;                    \
    va_start(args, format);          \
    vwrite(level, format, args);     \
    va_end(args);                    \
  }
AA_LOG_LEVEL_FN(debug, LogLevel::Debug)
AA_LOG_LEVEL_FN(info, LogLevel::Info)
AA_LOG_LEVEL_FN(warn, LogLevel::Warning)
AA_LOG_LEVEL_FN(error, LogLevel::Error)
#undef AA_LOG_LEVEL_FN

Sink setSink(Sink sink) {
  std::lock_guard<std::recursive_mutex> lock(sinkLock());
  Sink previous = std::move(currentSink());
  currentSink() = std::move(sink);
  return previous;
}

void setMinLevel(LogLevel level) { gMinLevel = level; }

const char* levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

}  // namespace log

LogCapture::LogCapture() {
  // The sink holds a pointer to this object, so the capture must stay the current sink no longer
  // than it lives.
  previous_ = log::setSink([this](LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
  });
}

// Nested captures must end in reverse order: each puts back the sink it found, which may belong to
// an outer capture.
LogCapture::~LogCapture() { log::setSink(std::move(previous_)); }

bool LogCapture::contains(std::string_view fragment) const {
  for (const Line& line : lines_)
    if (line.text.find(fragment) != std::string::npos) return true;
  return false;
}

size_t LogCapture::count(LogLevel level) const {
  size_t n = 0;
  for (const Line& line : lines_) n += line.level == level;
  return n;
}

void assertFailed(const char* condition, const char* file, int line, const char* message) {
  // Goes straight to stderr, not through the sink, so a LogCapture cannot swallow the message
  // before the abort.
  std::fprintf(stderr, "%s:%d: assertion failed: %s\n  %s\n", file, line, condition, message);
  std::abort();
}

}  // namespace engine
