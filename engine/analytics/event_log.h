// Where the desktop stand-ins of the analytics and attribution SDKs put their
// events: one JSON line per event appended to a file (normally
// "analytics_events.jsonl" in the data folder), and the same records kept in
// memory for tests. Each line holds the time (UTC, ISO 8601), the sink's
// name, the event, its parameter and the value:
//   {"time":"2026-12-23T16:55:01.123Z","sink":"analytics","event":"GameLevel","param":"Start","value":"level_3"}
// Listed secrets (never_log.h) are removed from every field first, with a
// warning that does not repeat them. The file is capped: once it passes the
// file limit it becomes "<file>.1" (replacing an older one) and a new file
// starts, so at most about twice the limit is ever kept on disk.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct EventRecord {
  std::string time;
  std::string sink;
  std::string event;
  std::string parameter;
  std::string value;
  bool integer = false;  // the value is a number (written without quotes)
};

class EventLog {
 public:
  static constexpr const char* kFileName = "analytics_events.jsonl";

  // In memory only.
  EventLog() = default;
  // Appends to `file`; when it cannot be opened the log says so once and
  // events stay in memory.
  explicit EventLog(const std::filesystem::path& file);
  // <data folder>/analytics_events.jsonl
  static EventLog inDataFolder(const std::filesystem::path& dataFolder);

  void record(std::string_view sink, std::string_view event, std::string_view parameter, std::string_view value,
              bool integer = false);

  const std::vector<EventRecord>& records() const { return records_; }
  // Every record made, also those the memory cap has let go: records() holds
  // the last min(recorded(), limit) of them.
  uint64_t recorded() const { return recorded_; }
  const std::filesystem::path& file() const { return file_; }
  bool writing() const { return out_.is_open(); }
  // Caps what is kept in memory (the oldest go first).
  void setMemoryLimit(size_t records) { memoryLimit_ = records; }
  static constexpr uint64_t kFileLimit = 1u << 20;
  void setFileLimit(uint64_t bytes) { fileLimit_ = bytes; }

 private:
  std::filesystem::path file_;
  std::ofstream out_;
  std::vector<EventRecord> records_;
  size_t memoryLimit_ = 10000;
  uint64_t recorded_ = 0;
  uint64_t fileLimit_ = kFileLimit;
  uint64_t fileBytes_ = 0;
  void rotate();
};

}  // namespace engine
