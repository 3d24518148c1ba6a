// Kills the game with SIGKILL at random moments of a bot run through every
// screen, over and over on one data folder, starting it again each time.
// After every kill the store opens as it is, the stage never goes back, the
// owned items never shrink, and the gold plus what the lottos have cost
// never shrinks, nor falls below what the last stage line showed: a win the
// game died on is paid at the next start. A few kills here; AA_KILL_ROUNDS=100
// (or more) for the long run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/assets/resources.h"
#include "engine/core/scene.h"
#include "engine/store/settings_store.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

int32_t Rounds() {
  const char* text = std::getenv("AA_KILL_ROUNDS");
  int32_t n = text ? std::atoi(text) : 0;
  return n > 0 ? n : 8;
}

// Starts the game on `folder` and kills it after `runFor` of wall time (or
// lets it end); returns what it printed.
std::string RunAndKill(const std::string& folder, uint64_t seed, std::chrono::milliseconds runFor) {
  std::string output;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return output;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::string seedText = std::to_string(seed);
  std::vector<std::string> args = {AA_GAME_EXE, "--headless", "--autoplay", "--levels", "100000", "--skill", "0.6",
                                   "--seed", seedText, "--data-dir", folder};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, AA_GAME_EXE, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return output;
  }
  char buffer[4096];
  auto killAt = Clock::now() + runFor;
  while (true) {
    auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(killAt - Clock::now());
    if (left.count() <= 0) break;
    timespec timeout{static_cast<time_t>(left.count() / 1000000000), static_cast<long>(left.count() % 1000000000)};
    pollfd p{fds[0], POLLIN, 0};
    if (ppoll(&p, 1, &timeout, nullptr) <= 0) continue;
    ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    output.append(buffer, static_cast<size_t>(n));
  }
  kill(pid, SIGKILL);
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return output;
}

struct Progress {
  int32_t stage = 0;
  int64_t value = 0;  // gold plus the lottos' cost so far
  std::set<std::pair<int32_t, int32_t>> owned;
};

// A tab's n-th lotto costs n thousand.
int64_t LottoCost(int32_t draws) { return 1000LL * draws * (draws + 1) / 2; }

// What the store in `folder` holds, read as the game reads it; false when it did not open cleanly.
bool ReadProgress(const std::filesystem::path& folder, Progress* out) {
  engine::SettingsStore store;
  bool opened = store.openFolder(folder);
  if (!opened || !store.movedAsideTo().empty()) return false;
  UserData::Bind(&store);
  out->stage = UserData::GetGameStage();
  out->value = UserData::GetGold() + LottoCost(UserData::GetLottoNum(0)) + LottoCost(UserData::GetLottoNum(1));
  out->owned.clear();
  for (const BallData& ball : UI_Config::ballConfig.balls)
    if (UserData::IsHasBall(ball.id)) out->owned.insert({0, ball.id});
  for (const HatData& hat : UI_Config::hatConfig.hats)
    if (UserData::IsHasHat(hat.id)) out->owned.insert({1, hat.id});
  UserData::Bind(nullptr);
  return true;
}

// The gold shown by the last stage line printed ("... gold 1234 rank ..."), or -1.
int64_t LastShownGold(const std::string& output) {
  size_t at = output.rfind(" gold ");
  if (at == std::string::npos || output.find('\n', at) == std::string::npos) return -1;
  return std::atoll(output.c_str() + at + 6);
}

TEST(KillTest, KilledAtRandomMomentsTheGameNeverLosesStageGoldOrItems) {
  engine::Resources::setSharedRoot(std::filesystem::path(AA_SOURCE_DIR) / "assets");
  {
    // The item tables, to read which items the store says are owned (booted
    // over a store of its own, which it may write to).
    engine::SettingsStore scratch;
    UserData::Bind(&scratch);
    engine::Scene scene(1);
    ASSERT_TRUE(scene.createNode("Config")->addComponent<UI_Config>()->IsLoadedDone()) << UI_Config::BootError();
    UserData::Bind(nullptr);
  }
  // A folder of this run's own: runs from other checkouts may go at the same time.
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) / ("kill_test_data_" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::mt19937 random(20261225);
  const int32_t rounds = Rounds();
  Progress before;
  int32_t stagesLines = 0;
  for (int32_t round = 0; round < rounds; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round + 1));
    std::string output = RunAndKill(folder.string(), round + 1, std::chrono::milliseconds(150 + random() % 450));
    for (size_t at = output.find("stage "); at != std::string::npos; at = output.find("\nstage ", at + 1)) ++stagesLines;
    Progress now;
    ASSERT_TRUE(ReadProgress(folder, &now)) << "the store opens as it was left";
    if (round > 0) {
      EXPECT_GE(now.stage, before.stage);
      EXPECT_GE(now.value, before.value) << "gold was lost (lotto costs counted in)";
      EXPECT_TRUE(std::includes(now.owned.begin(), now.owned.end(), before.owned.begin(), before.owned.end()));
    }
    // Gold shown after a claim is in the store (the lottos since cost at least what they took).
    if (int64_t shown = LastShownGold(output); shown >= 0) {
      EXPECT_GE(now.value, shown) << "the last stage line showed more gold than is kept";
    }
    before = now;
  }
  std::printf("kill test: %d kills, reached stage %d with %zu items; %d stage lines printed\n", rounds, before.stage,
              before.owned.size(), stagesLines);
  std::filesystem::remove_all(folder);
}

}  // namespace
