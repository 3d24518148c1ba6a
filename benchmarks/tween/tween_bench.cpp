// Tween costs: one frame advancing 2,000 tweens (target: 0.3 ms), as moves of
// 2,000 objects, as a mix of kinds, and as sequences; plus making tweens.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/scene.h"
#include "engine/tween/tween_system.h"
#include "engine/tween/tweens.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kTweens = 2000;

// Endless yoyos, so that every frame advances all of them.
void BM_Advance2000Moves(benchmark::State& state) {
  Scene scene;
  auto* tweens = scene.addSystem<TweenSystem>();
  for (int i = 0; i < kTweens; ++i) {
    Node* n = scene.createNode("n");
    tween::move(n, {static_cast<float>(i), 1, 2}, 1.0f + i * 0.001f).loops(-1, LoopType::Yoyo);
  }
  scene.step(kFrame);
  for (auto _ : state) scene.step(kFrame);
  state.counters["tweens"] = static_cast<double>(tweens->activeCount());
}
BENCHMARK(BM_Advance2000Moves)->Unit(benchmark::kMicrosecond);

void BM_Advance2000Mixed(benchmark::State& state) {
  Scene scene;
  auto* tweens = scene.addSystem<TweenSystem>();
  std::vector<float> values(kTweens / 4);
  for (int i = 0; i < kTweens / 4; ++i) {
    Node* n = scene.createNode("n");
    tween::moveLocal(n, {1, 2, 3}, 0.8f).ease(Ease::InOutSine).loops(-1, LoopType::Yoyo);
    tween::rotate(n, Vec3{0, 170, 0}, 0.9f).ease(Ease::OutBack).loops(-1, LoopType::Yoyo);
    tween::scale(n, 2.0f, 0.7f).ease(Ease::OutElastic).loops(-1, LoopType::Restart);
    float* v = &values[static_cast<size_t>(i)];
    tween::to<float>(n, [v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.6f).loops(-1, LoopType::Yoyo);
  }
  scene.step(kFrame);
  for (auto _ : state) scene.step(kFrame);
  state.counters["tweens"] = static_cast<double>(tweens->activeCount());
}
BENCHMARK(BM_Advance2000Mixed)->Unit(benchmark::kMicrosecond);

// 500 sequences of four tweens each: 2,000 tweens inside sequences.
void BM_Advance500Sequences(benchmark::State& state) {
  Scene scene;
  scene.addSystem<TweenSystem>();
  for (int i = 0; i < kTweens / 4; ++i) {
    Node* n = scene.createNode("n");
    tween::sequence(n)
        .append(tween::moveBy(n, {1, 0, 0}, 0.3f))
        .join(tween::scale(n, 1.5f, 0.3f))
        .append(tween::moveBy(n, {0, 1, 0}, 0.3f))
        .append(tween::rotateLocalBy(n, {0, 360, 0}, 0.4f))
        .loops(-1, LoopType::Yoyo);
  }
  scene.step(kFrame);
  for (auto _ : state) scene.step(kFrame);
}
BENCHMARK(BM_Advance500Sequences)->Unit(benchmark::kMicrosecond);

// Making 2,000 tweens and running them to their end (zero duration).
void BM_Make2000(benchmark::State& state) {
  Scene scene;
  scene.addSystem<TweenSystem>();
  std::vector<Node*> nodes;
  for (int i = 0; i < kTweens; ++i) nodes.push_back(scene.createNode("n"));
  for (auto _ : state) {
    for (Node* n : nodes) tween::moveLocal(n, {1, 1, 1}, 0);
    scene.step(kFrame);
  }
}
BENCHMARK(BM_Make2000)->Unit(benchmark::kMicrosecond);

}  // namespace
