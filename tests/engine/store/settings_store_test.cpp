// SettingsStore: values and kinds, persistence across reopen, bad files moved
// aside, an unusable folder, and writes that fail at run time.
#include "engine/store/settings_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <functional>

#include "engine/core/log.h"
#include "tests/engine/store/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

TEST(SettingsStore, AbsentKeysReadTheirDefaults) {
  TempFolder dir;
  SettingsStore store;
  ASSERT_TRUE(store.openFolder(dir.path()));
  EXPECT_EQ(store.getInt("Gold", 0), 0);
  EXPECT_EQ(store.getInt("GameStage", 1), 1);
  // Without a fallback argument a missing int reads as 0, and a missing string below as empty.
  EXPECT_EQ(store.getInt("RecentBall"), 0);
  EXPECT_EQ(store.getString("today"), "");
  EXPECT_EQ(store.getString("today_x", "2017-1-1"), "2017-1-1");
  EXPECT_FALSE(store.hasKey("Gold"));
  EXPECT_EQ(store.kindOf("Gold"), SettingsStore::Kind::None);
  // Reading with a fallback must not store the fallback.
  EXPECT_EQ(store.size(), 0u);
}

TEST(SettingsStore, IntsAndStringsAreSeparateKinds) {
  TempFolder dir;
  SettingsStore store;
  ASSERT_TRUE(store.openFolder(dir.path()));
  store.setInt("Gold", 250);
  store.setString("today", "2026-12-23");
  // The ends of the 32-bit range must come back unchanged, without wrapping or being taken for a
  // missing value.
  store.setInt("max", INT32_MAX);
  store.setInt("min", INT32_MIN);
  store.setString("empty", "");

  EXPECT_EQ(store.getInt("Gold", -1), 250);
  EXPECT_EQ(store.getInt("max"), INT32_MAX);
  EXPECT_EQ(store.getInt("min"), INT32_MIN);
  // The other kind reads as the fallback, but the key is there.
  EXPECT_EQ(store.getString("Gold", "none"), "none");
  EXPECT_EQ(store.getInt("today", 7), 7);
  EXPECT_TRUE(store.hasKey("today"));
  // An empty string is a value, not an absence.
  EXPECT_TRUE(store.hasKey("empty"));
  EXPECT_EQ(store.getString("empty", "fallback"), "");

  // Setting a key of the other kind replaces value and kind.
  store.setString("Gold", "lots");
  // A key has one kind at a time: the string has pushed out the 250, so the int read falls back to
  // -1.
  EXPECT_EQ(store.kindOf("Gold"), SettingsStore::Kind::String);
  EXPECT_EQ(store.getInt("Gold", -1), -1);
  EXPECT_EQ(store.getString("Gold"), "lots");
}

TEST(SettingsStore, DeleteKeyAndDeleteAll) {
  TempFolder dir;
  SettingsStore store;
  ASSERT_TRUE(store.openFolder(dir.path()));
  store.setInt("a", 1);
  store.setInt("b", 2);
  store.setString("c", "three");
  store.deleteKey("a");
  // Deleting a key that was never set is accepted and changes nothing.
  store.deleteKey("never-set");
  EXPECT_FALSE(store.hasKey("a"));
  EXPECT_EQ(store.getInt("a", 9), 9);
  EXPECT_TRUE(store.hasKey("b"));

  store.deleteAll();
  EXPECT_EQ(store.size(), 0u);
  EXPECT_FALSE(store.hasKey("c"));
  store.setInt("after", 5);  // the store goes on working after a wipe
  EXPECT_EQ(store.getInt("after"), 5);
}

