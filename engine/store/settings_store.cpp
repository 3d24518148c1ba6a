// SettingsStore on SQLite: validation on open, move-aside of bad files,
// write-through with retry of failed writes.
#include "engine/store/settings_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/browser_storage.h"
#include "engine/store/data_folder.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr int kSchemaVersion = 1;
// "AAst": marks the file as ours, so a foreign database is never mistaken for it.
constexpr int kApplicationId = 0x41417374;
// One row per key. The value column has no declared type, so SQLite keeps
// each value as given: INTEGER for ints, TEXT for strings.
constexpr const char* kCreateTable =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
// A busy file (a second copy of the game) fails the write after this long;
// the write is then retried with the next one.
constexpr int kBusyTimeoutMs = 100;
// The browser's file system has no shared memory for a write-ahead log: there
// the classic rollback journal (deleted at each commit) keeps the file whole,
// and each commit is synced to the browser's storage (browser_storage.h).
#ifdef __EMSCRIPTEN__
constexpr const char* kJournalMode = "delete";
#else
constexpr const char* kJournalMode = "wal";
#endif

// A damaged file's quick check can list a hundred findings; the log gets this much.
constexpr size_t kMaxReasonChars = 240;
constexpr const char* kCheckHeading = "*** in database main ***\n";

// Failures that say nothing about the file itself.
bool isTransient(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
}

std::string errorText(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  char code[32];
  std::snprintf(code, sizeof code, " (code %d)", rc);
  return text + code;
}

std::string utcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%SZ", &tm);
  return buffer;
}

fs::path withSuffix(const fs::path& file, std::string_view suffix) {
  fs::path result = file;
  result += std::string(suffix);
  return result;
}

// Text from the file (the quick check's findings, a column or key name) as
// one short log line: lines joined with "; ", control characters blanked, at
// most kMaxReasonChars.
std::string oneLine(std::string_view text) {
  std::string line;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = std::min(text.find('\n', start), text.size());
    std::string_view part = text.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    if (!line.empty()) line += "; ";
    line += part;
    if (line.size() > kMaxReasonChars) break;
  }
  for (char& c : line) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  }
  if (line.size() > kMaxReasonChars || start <= text.size()) {
    line.resize(std::min(line.size(), kMaxReasonChars));
    line += " ...";
  }
  return line;
}

// Runs a statement expected to yield at most one row and reads its first
// column as an integer.
int queryInt(sqlite3* db, const char* sql, int64_t* out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    *out = sqlite3_column_int64(stmt, 0);
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    *out = 0;
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  return rc;
}

int stepOnce(sqlite3_stmt* stmt) {
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc;
}

}  // namespace

SettingsStore::~SettingsStore() { close(); }

bool SettingsStore::openFolder(const fs::path& folder) { return openFile(folder / kFileName); }

bool SettingsStore::openFile(const fs::path& file) {
  close();
  values_.clear();
  pendingKeys_.clear();
  pendingClear_ = false;
  failedWrites_ = 0;
  movedAside_.clear();

  fs::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  std::string why;
  if (!DataFolder::ensureWritable(folder, &why)) {
    log::error("settings store: cannot use the folder %s (%s); progress is kept in memory only "
               "and will be lost when the game closes",
               folder.c_str(), why.c_str());
    return false;
  }

  for (int attempt = 0;; ++attempt) {
    std::string reason;
    // What lies beside the file before SQLite touches it belongs to the file;
    // what a failed open leaves there is SQLite's own.
    const Companions found = companionsOf(file);
    if (attempt == 0 && hasOrphans(file, found)) {
      // SQLite would delete a -wal beside a missing file: keep it.
      if (!moveAside(file, found, "its -wal, -shm or -journal without the database")) return false;
      continue;
    }
    file_ = file;
    OpenResult result = tryOpen(file, &reason);
    reason = oneLine(reason);
    if (result == OpenResult::Ok) {
      log::info("settings store: %s (%zu keys)", file.c_str(), values_.size());
      return true;
    }
    closeDb();
    values_.clear();
    file_.clear();
    if (result == OpenResult::BadFile && attempt == 0 && moveAside(file, found, reason)) continue;
    log::error("settings store: cannot open %s (%s); progress is kept in memory only and will be "
               "lost when the game closes",
               file.c_str(), reason.c_str());
    return false;
  }
}

