// The boot of the game's data: every content file and one language, into a
// fresh in-memory store, as the configuration service does it at start.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/store/settings_store.h"

namespace {

void BM_BootContentAndLanguage(benchmark::State& state) {
  engine::log::setMinLevel(engine::LogLevel::Error);
  engine::Resources::setSharedRoot(std::filesystem::path(AA_SOURCE_DIR) / "assets");
  for (auto _ : state) {
    state.PauseTiming();
    engine::SettingsStore store;
    UserData::Bind(&store);
    engine::Resources::shared().clearCache();
    auto scene = std::make_unique<engine::Scene>(1);
    state.ResumeTiming();
    UI_Config* config = scene->createNode("Config")->addComponent<UI_Config>();
    benchmark::DoNotOptimize(config);
    state.PauseTiming();
    if (!config->IsLoadedDone()) state.SkipWithError("the boot failed");
    scene.reset();
    UserData::Bind(nullptr);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BootContentAndLanguage)->Unit(benchmark::kMillisecond);

}  // namespace