// The first store goes through overwrites, a change of kind, a delete and a wipe, and is closed by
// the end of its scope. The second can only know what reached the file, so this checks that the
// operations were saved in the order they were made.
TEST(SettingsStore, ReopenKeepsEveryChange) {
  TempFolder dir;
  {
    SettingsStore store;
    ASSERT_TRUE(store.openFolder(dir.path()));
    // Set before the wipe, so it must not come back on reopen, while the keys set after the wipe
    // must.
    store.setInt("wiped", 1);
    store.deleteAll();
    store.setInt("Gold", 100);
    store.setInt("Gold", 120);
    store.setInt("kind", 5);
    store.setString("kind", "now a string");
    store.setInt("gone", 3);
    store.deleteKey("gone");
    store.setInt("min", INT32_MIN);
  }
  SettingsStore store;
  LogCapture capture;
  ASSERT_TRUE(store.openFolder(dir.path()));
  EXPECT_EQ(store.file(), dir / SettingsStore::kFileName);
  // Three keys remain: "Gold", "kind" and "min".
  EXPECT_EQ(store.size(), 3u);
  EXPECT_EQ(store.getInt("Gold"), 120);
  EXPECT_EQ(store.getString("kind"), "now a string");
  EXPECT_EQ(store.getInt("min"), INT32_MIN);
  EXPECT_FALSE(store.hasKey("gone"));
  EXPECT_FALSE(store.hasKey("wiped"));
  // An ordinary reopen must be silent; a warning here would mean the store mistrusts a file it
  // wrote itself.
  EXPECT_EQ(capture.count(LogLevel::Warning) + capture.count(LogLevel::Error), 0u);
}

TEST(SettingsStore, UnicodeKeysAndValuesSurviveReopen) {
  // The "mixed" row holds an accented e twice, once as a letter with a combining mark and once as
  // a single character. They look alike but differ in bytes, so the row fails if text is
  // normalised on the way.
  const std::pair<std::string, std::string> cases[] = {
      {"name_zh", "答题竞技场"},
      {"name_ja", "クイズ・アリーナ"},
      {"name_ru", "Арена ответов"},
      {"emoji", "🏆🎯 ok"},
      {"键", "value under a Chinese key"},
      {"mixed", "e\xcc\x81 and \xc3\xa9, tab\tand\nnewline"},
  };
  TempFolder dir;
  {
    SettingsStore store;
    ASSERT_TRUE(store.openFolder(dir.path()));
    for (const auto& [key, value] : cases) store.setString(key, value);
  }
  SettingsStore store;
  ASSERT_TRUE(store.openFolder(dir.path()));
  for (const auto& [key, value] : cases) EXPECT_EQ(store.getString(key), value) << key;
}

// Makes an SQLite file by hand, as another program (or an older build) might.
void makeDatabase(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  // A failed assertion here leaves only this helper, not the calling test, which would go on with
  // whatever file there is.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  // Closing the last connection also folds a -wal into the database and removes it, so the case in
  // WAL mode starts with a single file.
  sqlite3_close(db);
}

// One kind of unusable file: how to make it at the given path, and a piece of text that the
// warning about it must contain.
struct BadFileCase {
  const char* name;
  std::function<void(const fs::path& file)> make;
  const char* reasonFragment;
};