SettingsStore::OpenResult SettingsStore::tryOpen(const fs::path& file, std::string* reason) {
  std::error_code ec;
  const bool existed = fs::exists(file, ec);
  auto failed = [&](int rc, std::string text) {
    *reason = std::move(text);
    return existed && !isTransient(rc) ? OpenResult::BadFile : OpenResult::Unavailable;
  };

  int rc = sqlite3_open_v2(file.c_str(), &db_,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) return failed(rc, errorText(db_, rc));
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // While the file is unproven, closing must not checkpoint a WAL into it:
  // a bad file is moved aside exactly as it was found.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc != SQLITE_OK) return failed(rc, errorText(db_, rc));
  // One row of "ok", or rows of findings, each of several lines.
  std::string verdict;
  while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    std::string_view row = text ? text : "";
    // Findings come under a heading naming the schema; there is only "main".
    if (row.rfind(kCheckHeading, 0) == 0) row.remove_prefix(std::string_view(kCheckHeading).size());
    if (!verdict.empty()) verdict += '\n';
    verdict += row;
    if (verdict.size() > kMaxReasonChars) break;
  }
  const bool checked = rc == SQLITE_ROW || rc == SQLITE_DONE;
  if (!checked) verdict = errorText(db_, rc);
  sqlite3_finalize(check);
  if (!checked) return failed(rc, verdict);
  if (verdict != "ok") return failed(SQLITE_CORRUPT, "quick check: " + verdict);

  bool fresh = false;
  if (!checkSchema(&fresh, reason)) return existed ? OpenResult::BadFile : OpenResult::Unavailable;
  // Rows are tiny: small pages make each commit's -wal frame, and the
  // checkpoint that folds a thousand of them back, a quarter of the default.
  if (fresh) sqlite3_exec(db_, "PRAGMA page_size=1024", nullptr, nullptr, nullptr);

  // WAL with synchronous=NORMAL: a commit is an append to the -wal file with
  // no fsync, yet a killed process loses nothing (the OS has the pages).
  sqlite3_stmt* mode = nullptr;
  std::string modePragma = std::string("PRAGMA journal_mode=") + kJournalMode;
  rc = sqlite3_prepare_v2(db_, modePragma.c_str(), -1, &mode, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(mode);
    const unsigned char* text = rc == SQLITE_ROW ? sqlite3_column_text(mode, 0) : nullptr;
    if (!text || std::string_view(reinterpret_cast<const char*>(text)) != kJournalMode) {
      log::warn("settings store: %s cannot use a write-ahead log (%s); writes will be slower",
                file.c_str(), errorText(db_, rc).c_str());
    }
  }
  sqlite3_finalize(mode);
  if (rc != SQLITE_ROW) {
    *reason = errorText(db_, rc);
    return OpenResult::Unavailable;
  }
  rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return failed(rc, errorText(db_, rc));

  if (fresh && !createSchema(reason)) return OpenResult::Unavailable;
  if (!loadValues(reason)) return existed ? OpenResult::BadFile : OpenResult::Unavailable;
  if (!prepareStatements(reason)) return OpenResult::Unavailable;

  // Proven good: from now on closing may checkpoint as usual.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return OpenResult::Ok;
}

bool SettingsStore::checkSchema(bool* fresh, std::string* reason) {
  int64_t applicationId = 0, version = 0, objects = 0;
  int rc = queryInt(db_, "PRAGMA application_id", &applicationId);
  if (rc == SQLITE_OK) rc = queryInt(db_, "PRAGMA user_version", &version);
  if (rc == SQLITE_OK) rc = queryInt(db_, "SELECT count(*) FROM sqlite_schema", &objects);
  if (rc != SQLITE_OK) {
    *reason = errorText(db_, rc);
    return false;
  }
  if (applicationId != 0 && applicationId != kApplicationId) {
    *reason = "a database of another application";
    return false;
  }
  if (objects == 0) {
    *fresh = true;
    return true;
  }
  if (version != kSchemaVersion) {
    *reason = "schema version " + std::to_string(version) + ", expected " +
              std::to_string(kSchemaVersion);
    return false;
  }
  // Exactly the columns we write, keyed by "key".
  sqlite3_stmt* stmt = nullptr;
  rc = sqlite3_prepare_v2(db_, "SELECT name, pk FROM pragma_table_info('settings') ORDER BY cid", -1,
                          &stmt, nullptr);
  if (rc != SQLITE_OK) {
    *reason = errorText(db_, rc);
    return false;
  }
  std::string layout;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const unsigned char* name = sqlite3_column_text(stmt, 0);
    layout += name ? reinterpret_cast<const char*>(name) : "?";
    layout += sqlite3_column_int(stmt, 1) ? "* " : " ";
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) {
    *reason = errorText(db_, rc);
    return false;
  }
  if (layout != "key* value ") {
    *reason = layout.empty() ? "no settings table" : "unexpected settings columns: " + layout;
    return false;
  }
  return true;
}

bool SettingsStore::createSchema(std::string* reason) {
  std::string sql = std::string("BEGIN IMMEDIATE; ") + kCreateTable +
                    "; PRAGMA user_version=" + std::to_string(kSchemaVersion) +
                    "; PRAGMA application_id=" + std::to_string(kApplicationId) + "; COMMIT;";
  int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    *reason = "cannot create the table: " + errorText(db_, rc);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  return true;
}

