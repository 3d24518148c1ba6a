// EventLog: JSON lines on disk, records in memory, secrets removed first.
#include "engine/analytics/event_log.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/analytics/never_log.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Writes analytics events as JSON lines to a size-limited file and keeps the latest ones in
// memory. record() redacts the texts first, then builds the line, rotates the file if needed,
// writes, and stores the record. When the file cannot be opened or written, logging continues in
// memory alone.
std::string utcNow() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t seconds = system_clock::to_time_t(now);
  auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(millis));
  return text;
}

}  // namespace

EventLog::EventLog(const std::filesystem::path& file) : file_(file) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  out_.open(file, std::ios::app | std::ios::binary);
  if (!out_) log::warn("analytics: cannot append to %s; events are kept in memory only", file.c_str());
  // Appending continues an existing file, so its present size counts towards the limit.
  auto size = std::filesystem::file_size(file, ec);
  fileBytes_ = ec ? 0 : size;
}

// Keeps one older file, with ".1" added to its name; each rotation replaces the one before.
void EventLog::rotate() {
  out_.close();
  std::error_code ec;
  std::filesystem::path old = file_;
  old += ".1";
  std::filesystem::rename(file_, old, ec);
  if (ec) std::filesystem::remove(file_, ec);
  out_.open(file_, std::ios::trunc | std::ios::binary);
  fileBytes_ = 0;
  if (!out_) log::warn("analytics: cannot start a new %s; events are kept in memory only", file_.c_str());
}

EventLog EventLog::inDataFolder(const std::filesystem::path& dataFolder) {
  return EventLog(dataFolder / kFileName);
}

void EventLog::record(std::string_view sink, std::string_view event, std::string_view parameter,
                      std::string_view value, bool integer) {
  bool removed[3] = {};
  EventRecord r;
  r.time = utcNow();
  r.sink = std::string(sink);
  r.event = never_log::redact(event, &removed[0]);
  r.parameter = never_log::redact(parameter, &removed[1]);
  r.value = never_log::redact(value, &removed[2]);
  // A redacted value is no longer a number, so it is written as text.
  r.integer = integer && !removed[2];
  if (removed[0] || removed[1] || removed[2])
    log::warn("analytics: event \"%s\" of %s carried a protected identifier; it was removed", r.event.c_str(),
              r.sink.c_str());

  std::string text;
  if (out_.is_open()) {
    nlohmann::json line = {{"time", r.time}, {"sink", r.sink}, {"event", r.event}, {"param", r.parameter}};
    if (r.integer) {
      long long number = 0;
      auto parsed = std::sscanf(r.value.c_str(), "%lld", &number);
      line["value"] = parsed == 1 ? nlohmann::json(number) : nlohmann::json(r.value);
    } else {
      line["value"] = r.value;
    }
    // Invalid UTF-8 from a caller is replaced, never thrown about.
    text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    // An empty file is not rotated, so a line longer than the limit is still written. With a limit
    // of 100 and 90 bytes held, a 20-byte line rotates first.
    if (fileBytes_ > 0 && fileBytes_ + text.size() > fileLimit_) rotate();
  }
  // Asked again because rotate() may have failed to open the new file.
  if (out_.is_open()) {
    out_ << text;
    fileBytes_ += text.size();
    // Flushing each line brings a write error to light here, at the event that caused it.
    out_.flush();
    if (!out_) {
      log::warn("analytics: writing %s failed; events are kept in memory only", file_.c_str());
      // Once closed, later calls skip the file, so the warning is not repeated for every event.
      out_.close();
    }
  }
  records_.push_back(std::move(r));
  ++recorded_;
  // Drops the oldest records; recorded_ still counts them.
  if (records_.size() > memoryLimit_) records_.erase(records_.begin(), records_.begin() + (records_.size() - memoryLimit_));
}

}  // namespace engine
