// UI layout and hit testing over a screen of 300 widgets (30 rows of 10
// buttons in a vertical list of horizontal rows), and the draw list build.
#include <benchmark/benchmark.h>

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Builds the widget tree that the benchmarks below share: a canvas, a vertical list, and rows of
// buttons with images. The constructor lays it out once, so a benchmark can query or draw it
// straight away. Each benchmark makes its own Screen outside the timed loop, then repeats layout,
// hit tests or the draw list build.
struct Screen {
  Scene scene;
  UiSystem* ui;
  Screen() {
    ui = scene.addSystem<UiSystem>();
    ui->setScreenSize({720, 1600});
    Node* canvas = scene.createNode("Canvas");
    canvas->addComponent<Canvas>();
    Node* list = scene.createNode("List", canvas);
    auto* listRect = list->addComponent<RectTransform>();
    listRect->anchorMin = {0, 0};
    listRect->anchorMax = {1, 1};
    listRect->sizeDelta = {0, 0};
    list->addComponent<VerticalLayoutGroup>()->spacing = 4;
    for (int r = 0; r < 30; ++r) {
      Node* row = scene.createNode("Row", list);
      // Ten buttons of 96 with nine gaps of 8 take 1032, within the row's 1080.
      row->addComponent<RectTransform>()->sizeDelta = {1080, 70};
      auto* h = row->addComponent<HorizontalLayoutGroup>();
      h->spacing = 8;
      h->childAlignment = LayoutGroup::Alignment::MiddleCenter;
      for (int c = 0; c < 10; ++c) {
        Node* b = scene.createNode("Button", row);
        b->addComponent<RectTransform>()->sizeDelta = {96, 64};
        b->addComponent<UiImage>();
        b->addComponent<Button>();
      }
    }
    // BM_HitTestOnly300 never calls layout itself, so it depends on this pass.
    ui->layout(scene);
  }
};

void BM_LayoutAndHitTest300(benchmark::State& state) {
  Screen s;
  float y = 0;
  for (auto _ : state) {
    s.ui->layout(s.scene);
    // Probes down the middle of the 720 wide screen: 37, 74 and so on to 1628, just past the
    // bottom, then 0 again.
    y = y > 1600 ? 0 : y + 37;
    benchmark::DoNotOptimize(s.ui->hitTest({360, y}));
  }
  state.counters["graphics"] = static_cast<double>(s.ui->drawnGraphicCount());
}
BENCHMARK(BM_LayoutAndHitTest300)->Unit(benchmark::kMicrosecond);

// Uses the same probes as BM_LayoutAndHitTest300, so the difference between the two is roughly the
// layout's cost.
void BM_HitTestOnly300(benchmark::State& state) {
  Screen s;
  float y = 0;
  for (auto _ : state) {
    y = y > 1600 ? 0 : y + 37;
    benchmark::DoNotOptimize(s.ui->hitTest({360, y}));
  }
}
BENCHMARK(BM_HitTestOnly300)->Unit(benchmark::kMicrosecond);

void BM_BuildDrawList300(benchmark::State& state) {
  Screen s;
  for (auto _ : state) {
    s.ui->buildDrawList(s.scene);
    benchmark::DoNotOptimize(s.ui->drawList().vertices().data());
  }
}
BENCHMARK(BM_BuildDrawList300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