bool SettingsStore::loadValues(std::string* reason) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    *reason = errorText(db_, rc);
    return false;
  }
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) continue;
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                    static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    switch (sqlite3_column_type(stmt, 1)) {
      case SQLITE_INTEGER: {
        int64_t v = sqlite3_column_int64(stmt, 1);
        if (v >= INT32_MIN && v <= INT32_MAX) {
          values_.insert_or_assign(std::move(key), Value(static_cast<int32_t>(v)));
          continue;
        }
        break;
      }
      case SQLITE_TEXT: {
        const unsigned char* text = sqlite3_column_text(stmt, 1);
        values_.insert_or_assign(
            std::move(key), Value(std::string(reinterpret_cast<const char*>(text),
                                              static_cast<size_t>(sqlite3_column_bytes(stmt, 1)))));
        continue;
      }
      default:
        break;
    }
    // A value we never write (a real, a blob, a 64-bit int): the key reads
    // as absent until the game writes it again.
    log::warn("settings store: %s: key \"%s\" holds a value that is neither a 32-bit int nor a "
              "string; ignoring it",
              file_.c_str(), oneLine(key).c_str());
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) {
    *reason = errorText(db_, rc);
    return false;
  }
  return true;
}

bool SettingsStore::prepareStatements(std::string* reason) {
  struct {
    sqlite3_stmt** target;
    const char* sql;
  } statements[] = {
      {&upsert_,
       "INSERT INTO settings(key, value) VALUES(?1, ?2) "
       "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
      {&erase_, "DELETE FROM settings WHERE key = ?1"},
      {&eraseAll_, "DELETE FROM settings"},
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
  };
  for (auto& s : statements) {
    int rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.target, nullptr);
    if (rc != SQLITE_OK) {
      *reason = errorText(db_, rc);
      return false;
    }
  }
  return true;
}

SettingsStore::Companions SettingsStore::companionsOf(const fs::path& file) {
  Companions found{};
  std::error_code ec;
  for (size_t i = 0; i < std::size(kCompanions); ++i) found[i] = fs::exists(withSuffix(file, kCompanions[i]), ec);
  return found;
}

bool SettingsStore::hasOrphans(const fs::path& file, const Companions& found) {
  // Only beside a missing file: an empty one with a hot journal or a log is
  // a store killed while it was being made, which SQLite recovers itself.
  std::error_code ec;
  return !fs::exists(file, ec) && std::find(found.begin(), found.end(), true) != found.end();
}

bool SettingsStore::moveAside(const fs::path& file, const Companions& found, const std::string& reason) {
  const std::string stamp = utcStamp();
  std::error_code ec;
  auto taken = [&](const fs::path& target) {
    if (fs::exists(target, ec)) return true;
    for (const char* companion : kCompanions) {
      if (fs::exists(withSuffix(target, companion), ec)) return true;
    }
    return false;
  };
  fs::path target = withSuffix(file, ".corrupt-" + stamp);
  for (int n = 2; taken(target); ++n) target = withSuffix(file, ".corrupt-" + stamp + "-" + std::to_string(n));

  // The companions go first and under the same base name, so SQLite would
  // open the moved set as it stood, and no -wal stays behind to be replayed
  // into the fresh store. Those the failed open made (an empty -wal, the
  // -shm index) were never the file's: they are removed, not kept.
  std::vector<std::pair<fs::path, fs::path>> moved;
  auto undo = [&] {
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) fs::rename(it->second, it->first, ec);
  };
  for (size_t i = 0; i < std::size(kCompanions); ++i) {
    fs::path from = withSuffix(file, kCompanions[i]);
    if (!fs::exists(from, ec)) continue;
    if (!found[i]) {
      fs::remove(from, ec);
      continue;
    }
    fs::path to = withSuffix(target, kCompanions[i]);
    fs::rename(from, to, ec);
    if (ec) {
      log::error("settings store: %s is not usable (%s) and cannot be moved aside: moving %s to %s failed: %s",
                 file.c_str(), reason.c_str(), from.c_str(), to.c_str(), ec.message().c_str());
      undo();
      return false;
    }
    moved.emplace_back(from, to);
  }
  if (fs::exists(file, ec)) {
    fs::rename(file, target, ec);
    if (ec) {
      log::error("settings store: %s is not usable (%s) and cannot be moved aside to %s: %s",
                 file.c_str(), reason.c_str(), target.c_str(), ec.message().c_str());
      undo();
      return false;
    }
  }
  movedAside_ = target;
  log::warn("settings store: %s is not a usable store (%s); moved it aside to %s (kept as found, with "
            "any -wal, -shm or -journal it had) and started a fresh store",
            file.c_str(), reason.c_str(), target.c_str());
  return true;
}

