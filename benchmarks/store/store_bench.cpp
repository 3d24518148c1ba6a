// SettingsStore speed: a write goes through to SQLite at once; a read never
// leaves memory. The write benchmarks also report the median and p99 of single
// writes, timed one by one, since a rare slow write (a checkpoint) is what a
// frame would feel.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/settings_store.h"

namespace {

namespace fs = std::filesystem;

// Times writes and reads of a SettingsStore kept in a temporary folder of its own. Each benchmark
// declares its BenchFolder before the store, so the store is destroyed first and the folder is
// removed after it. The write benchmarks hand a callable to timedWrites, which passes it a rising
// counter and turns the single timings into counters; the read benchmarks fill the store first and
// time only the lookups.
class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (fs::temp_directory_path() / "aa-store-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchFolder() {
    // With an error code, a failed removal is not thrown out of the destructor, which would end
    // the program.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Times each write by itself and reports its median and p99 in microseconds.
template <typename Write>
void timedWrites(benchmark::State& state, Write write) {
  std::vector<double> micros;
  // Room for 65,536 samples, so that shorter runs never reallocate inside the benchmark's loop.
  micros.reserve(1 << 16);
  int64_t i = 0;
  for (auto _ : state) {
    // The percentiles cover only the write; the benchmark's own time per iteration also includes
    // the clock reads and the push_back.
    auto start = std::chrono::steady_clock::now();
    write(i++);
    auto end = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  std::sort(micros.begin(), micros.end());
  // A skipped benchmark runs no iterations; without this return, size() - 1 would wrap and back()
  // would have no element.
  if (micros.empty()) return;
  state.counters["p50_us"] = micros[micros.size() / 2];
  // For 200 samples this is index 198, the second largest.
  state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
  state.counters["max_us"] = micros.back();
}

void BM_StoreSetIntSameKey(benchmark::State& state) {
  engine::log::setMinLevel(engine::LogLevel::Warning);
  BenchFolder dir;
  engine::SettingsStore store;
  // SkipWithError does not return, but the loop in timedWrites then runs no iterations, so nothing
  // is written.
  if (!store.openFolder(dir.path())) state.SkipWithError("cannot open the store");
  timedWrites(state, [&](int64_t i) { store.setInt("Gold", static_cast<int32_t>(i)); });
}
BENCHMARK(BM_StoreSetIntSameKey);

// New keys among a few thousand, as the per-item keys grow.
void BM_StoreSetIntManyKeys(benchmark::State& state) {
  engine::log::setMinLevel(engine::LogLevel::Warning);
  BenchFolder dir;
  engine::SettingsStore store;
  if (!store.openFolder(dir.path())) state.SkipWithError("cannot open the store");
  std::vector<std::string> keys;
  // Built ahead, to keep string building out of the timings.
  for (int k = 0; k < 4096; ++k) keys.push_back("BallNum_" + std::to_string(k));
  // The first 4,096 writes add keys and later ones replace values: write 4096 goes back to key 0.
  timedWrites(state, [&](int64_t i) { store.setInt(keys[i % keys.size()], static_cast<int32_t>(i)); });
}
BENCHMARK(BM_StoreSetIntManyKeys);

void BM_StoreSetString(benchmark::State& state) {
  engine::log::setMinLevel(engine::LogLevel::Warning);
  BenchFolder dir;
  engine::SettingsStore store;
  if (!store.openFolder(dir.path())) state.SkipWithError("cannot open the store");
  const std::string stamps[2] = {"2026-12-23-16:40:00", "2026-12-24-08:15:30"};
  // Alternates the two strings, so consecutive writes always differ.
  timedWrites(state, [&](int64_t i) { store.setString("time_daily", stamps[i & 1]); });
}
BENCHMARK(BM_StoreSetString);

void BM_StoreGetInt(benchmark::State& state) {
  engine::log::setMinLevel(engine::LogLevel::Warning);
  BenchFolder dir;
  engine::SettingsStore store;
  if (!store.openFolder(dir.path())) state.SkipWithError("cannot open the store");
  std::vector<std::string> keys;
  for (int k = 0; k < 256; ++k) {
    keys.push_back("HatNum_" + std::to_string(k));
    store.setInt(keys.back(), k);
  }
  size_t i = 0;
  for (auto _ : state) {
    // The mask wraps the index only because there are 256 keys, a power of two; change both
    // together.
    benchmark::DoNotOptimize(store.getInt(keys[i++ & 255], 0));
  }
}
BENCHMARK(BM_StoreGetInt);

void BM_StoreGetString(benchmark::State& state) {
  engine::log::setMinLevel(engine::LogLevel::Warning);
  BenchFolder dir;
  engine::SettingsStore store;
  if (!store.openFolder(dir.path())) state.SkipWithError("cannot open the store");
  store.setString("today", "2026-12-23");
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.getString("today"));
  }
}
BENCHMARK(BM_StoreGetString);

}  // namespace