// Each case makes a bad file, notes its bytes and companions, opens a store on it and then checks
// four things: the old files are kept under a new name, nothing extra was made or left behind, the
// log explains it in short single lines, and the new store saves and reopens normally.
TEST(SettingsStore, BadFilesAreMovedAsideKeptAndReplaced) {
  const fs::path fixtures = fs::path(AA_SOURCE_DIR) / "tests/fixtures/store";
  const BadFileCase cases[] = {
      {"garbage bytes with a -wal",
       [&](const fs::path& file) {
         fs::copy_file(fixtures / "garbage.db", file);
         fs::copy_file(fixtures / "garbage.db-wal", fs::path(file.string() + "-wal"));
       },
       "not a database"},
      {"another application's database",
       [](const fs::path& file) {
         // A database that never sets user_version has 0 there, which is the number the reason
         // quotes.
         makeDatabase(file, "CREATE TABLE users(id INTEGER PRIMARY KEY, name TEXT);"
                            "INSERT INTO users VALUES(1, 'x');");
       },
       "schema version 0"},
      {"our table under an unknown schema version",
       [](const fs::path& file) {
         // The columns are fine here; the version number alone must be enough to refuse the file.
         makeDatabase(file, "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) "
                            "WITHOUT ROWID; PRAGMA user_version=7;");
       },
       "schema version 7"},
      {"a table with the wrong columns",
       [](const fs::path& file) {
         // The reverse of the case above: the version is accepted, so the columns have to be
         // checked as well.
         makeDatabase(file, "CREATE TABLE settings(name TEXT, number INTEGER); "
                            "PRAGMA user_version=1;");
       },
       "unexpected settings columns"},
      {"a foreign application id",
       [](const fs::path& file) { makeDatabase(file, "PRAGMA application_id=1234;"); },
       "another application"},
      {"garbage bytes with a -wal and a -shm",
       [&](const fs::path& file) {
         fs::copy_file(fixtures / "garbage.db", file);
         fs::copy_file(fixtures / "garbage.db-wal", fs::path(file.string() + "-wal"));
         test::writeBytes(file.string() + "-shm", std::string(64, 'S'));
       },
       "not a database"},
      {"another application's database in WAL mode",
       [](const fs::path& file) {
         // This file stays in WAL mode, so merely opening it can make a -wal and a -shm beside it.
         // The companion check below makes sure none of those remain.
         makeDatabase(file, "PRAGMA journal_mode=wal; PRAGMA application_id=1234; CREATE TABLE u(x);");
       },
       "another application"},
      {"many damaged pages: a quick check of many lines",
       [](const fs::path& file) {
         {
           SettingsStore store;
           // The inner scope closes the store before the bytes are read, so the rows are in the
           // main file and not still in the -wal.
           store.openFile(file);
           for (int i = 0; i < 400; ++i) store.setString("key" + std::to_string(i), std::string(50, 'v'));
         }
         std::string bytes = test::readBytes(file);
         // Starts at byte 3072, well past the 100-byte SQLite header, so the file still opens as a
         // database and the damage is left for the quick check to find. Hitting many places makes
         // that check report many lines, which the log must still turn into one short line.
         for (size_t page = 3; page < bytes.size() / 1024; page += 3) {
           for (size_t i = page * 1024 + 20; i < page * 1024 + 60; ++i) bytes[i] = 'A';  // cell offsets
         }
         test::writeBytes(file, bytes);
       },
       "quick check: On tree page"},
      {"damaged pages",
       [](const fs::path& file) {
         {
           SettingsStore store;
           store.openFile(file);
           for (int i = 0; i < 400; ++i) store.setString("key" + std::to_string(i), std::string(50, 'v'));
         }
         std::string bytes = test::readBytes(file);
         // Makes sure there is a second page to damage; writing past the end of the string would
         // be undefined.
         ASSERT_GT(bytes.size(), 3 * 4096u);
         for (size_t i = 4096; i < 4096 + 64; ++i) bytes[i] = '\xff';  // the second page's header
         test::writeBytes(file, bytes);
       },
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const fs::path file = dir / SettingsStore::kFileName;
    c.make(file);
    // Read before the store opens the file, since this is the only record of what the moved copy
    // has to match.
    const std::string original = test::readBytes(file);
    const bool hadWal = fs::exists(file.string() + "-wal");
    const std::string originalWal = hadWal ? test::readBytes(file.string() + "-wal") : "";
    std::vector<std::string> companions;
    // Noted before the open as well: afterwards a companion made by SQLite could not be told from
    // one that was there from the start.
    for (const char* companion : {"-wal", "-shm", "-journal"}) {
      if (fs::exists(file.string() + companion)) companions.push_back(companion);
    }

    LogCapture capture;
    SettingsStore store;
    // The open succeeds despite the bad file, because a fresh store takes its place.
    ASSERT_TRUE(store.openFile(file));
    const fs::path aside = store.movedAsideTo();
    ASSERT_FALSE(aside.empty());
    // The copy stays in the same folder, where the player's other data is.
    EXPECT_EQ(aside.parent_path(), file.parent_path());
    EXPECT_NE(aside.filename().string().find("settings.db.corrupt-"), std::string::npos);
    // Kept byte for byte, with its -wal under the matching name.
    EXPECT_EQ(test::readBytes(aside), original);
    if (hadWal) {
      EXPECT_EQ(test::readBytes(aside.string() + "-wal"), originalWal);
    }
    // Exactly the companions it had: none that the failed open made, none
    // left behind for the fresh store to replay.
    for (const char* companion : {"-wal", "-shm", "-journal"}) {
      const bool had = std::find(companions.begin(), companions.end(), companion) != companions.end();
      EXPECT_EQ(fs::exists(aside.string() + companion), had) << companion;
    }

    // One warn line names both paths and the reason.
    bool named = false;
    for (const auto& line : capture.lines()) {
      // All three must be in the same line; a path in one message and the reason in another do not
      // count.
      if (line.level == LogLevel::Warning && line.text.find(file.string()) != std::string::npos &&
          line.text.find(aside.string()) != std::string::npos &&
          line.text.find(c.reasonFragment) != std::string::npos) {
        named = true;
      }
    }
    EXPECT_TRUE(named);
    // Applies to every captured line, not just the warning: SQLite's report can run over many
    // lines, so it has to be flattened and cut before logging.
    for (const auto& line : capture.lines()) {
      EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
      EXPECT_LT(line.text.size(), 600u) << line.text;
    }

    // A fresh store took its place and works as usual from now on.
    EXPECT_EQ(store.size(), 0u);
    store.setInt("Gold", 3);
    // Closed first, so that the second store reads what was saved and does not share the file with
    // the first.
    store.close();
    SettingsStore again;
    ASSERT_TRUE(again.openFile(file));
    // The replacement must pass the same checks as any other file, or each start would move the
    // store aside again and lose its values.
    EXPECT_TRUE(again.movedAsideTo().empty());
    EXPECT_EQ(again.getInt("Gold"), 3);
  }
}

// Recreates a -wal whose database is gone, once with no file beside it and once with an empty one.
// In both cases the old value 99 must not appear in the new store.
TEST(SettingsStore, AWalWithoutItsDatabaseIsKeptAsideNotReplayedNorDeleted) {
  for (bool emptyFile : {false, true}) {
    SCOPED_TRACE(emptyFile ? "beside an empty file" : "beside no file");
    TempFolder dir;
    const fs::path file = dir / SettingsStore::kFileName;
    const std::string wal = file.string() + "-wal";
    std::string staleWal;
    {
      SettingsStore store;
      ASSERT_TRUE(store.openFile(file));
      store.setInt("Gold", 99);
      // Must be read while the store is open: a clean close folds the -wal into the database and
      // deletes it.
      staleWal = test::readBytes(wal);  // as a killed game leaves it
    }
    ASSERT_FALSE(staleWal.empty());
    fs::remove(file);
    if (emptyFile) test::writeBytes(file, "");
    // Put back after the store has closed, since that close removed the real one.
    test::writeBytes(wal, staleWal);

    LogCapture capture;
    SettingsStore store;
    ASSERT_TRUE(store.openFile(file));
    EXPECT_EQ(store.size(), 0u);
    if (emptyFile) {
      // An empty file is how a store killed while it was being made is left:
      // SQLite's own recovery runs on it in place, and nothing moves aside.
      EXPECT_TRUE(store.movedAsideTo().empty());
      continue;
    }
    const fs::path aside = store.movedAsideTo();
    ASSERT_FALSE(aside.empty());
    // Named after the new path although no database was moved there, so the -wal is found in the
    // same place as in the other cases.
    EXPECT_EQ(test::readBytes(aside.string() + "-wal"), staleWal);
    EXPECT_TRUE(capture.contains("without the database"));
    store.setInt("Gold", 3);
    store.close();
    SettingsStore again;
    ASSERT_TRUE(again.openFile(file));
    EXPECT_EQ(again.getInt("Gold"), 3);
    EXPECT_TRUE(again.movedAsideTo().empty());
  }
}

TEST(SettingsStore, MovingAsideNeverOverwritesAnEarlierCopy) {
  const fs::path fixtures = fs::path(AA_SOURCE_DIR) / "tests/fixtures/store";
  TempFolder dir;
  const fs::path file = dir / SettingsStore::kFileName;
  LogCapture capture;
  std::vector<fs::path> asides;
  // Three rounds, because the first copy has nothing to collide with, the second meets one earlier
  // copy and the third meets two.
  for (int i = 0; i < 3; ++i) {
    // Overwriting is needed from the second round on, as the previous store left a fresh database
    // at this path.
    fs::copy_file(fixtures / "garbage.db", file, fs::copy_options::overwrite_existing);
    SettingsStore store;
    ASSERT_TRUE(store.openFile(file));
    asides.push_back(store.movedAsideTo());
  }
  // The same second gives the same stamp; each copy still gets its own name.
  EXPECT_NE(asides[0], asides[1]);
  EXPECT_NE(asides[1], asides[2]);
  for (const auto& aside : asides) EXPECT_TRUE(fs::exists(aside)) << aside;
}

TEST(SettingsStore, ValuesOfAnUnknownTypeAreIgnoredNotFatal) {
  TempFolder dir;
  const fs::path file = dir / SettingsStore::kFileName;
  {
    SettingsStore store;
    ASSERT_TRUE(store.openFile(file));
    store.setInt("good", 1);
  }
  // Written through SQLite directly, because the store's own calls cannot produce such values.
  // 5000000000 is an integer but lies above the int limit of 2147483647, so it is refused as well,
  // not cut down to 32 bits.
  makeDatabase(file, "INSERT INTO settings VALUES('wide', 5000000000), ('real', 1.5), "
                     "('blob', x'00ff');");
  LogCapture capture;
  SettingsStore store;
  ASSERT_TRUE(store.openFile(file));
  // One bad row must not cost the player the rest: the file stays in place and "good" is still
  // read.
  EXPECT_TRUE(store.movedAsideTo().empty());
  EXPECT_EQ(store.getInt("good"), 1);
  EXPECT_FALSE(store.hasKey("wide"));
  // One warning for each of the three rows.
  EXPECT_EQ(capture.count(LogLevel::Warning), 3u);
  EXPECT_TRUE(capture.contains("\"wide\""));
  // Writing the key again replaces the bad row; deleting removes it.
  store.setInt("wide", 2);
  // The key was ignored on loading, so the store does not hold it, yet the delete still has to
  // reach the file. The single warning after the reopen proves that it did.
  store.deleteKey("real");
  store.close();
  LogCapture quiet;
  SettingsStore again;
  ASSERT_TRUE(again.openFile(file));
  EXPECT_EQ(again.getInt("wide"), 2);
  EXPECT_EQ(quiet.count(LogLevel::Warning), 1u);  // only "blob" is left
}

// The open reports failure, but the store remains usable: values can be set, read and deleted for
// as long as it lives, with one error in the log to say that they will not be kept.
TEST(SettingsStore, UnwritableFolderRunsInMemory) {
  TempFolder dir;
  test::writeBytes(dir / "plain-file", "x");
  // A folder under a plain file can never be created, even by root.
  const fs::path folder = dir / "plain-file" / "answer-arena";
  LogCapture capture;
  SettingsStore store;
  EXPECT_FALSE(store.openFolder(folder));
  EXPECT_FALSE(store.persistent());
  EXPECT_EQ(capture.count(LogLevel::Error), 1u);
  EXPECT_TRUE(capture.contains(folder.string()));
  EXPECT_TRUE(capture.contains("in memory only"));

  store.setInt("Gold", 7);
  store.setString("today", "2026-12-23");
  EXPECT_EQ(store.getInt("Gold"), 7);
  EXPECT_EQ(store.getString("today"), "2026-12-23");
  store.deleteKey("Gold");
  EXPECT_FALSE(store.hasKey("Gold"));
  // With no file behind the store there is nothing to write later, so changes must not pile up as
  // pending.
  EXPECT_EQ(store.pendingWrites(), 0u);
}

TEST(SettingsStore, MissingFolderIsCreated) {
  TempFolder dir;
  const fs::path folder = dir / "nested" / "answer-arena";
  SettingsStore store;
  ASSERT_TRUE(store.openFolder(folder));
  // Opening creates the missing parents and the database file too, before any value is set.
  EXPECT_TRUE(fs::is_regular_file(folder / SettingsStore::kFileName));
}

// Caps this process's file size so that the store's next writes hit the
// limit as on a full disk, and lifts the cap when it goes out of scope.
class FileSizeCap {
 public:
  // The signal is ignored before the limit drops: going over the limit raises SIGXFSZ, which by
  // default ends the process, while ignoring it makes the write fail with an error the store can
  // handle. The cap holds for every file this process writes, so keep its scope small.
  explicit FileSizeCap(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit capped = saved_;
    // Only the soft limit is lowered. The hard limit stays as it was, so the old value can be
    // restored without special rights.
    capped.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &capped);
  }
  ~FileSizeCap() { lift(); }
  // Can be called early, to watch the store recover, and runs again from the destructor, where the
  // flag makes it do nothing. The limit goes back first, so the signal stays ignored for as long
  // as the cap is in force.
  void lift() {
    if (lifted_) return;
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
    lifted_ = true;
  }

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = SIG_DFL;
  bool lifted_ = false;
};