void SettingsStore::closeDb() {
  for (sqlite3_stmt** stmt : {&upsert_, &erase_, &eraseAll_, &begin_, &commit_, &rollback_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void SettingsStore::close() {
  if (!db_) return;
  if (!flush()) {
    log::error("settings store: closing %s with %zu unsaved writes", file_.c_str(), pendingWrites());
  }
  closeDb();
  file_.clear();
  pendingKeys_.clear();
  pendingClear_ = false;
}

int32_t SettingsStore::getInt(std::string_view key, int32_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const int32_t* v = std::get_if<int32_t>(&it->second);
  return v ? *v : fallback;
}

std::string SettingsStore::getString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(fallback);
}

bool SettingsStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

SettingsStore::Kind SettingsStore::kindOf(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return Kind::None;
  return std::holds_alternative<int32_t>(it->second) ? Kind::Int : Kind::String;
}

void SettingsStore::setInt(std::string_view key, int32_t value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), Value(value)).first;
  } else {
    it->second = value;
  }
  writeThrough(it->first);
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), Value(std::string(value))).first;
  } else {
    it->second = std::string(value);
  }
  writeThrough(it->first);
}

void SettingsStore::deleteKey(std::string_view key) {
  // Written through even when absent from memory: the file may hold a row
  // of a kind that loading ignored.
  std::string name(key);
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  writeThrough(name);
}

void SettingsStore::deleteAll() {
  values_.clear();
  if (!db_) return;
  const bool wasPending = pendingWrites() > 0;
  pendingKeys_.clear();
  if (batchDepth_ > 0) {
    pendingClear_ = true;
    return;
  }
  if (wasPending) {
    pendingClear_ = true;
    retryPending();
    return;
  }
  int rc = stepOnce(eraseAll_);
  if (rc != SQLITE_DONE) {
    pendingClear_ = true;
    noteFailure("(all keys)", sqlite3_errmsg(db_));
    return;
  }
  noteSuccess();
}

bool SettingsStore::flush() { return retryPending(); }

void SettingsStore::endBatch() {
  if (batchDepth_ > 0 && --batchDepth_ == 0) retryPending();
}

bool SettingsStore::writeKey(const std::string& key) {
  auto it = values_.find(key);
  sqlite3_stmt* stmt = it == values_.end() ? erase_ : upsert_;
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (it != values_.end()) {
    if (const int32_t* v = std::get_if<int32_t>(&it->second)) {
      sqlite3_bind_int(stmt, 2, *v);
    } else {
      const std::string& s = std::get<std::string>(it->second);
      sqlite3_bind_text(stmt, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
  }
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc == SQLITE_DONE;
}

bool SettingsStore::writeThrough(const std::string& key) {
  if (!db_) return true;
  if (batchDepth_ > 0) {
    pendingKeys_.insert(key);  // lands with the rest of the batch
    return true;
  }
  if (pendingWrites() > 0) {
    pendingKeys_.insert(key);
    return retryPending();
  }
  if (writeKey(key)) {
    noteSuccess();
    return true;
  }
  pendingKeys_.insert(key);
  noteFailure(key, sqlite3_errmsg(db_));
  return false;
}

bool SettingsStore::retryPending() {
  if (!db_ || pendingWrites() == 0) return true;
  // One transaction, so a retry lands whole or not at all.
  bool ok = stepOnce(begin_) == SQLITE_DONE;
  if (ok && pendingClear_) ok = stepOnce(eraseAll_) == SQLITE_DONE;
  for (auto it = pendingKeys_.begin(); ok && it != pendingKeys_.end(); ++it) ok = writeKey(*it);
  if (ok) ok = stepOnce(commit_) == SQLITE_DONE;
  if (!ok) {
    std::string message = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) stepOnce(rollback_);
    noteFailure(pendingKeys_.empty() ? "(all keys)" : *pendingKeys_.begin(), message.c_str());
    return false;
  }
  pendingKeys_.clear();
  pendingClear_ = false;
  noteSuccess();
  return true;
}

void SettingsStore::noteFailure(const std::string& key, const char* message) {
  // Once per run of failures: a full disk would otherwise log every write.
  if (failedWrites_++ == 0) {
    log::error("settings store: writing \"%s\" to %s failed (%s); the value is kept in memory "
               "and the write is retried with the next one",
               key.c_str(), file_.c_str(), message);
  }
}

void SettingsStore::noteSuccess() {
  syncBrowserStorage();
  if (failedWrites_ == 0) return;
  log::info("settings store: writes to %s work again after %d failed attempts; nothing pending",
            file_.c_str(), failedWrites_);
  failedWrites_ = 0;
}

}  // namespace engine
