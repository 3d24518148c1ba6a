// Content tables from arbitrary text: the JSON text reader, the record mapper
// for every content table, and the record checks the boot runs on them.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>

#include "data/content_checks.h"
#include "data/content_records.h"
#include "engine/assets/json_mapper.h"
#include "fuzz/fuzz_support.h"

template <class Table>
std::optional<Table> read(const nlohmann::json& json, engine::Resources& resources) {
  std::string error;
  return engine::readJsonValue<Table>(json, resources, "Config/Fuzz", &error);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  silenceLog();
  static engine::Resources resources{std::filesystem::path()};
  std::string error;
  auto json = engine::parseJsonText(std::string_view(reinterpret_cast<const char*>(data), size), "Config/Fuzz", &error);
  if (!json) return 0;
  (void)engine::jsonExcerpt(*json);
  // One text read as every table: whichever member it holds fills one of them.
  auto levels = read<LevelConfig>(*json, resources);
  auto traps = read<TrapConfig>(*json, resources);
  auto enemies = read<EnemyConfig>(*json, resources);
  auto balls = read<BallConfig>(*json, resources);
  auto hats = read<HatConfig>(*json, resources);
  auto names = read<NameConfig>(*json, resources);
  auto hands = read<HandConfig>(*json, resources);
  if (levels && traps && enemies && balls && hats && names && hands) {
    std::map<int32_t, LevelConfig> lists;
    for (int32_t n = 1; n <= 4; ++n) lists[n] = *levels;
    (void)FirstContentError({lists, *traps, *enemies, *balls, *hats, *names, *hands});
  }
  return 0;
}
