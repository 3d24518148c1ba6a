// 10,000 simulated rewarded-advert cycles with random load failures, show
// failures, duplicate and late events and early exits, paid out the way the
// game does (once both the reward and the close have arrived). Reports the
// payouts against the adverts that were earned and closed (they must be
// equal) and the resident memory before and after (it must stay flat).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <memory>

#include "engine/ads/ads_system.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"

namespace {

using namespace engine;

long residentKb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

AdsSettings cycleSettings(int cycles) {
  AdsSettings s;
  s.fillRate = 0.7f;
  s.loadLatency = 0.02f;
  s.rewardedCountdown = 0.05f;
  s.lateDelay = 0.02f;
  s.autoClose = true;
  s.seed = 5;
  // Long random scripts, one entry per show.
  Random r(77);
  auto& scripts = s.scriptsFor(AdFormat::Rewarded);
  const char* dups[] = {"none", "none", "reward", "closed", "both"};
  for (int i = 0; i < cycles; ++i) {
    scripts.show.push_back(r.value() < 0.1f ? "fail" : "ok");
    scripts.duplicates.push_back(dups[r.range(0, 5)]);
    scripts.late.push_back(r.value() < 0.3f ? "reward" : "none");
  }
  return s;
}

// The game's side: pays once per show when both events have come, in
// either order, however often each comes.
struct Payer {
  bool rewardSeen = false, closeSeen = false, paid = false;
  void reset() { rewardSeen = closeSeen = paid = false; }
  bool tryPay() {
    if (paid || !rewardSeen || !closeSeen) return false;
    paid = true;
    return true;
  }
};

struct Tally {
  int64_t payouts = 0, earnedAndClosed = 0, loadFailures = 0, showFailures = 0, earlyExits = 0;
};

// One cycle: load until something fills, show, let it run (or leave early).
template <class Advance, class Sdk>
void runCycle(Sdk& sdk, Advance advance, Random& user, Tally& tally) {
  Payer payer;
  bool earned = false, closed = false, failedShow = false;
  auto ad = sdk.createRewarded("unit-3");
  bool loaded = false, failed = false;
  ad->onLoaded = [&] { loaded = true; };
  ad->onFailedToLoad = [&](const AdError&) { failed = true; };
  ad->onEarnedReward = [&](const AdReward&) {
    earned = true;
    payer.rewardSeen = true;
    tally.payouts += payer.tryPay();
  };
  ad->onClosed = [&] {
    closed = true;
    payer.closeSeen = true;
    tally.payouts += payer.tryPay();
  };
  ad->onFailedToShow = [&](const AdError&) { failedShow = true; };
  for (int attempt = 0; attempt < 50 && !loaded; ++attempt) {
    failed = false;
    ad->load();
    while (!loaded && !failed) advance();
    tally.loadFailures += failed;
  }
  if (!loaded) return;
  ad->show();
  bool leaveEarly = user.value() < 0.1f;
  for (int frame = 0; frame < 20 && !(closed && (earned || leaveEarly)) && !failedShow; ++frame) {
    advance();
    if (leaveEarly && frame == 1) {
      sdk.backOut();
      ++tally.earlyExits;
    }
  }
  for (int frame = 0; frame < 5; ++frame) advance();  // late events
  tally.showFailures += failedShow;
  tally.earnedAndClosed += earned && closed;
  ad->destroy();
}

void reportTally(benchmark::State& state, const Tally& t, long before, long after) {
  state.counters["payouts"] = static_cast<double>(t.payouts);
  state.counters["earned_and_closed"] = static_cast<double>(t.earnedAndClosed);
  state.counters["load_failures"] = static_cast<double>(t.loadFailures);
  state.counters["show_failures"] = static_cast<double>(t.showFailures);
  state.counters["early_exits"] = static_cast<double>(t.earlyExits);
  state.counters["rss_before_kb"] = static_cast<double>(before);
  state.counters["rss_after_kb"] = static_cast<double>(after);
  if (t.payouts != t.earnedAndClosed) state.SkipWithError("payouts differ from adverts earned and closed");
}

void BM_SdkCycles(benchmark::State& state) {
  const int cycles = static_cast<int>(state.range(0));
  Tally tally;
  long before = 0, after = 0;
  for (auto _ : state) {
    tally = {};
    MobileAds sdk(cycleSettings(cycles));
    before = residentKb();
    Random user(3);
    for (int i = 0; i < cycles; ++i) runCycle(sdk, [&] { sdk.advance(0.02f); }, user, tally);
    after = residentKb();
  }
  reportTally(state, tally, before, after);
}
BENCHMARK(BM_SdkCycles)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same through a scene: AdsSystem at the delivery point, the advert
// panel built and torn down for every show.
void BM_SceneCycles(benchmark::State& state) {
  const int cycles = static_cast<int>(state.range(0));
  Tally tally;
  long before = 0, after = 0;
  for (auto _ : state) {
    tally = {};
    Scene scene;
    auto* ads = scene.addSystem<AdsSystem>(cycleSettings(cycles));
    before = residentKb();
    Random user(3);
    for (int i = 0; i < cycles; ++i) runCycle(ads->sdk(), [&] { scene.step(0.02f); }, user, tally);
    after = residentKb();
  }
  reportTally(state, tally, before, after);
}
BENCHMARK(BM_SceneCycles)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
