// Shattering costs: cutting a glass pane into 16 pieces, alone and with the
// pieces made as copies of the pane in a scene.
#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/shatter/mesh_shatter.h"

using namespace engine;

namespace {

const Vec3 kPaneSize{3, 2, 0.04f};

void BM_SplitPaneInto16(benchmark::State& state) {
  auto pane = Mesh::box(kPaneSize);
  Random random(1);
  size_t pieces = 0;
  for (auto _ : state) {
    auto result = splitMesh(*pane, {0.4f, 0.3f, 0}, 16, random);
    pieces = result.size();
    benchmark::DoNotOptimize(result.data());
  }
  state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_SplitPaneInto16)->Unit(benchmark::kMicrosecond);

void BM_ShatterPaneObjectInto16(benchmark::State& state) {
  // Without the render module's registrations clones warn about the two
  // render components; keep that out of the timing.
  log::setMinLevel(LogLevel::Error);
  Scene scene;
  Node* anchor = scene.createNode("Anchor");
  auto mesh = Mesh::box(kPaneSize);
  auto material = std::make_shared<Material>();
  Random random(1);
  ShatterOptions options;
  options.destroySource = false;
  Node* pane = scene.createNode("Glass", anchor);
  pane->addComponent<MeshFilter>()->mesh = mesh;
  pane->addComponent<MeshRenderer>()->setSharedMaterial(material);
  size_t pieces = 0;
  for (auto _ : state) {
    auto made = shatter(*pane, {0.4f, 0.3f, 0}, 16, random, options);
    pieces = made.size();
    state.PauseTiming();
    for (Node* piece : made) scene.destroy(piece);
    scene.step(0);
    state.ResumeTiming();
  }
  state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_ShatterPaneObjectInto16)->Unit(benchmark::kMicrosecond);

}  // namespace
