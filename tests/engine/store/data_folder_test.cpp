// DataFolder: which folder wins, and that a missing one is made.
#include "engine/store/data_folder.h"

#include <gtest/gtest.h>

#include "tests/engine/store/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The order is override, XDG folder, home, then a relative folder as the last resort. The override
// is used as given, without the program's name added and even when relative, while a relative XDG
// path is skipped, as in the fifth row. All three come in as arguments, so no case has to change
// the process environment.
TEST(DataFolder, ResolveOrder) {
  struct Case {
    const char* overrideDir;
    const char* xdg;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/games/aa", "/xdg", "/home/p", "/games/aa"},  // --data-dir wins
      {"relative/dir", "/xdg", "/home/p", "relative/dir"},
      {"", "/xdg", "/home/p", "/xdg/answer-arena"},
      {"", "", "/home/p", "/home/p/.local/share/answer-arena"},
      {"", "not/absolute", "/home/p", "/home/p/.local/share/answer-arena"},
      {"", "", "", "answer-arena"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DataFolder::resolve(c.overrideDir, c.xdg, c.home), fs::path(c.expected))
        << c.overrideDir << " | " << c.xdg << " | " << c.home;
  }
}

TEST(DataFolder, EnsureWritableCreatesMissingFoldersAndRefusesFiles) {
  test::TempFolder dir;
  std::string error;
  const fs::path nested = dir / "a" / "b" / "answer-arena";
  EXPECT_TRUE(DataFolder::ensureWritable(nested, &error)) << error;
  EXPECT_TRUE(fs::is_directory(nested));
  EXPECT_TRUE(DataFolder::ensureWritable(nested, &error));  // already there

  // A plain file fails in two ways: as the folder itself, it exists but is the wrong kind; as a
  // parent, nothing can be created beneath it.
  test::writeBytes(dir / "file", "x");
  EXPECT_FALSE(DataFolder::ensureWritable(dir / "file", &error));
  EXPECT_EQ(error, "not a folder");
  EXPECT_FALSE(DataFolder::ensureWritable(dir / "file" / "sub", &error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
