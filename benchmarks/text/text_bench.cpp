// Text module timings: building the game's atlas at start for every character
// of the content, and laying out a typical label.
#include <benchmark/benchmark.h>

#include "engine/assets/resources.h"
#include "engine/text/font_atlas.h"
#include "engine/text/text_layout.h"

using namespace engine;

namespace {

Resources& resources() {
  static Resources r(std::filesystem::path(AA_SOURCE_DIR) / "assets");
  return r;
}

const std::vector<std::shared_ptr<const Font>>& fonts() {
  static auto f = FontAtlas::gameFonts(resources());
  return f;
}

}  // namespace

// What the game pays at start: a fresh atlas plus the content's characters
// (the fonts are read once, outside the timing).
static void BM_AtlasBuildForContent(benchmark::State& state) {
  size_t glyphs = 0;
  for (auto _ : state) {
    FontAtlas atlas(fonts());
    atlas.addContentCharacters(resources());
    glyphs = atlas.glyphCount();
    benchmark::DoNotOptimize(atlas.texture()->pixels().data());
  }
  state.counters["glyphs"] = static_cast<double>(glyphs);
}
BENCHMARK(BM_AtlasBuildForContent)->Unit(benchmark::kMillisecond);

static void BM_FontLoad(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(FontAtlas::gameFonts(resources()));
}
BENCHMARK(BM_FontLoad)->Unit(benchmark::kMillisecond);

static void BM_LayoutBestFitLabel(benchmark::State& state) {
  FontAtlas atlas(fonts());
  atlas.addContentCharacters(resources());
  TextSettings s;
  s.bestFit = true;
  s.minSize = 12;
  s.maxSize = 60;
  s.alignment = TextAnchor::MiddleCenter;
  const char* text = "Достопримечательности <color=#ffcc00>нашего</color> прекрасного города";
  for (auto _ : state) benchmark::DoNotOptimize(layoutText(atlas, text, s, {0, 0, 600, 160}).quads.size());
}
BENCHMARK(BM_LayoutBestFitLabel)->Unit(benchmark::kMicrosecond);
