// Kills a writing process with SIGKILL at random moments, over and over on the
// same file, and checks after every kill that each write it reported is in
// the store and that the file opens cleanly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <string>

#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "tests/engine/store/temp_folder.h"

extern char** environ;

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

struct ChildRun {
  std::string output;
  bool killed = false;  // ended by our SIGKILL, not on its own
  int status = 0;
};

// Starts store_writer at `firstIndex`, lets it run for `runFor` (counted from
// its first printed write when `fromFirstWrite`, else from the start), kills
// it and returns everything it printed.
ChildRun runAndKill(const std::string& folder, long firstIndex, std::chrono::microseconds runFor,
                    bool fromFirstWrite) {
  ChildRun run;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  std::string index = std::to_string(firstIndex);
  char* argv[] = {const_cast<char*>(AA_STORE_WRITER), const_cast<char*>(folder.c_str()),
                  index.data(), nullptr};
  pid_t pid = -1;
  int rc = posix_spawn(&pid, AA_STORE_WRITER, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return run;
  }

  char buffer[4096];
  auto killAt = Clock::now() + (fromFirstWrite ? std::chrono::seconds(10) : runFor);
  bool open = true;
  while (open) {
    if (fromFirstWrite && !run.output.empty()) {
      killAt = Clock::now() + runFor;
      fromFirstWrite = false;
    }
    auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(killAt - Clock::now());
    if (left.count() <= 0) break;
    timespec timeout{static_cast<time_t>(left.count() / 1000000000),
                     static_cast<long>(left.count() % 1000000000)};
    pollfd p{fds[0], POLLIN, 0};
    if (ppoll(&p, 1, &timeout, nullptr) <= 0) continue;
    ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) open = false;  // the child ended on its own
    else run.output.append(buffer, static_cast<size_t>(n));
  }
  kill(pid, SIGKILL);
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) run.output.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  waitpid(pid, &run.status, 0);
  run.killed = WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL;
  return run;
}

TEST(SettingsStoreDurability, EveryReportedWriteSurvivesSigkill) {
  constexpr int kKills = 120;
  test::TempFolder dir;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  // Mostly kills among the writes; one in eight lands during start-up and open.
  std::uniform_int_distribution<int> writeMicros(0, 8000);
  std::uniform_int_distribution<int> startMicros(0, 4000);
  std::uniform_int_distribution<int> early(0, 7);

  std::map<std::string, std::string> reported;
  long lastCounter = -1;
  size_t totalWrites = 0;
  const auto started = Clock::now();
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    const bool duringStart = early(rng) == 0;
    const int micros = duringStart ? startMicros(rng) : writeMicros(rng);
    ChildRun run = runAndKill(dir.path().string(), lastCounter + 1,
                              std::chrono::microseconds(micros), !duringStart);
    ASSERT_TRUE(run.killed) << "store_writer ended by itself, status " << run.status;

    // Only whole lines count: a cut-off line was a write not yet reported.
    size_t begin = 0;
    for (size_t end; (end = run.output.find('\n', begin)) != std::string::npos; begin = end + 1) {
      std::string line = run.output.substr(begin, end - begin);
      size_t space = line.find(' ');
      ASSERT_NE(space, std::string::npos) << line;
      std::string key = line.substr(0, space);
      std::string value = line.substr(space + 1);
      if (key == "counter") lastCounter = std::stol(value);
      else reported[key] = value;
      ++totalWrites;
    }

    LogCapture capture;
    SettingsStore store;
    ASSERT_TRUE(store.openFolder(dir.path()));
    ASSERT_TRUE(store.movedAsideTo().empty());
    for (const auto& line : capture.lines()) ASSERT_LT(line.level, LogLevel::Warning) << line.text;
    for (const auto& [key, value] : reported) {
      if (key[0] == 'n') ASSERT_EQ(std::to_string(store.getInt(key, -1)), value) << key;
      else ASSERT_EQ(store.getString(key), value) << key;
    }
    // The counter may be one ahead: written, but killed before it was printed.
    if (lastCounter >= 0) {
      const int32_t counter = store.getInt("counter", -1);
      ASSERT_TRUE(counter == lastCounter || counter == lastCounter + 1)
          << counter << " after reported " << lastCounter;
    }
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  RecordProperty("reported_writes", static_cast<int>(totalWrites));
  std::printf("%d kills, %zu reported writes, %.1f s\n", kKills, totalWrites, seconds);
  EXPECT_GT(totalWrites, static_cast<size_t>(kKills));
}

}  // namespace
}  // namespace engine