// Writes that fail must go on working in memory, stay queued, and reach the file in full once
// there is room. The checks inside the scope look at memory and the log; the ones after the reopen
// look at the disk.
TEST(SettingsStore, FailedWritesStayInMemoryAndAreRetried) {
  TempFolder dir;
  const fs::path file = dir / SettingsStore::kFileName;
  const std::string big(512 * 1024, 'g');
  {
    SettingsStore store;
    ASSERT_TRUE(store.openFile(file));
    store.setInt("before", 1);
    // Saved before the cap, so that deleting it later is a change the file still has to receive.
    store.setInt("doomed", 1);

    LogCapture capture;
    // Capped at the present size of the -wal, so whatever has to be appended to it fails. Declared
    // after the store, so even when the test ends early the cap is lifted before the store closes.
    FileSizeCap cap(fs::file_size(file.string() + "-wal"));
    store.setString("big", big);  // needs far more -wal than the cap allows
    store.setInt("during", 2);
    // A delete has to be queued like a value; if it were dropped, the key would return on the next
    // open.
    store.deleteKey("doomed");
    EXPECT_GT(store.pendingWrites(), 0u);
    EXPECT_EQ(store.getString("big"), big);
    EXPECT_EQ(store.getInt("during"), 2);
    EXPECT_FALSE(store.hasKey("doomed"));
    // Said once, not once per write.
    EXPECT_EQ(capture.count(LogLevel::Error), 1u);
    EXPECT_TRUE(capture.contains("\"big\""));
    EXPECT_TRUE(capture.contains("retried"));

    cap.lift();
    // An ordinary write is enough to retry the others; nobody has to call flush.
    store.setInt("after", 3);  // carries the pending writes with it
    EXPECT_EQ(store.pendingWrites(), 0u);
    EXPECT_TRUE(capture.contains("work again"));
  }
  SettingsStore store;
  ASSERT_TRUE(store.openFile(file));
  EXPECT_TRUE(store.movedAsideTo().empty());
  EXPECT_EQ(store.getInt("before"), 1);
  EXPECT_EQ(store.getString("big"), big);
  EXPECT_EQ(store.getInt("during"), 2);
  EXPECT_EQ(store.getInt("after"), 3);
  EXPECT_FALSE(store.hasKey("doomed"));
}

