// Engine core costs: a frame of ticking components, resuming waiting
// sequences, and instantiating a large template.
#include <benchmark/benchmark.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/assets/component_registry.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/template.h"
#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/core/sequence.h"

using namespace engine;

namespace {

// Times three engine jobs, and in two of them one iteration is one scene step. The frame benchmark
// ticks Spinner components and the sequence one resumes the coroutines that Waiter starts; both
// take an untimed step first, which gets the start hooks out of the way. The third builds a
// template as JSON text, where Spinner goes by the name BenchSpinner, parses it once and then
// times only the copying of it into a scene.
class Spinner : public Component {
 public:
  float angle = 0;
  float speed = 90;
  template <class Table>
  static void describeFields(Table& t) {
    // These names are the keys that the template's JSON uses under "fields", so renaming one here
    // means changing the leaf in bigTemplate too.
    t.field("angle", &Spinner::angle);
    t.field("speed", &Spinner::speed);
  }

 protected:
  void onUpdate() override { angle += speed * scene().time().delta; }
};

class Waiter : public Component {
 public:
  int resumed = 0;
  Sequence IWaitForever() {
    // The loop has no exit, so a started sequence is still waiting after every frame and the load
    // stays the same from the first timed step to the last.
    for (;;) {
      co_await nextFrame();
      ++resumed;
    }
  }

 protected:
  void onStart() override { startSequence(IWaitForever()); }
};

constexpr float kFrame = 1.0f / 60;

// 10,000 active components on 1,000 objects.
void BM_FrameWith10000Components(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < 1000; ++i) {
    Node* node = scene.createNode("n");
    for (int k = 0; k < 10; ++k) node->addComponent<Spinner>();
  }
  scene.step(kFrame);  // first frame runs the start hooks
  for (auto _ : state) scene.step(kFrame);
  state.counters["components"] = static_cast<double>(scene.tickingCount());
}
BENCHMARK(BM_FrameWith10000Components)->Unit(benchmark::kMicrosecond);

// 1,000 sequences waiting a frame, all resumed each frame.
void BM_Resume1000Sequences(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < 1000; ++i) scene.createNode("w")->addComponent<Waiter>();
  // Runs onStart, which starts the sequences, so that the timed steps measure resuming and not
  // starting.
  scene.step(kFrame);
  for (auto _ : state) scene.step(kFrame);
  state.counters["sequences"] = static_cast<double>(scene.runningSequenceCount());
}
BENCHMARK(BM_Resume1000Sequences)->Unit(benchmark::kMicrosecond);

// A template of 200 objects (a root with 199 children in nested groups) and
// 400 components, instantiated and destroyed.
std::shared_ptr<const Template> bigTemplate() {
  // A function-local static, so the name is registered once however often the benchmark library
  // calls the benchmark function while it settles on an iteration count.
  static const auto& registered = ComponentRegistry::global().add<Spinner>("BenchSpinner");
  (void)registered;
  nlohmann::json group = {{"name", "group"}, {"children", nlohmann::json::array()}};
  nlohmann::json leaf = {{"name", "leaf"},
                         {"position", {1, 2, 3}},
                         {"components",
                          {{{"type", "BenchSpinner"}, {"fields", {{"speed", 45}}}},
                           {{"type", "BenchSpinner"}, {"fields", {{"angle", 10}}}}}}};
  nlohmann::json root = {{"name", "root"},
                         {"components",
                          {{{"type", "BenchSpinner"}}, {{"type", "BenchSpinner"}}}},
                         {"children", nlohmann::json::array()}};
  // 9 groups of 21 leaves + 9 group objects + 1 root + 1 extra leaf = 200 objects;
  // 190 leaves × 2 + root's 2 + 18 on groups = 400 components.
  for (int g = 0; g < 9; ++g) {
    // A fresh copy per group: pushing the leaves into the shared group would make each later group
    // carry the earlier ones' leaves as well.
    nlohmann::json copy = group;
    copy["components"] = {{{"type", "BenchSpinner"}}, {{"type", "BenchSpinner"}}};
    for (int l = 0; l < 21; ++l) copy["children"].push_back(leaf);
    root["children"].push_back(copy);
  }
  root["children"].push_back(leaf);
  std::string error;
  Resources resources{""};
  auto tpl = Template::parse(root.dump(), "bench", resources, &error);
  return tpl;
}

void BM_Instantiate200ObjectTemplate(benchmark::State& state) {
  auto tpl = bigTemplate();
  if (!tpl) {
    state.SkipWithError("template did not parse");
    return;
  }
  Scene scene;
  for (auto _ : state) {
    Node* copy = instantiate(scene, tpl.get());
    benchmark::DoNotOptimize(copy);
    // Destroying the copy and stepping the scene stay off the clock, so the figure is for
    // instantiate alone.
    state.PauseTiming();
    scene.destroy(copy);
    scene.step(kFrame);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Instantiate200ObjectTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
