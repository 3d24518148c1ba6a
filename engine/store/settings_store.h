// The persistent key-value store of 32-bit ints and strings that the game's
// progress sits on. Every value is held in memory, so reads never touch the
// disk; every write goes straight through to SQLite (one row per key, WAL,
// synchronous=NORMAL), which survives the process being killed at any moment.
//
// Ints and strings are separate kinds: getInt of a key that holds a string
// (and getString of a key that holds an int) returns the fallback, while
// hasKey is true for both. Setting a key replaces its value and its kind.
//
// A file that is not a usable store (not a database, failing the quick check,
// a foreign schema) is renamed aside with a timestamp suffix, together with the
// -wal, -shm or -journal it had, and a fresh store starts; nothing of it is
// ever deleted (only what the failed open itself left beside it). So is a
// -wal found without its database, which SQLite would otherwise delete. A folder
// that cannot be written leaves the store in memory only, so the game still
// plays. A write that fails at run time keeps the new value in memory and is
// retried with the next write. This code never removes a -wal file; SQLite
// folds it back and removes it itself on a clean close.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <iterator>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SettingsStore {
 public:
  static constexpr const char* kFileName = "settings.db";
  // The files SQLite keeps beside a database, under its name plus these.
  static constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

  enum class Kind { None, Int, String };

  // Starts empty and in memory only, until openFolder or openFile.
  SettingsStore() = default;
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Opens <folder>/settings.db, creating the folder when missing. Returns true
  // when the store is backed by the file; false means it runs in memory (the
  // log says why). Values held before the call are dropped either way.
  bool openFolder(const std::filesystem::path& folder);
  // The same for an exact file path.
  bool openFile(const std::filesystem::path& file);
  // Retries pending writes, closes the file and keeps the values in memory.
  void close();

  bool persistent() const { return db_ != nullptr; }
  // The file behind the store; empty when in memory only.
  const std::filesystem::path& file() const { return file_; }
  // Where the last open moved a bad file; empty when it did not.
  const std::filesystem::path& movedAsideTo() const { return movedAside_; }

  int32_t getInt(std::string_view key, int32_t fallback = 0) const;
  std::string getString(std::string_view key, std::string_view fallback = {}) const;
  bool hasKey(std::string_view key) const;
  Kind kindOf(std::string_view key) const;
  size_t size() const { return values_.size(); }

  void setInt(std::string_view key, int32_t value);
  void setString(std::string_view key, std::string_view value);
  void deleteKey(std::string_view key);
  void deleteAll();

  // Writes that failed and wait for the next write to be retried.
  size_t pendingWrites() const { return pendingKeys_.size() + (pendingClear_ ? 1 : 0); }
  // Retries them now; true when nothing is left pending.
  bool flush();

  // Writes made while a Batch lives (reads see them at once) land in one
  // transaction when the outermost Batch ends: a process killed at any moment
  // leaves all of them on disk or none.
  class Batch {
   public:
    explicit Batch(SettingsStore& store) : store_(store) { ++store_.batchDepth_; }
    ~Batch() { store_.endBatch(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    SettingsStore& store_;
  };

 private:
  enum class OpenResult { Ok, BadFile, Unavailable };

  OpenResult tryOpen(const std::filesystem::path& file, std::string* reason);
  bool checkSchema(bool* fresh, std::string* reason);
  bool createSchema(std::string* reason);
  bool loadValues(std::string* reason);
  bool prepareStatements(std::string* reason);
  using Companions = std::array<bool, std::size(kCompanions)>;
  static Companions companionsOf(const std::filesystem::path& file);
  // Companions beside a missing or empty file: left by a store that is gone.
  static bool hasOrphans(const std::filesystem::path& file, const Companions& found);
  bool moveAside(const std::filesystem::path& file, const Companions& found, const std::string& reason);
  void closeDb();

  // Writes one key's current in-memory value (or its absence) to the file.
  bool writeKey(const std::string& key);
  bool writeThrough(const std::string& key);
  bool retryPending();
  void endBatch();
  void noteFailure(const std::string& key, const char* message);
  void noteSuccess();

  struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Value = std::variant<int32_t, std::string>;
  std::unordered_map<std::string, Value, StringHash, std::equal_to<>> values_;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* eraseAll_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  std::filesystem::path file_;
  std::filesystem::path movedAside_;

  // Keys whose last write failed; their in-memory state is what must land.
  std::set<std::string, std::less<>> pendingKeys_;
  // A delete-all that failed: the retry clears the table first.
  bool pendingClear_ = false;
  // Failed writes in the current run of failures, so the log says it once.
  int failedWrites_ = 0;
  int batchDepth_ = 0;
};

}  // namespace engine