// The order matters here: the wipe fails first and a key is set after it. A retry has to clear the
// 50 old rows and still keep "kept"; wiping last would lose it, and skipping the wipe would bring
// the old rows back.
TEST(SettingsStore, FailedDeleteAllIsRetried) {
  TempFolder dir;
  const fs::path file = dir / SettingsStore::kFileName;
  {
    SettingsStore store;
    ASSERT_TRUE(store.openFile(file));
    for (int i = 0; i < 50; ++i) store.setString("old" + std::to_string(i), std::string(2000, 'o'));
    LogCapture capture;
    FileSizeCap cap(fs::file_size(file.string() + "-wal"));
    store.deleteAll();
    store.setInt("kept", 1);
    EXPECT_GT(store.pendingWrites(), 0u);
    // Memory shows the wipe at once, although the file still holds the old rows.
    EXPECT_EQ(store.size(), 1u);
    cap.lift();
    // The other way to retry: an explicit flush, which reports true once the queued changes are
    // written.
    EXPECT_TRUE(store.flush());
  }
  SettingsStore store;
  ASSERT_TRUE(store.openFile(file));
  // Exactly one key on disk, so the 50 old ones are gone from the file too.
  EXPECT_EQ(store.size(), 1u);
  EXPECT_EQ(store.getInt("kept"), 1);
}

}  // namespace
}  // namespace engine
