// A level-sized frame: 500 meshes (five primitives, four textures, colours
// per object, shadows on) and 300 UI quads, drawn offscreen. "Submit" times
// the CPU side (gathering, culling, sorting, batching, GL calls) and waits for
// the GPU outside the timing; "Frame" includes the GPU (llvmpipe here).
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

std::shared_ptr<Texture> checker(uint8_t shade) {
  std::vector<uint8_t> px(32 * 32 * 4);
  for (int i = 0; i < 32 * 32; ++i) {
    bool on = ((i % 32) / 4 + (i / 32) / 4) % 2;
    px[i * 4] = on ? shade : 255;
    px[i * 4 + 1] = on ? shade : 255;
    px[i * 4 + 2] = 255;
    px[i * 4 + 3] = 255;
  }
  return Texture::fromPixels(32, 32, std::move(px));
}

struct Level {
  std::unique_ptr<Window> window;
  std::unique_ptr<Scene> scene;
  Renderer* renderer = nullptr;
  std::vector<std::shared_ptr<Texture>> uiTextures;

  Level() {
    WindowOptions options;
    options.offscreen = true;
    options.vsync = false;
    window = Window::open(options);
    scene = std::make_unique<Scene>(1);
    if (!window) return;
    renderer = scene->addSystem<Renderer>(window.get());
    renderer->settings().present = false;
    Node* cam = scene->createNode("Camera");
    cam->setPosition({0, 9, -10});
    cam->lookAt({0, 0, 12});
    cam->addComponent<Camera>();
    Node* sun = scene->createNode("Sun");
    sun->setLocalEulerAngles({50, -30, 0});
    sun->addComponent<DirectionalLight>();
    std::shared_ptr<const Mesh> meshes[] = {Mesh::box(), Mesh::sphere(), Mesh::capsule(), Mesh::cylinder(),
                                            Mesh::box({3, 0.2f, 1})};
    std::shared_ptr<Texture> textures[] = {nullptr, checker(40), checker(120), checker(200)};
    for (int i = 0; i < 500; ++i) {
      Node* n = scene->createNode("piece");
      n->setLocalPosition({static_cast<float>(i % 10) * 1.6f - 8, 0.5f, static_cast<float>(i / 10) * 1.2f});
      n->setLocalEulerAngles({0, static_cast<float>(i * 17 % 360), 0});
      n->addComponent<MeshFilter>()->mesh = meshes[i % 5];
      auto* r = n->addComponent<MeshRenderer>();
      Material& m = r->material();  // every object its own material, as after per-object writes
      m.color = {static_cast<float>(i % 7) / 7, 0.5f, static_cast<float>(i % 3) / 3, 1};
      m.texture = textures[(i / 5) % 4];
      m.textureScale = {1, static_cast<float>(1 + i % 4)};
    }
    uiTextures = {checker(60), checker(160)};
  }

  void fillUi() {
    UiDrawList& ui = renderer->uiDrawList();
    for (int i = 0; i < 300; ++i) {
      float x = static_cast<float>(i % 15) * 36, y = static_cast<float>(i / 15) * 40;
      Rgba c{1, 1, 1, 0.9f};
      UiVertex v[4] = {
          {{x, y}, {0, 0}, c}, {{x + 32, y}, {1, 0}, c}, {{x + 32, y + 32}, {1, 1}, c}, {{x, y + 32}, {0, 1}, c}};
      // Panels of 100 quads share a picture, as a screen's widgets mostly do.
      const Texture* t = i < 100 ? nullptr : uiTextures[static_cast<size_t>(i / 100 - 1)].get();
      ui.addQuad(t, {}, v);
    }
  }
};

void BM_SubmitFrame500Meshes300Quads(benchmark::State& state) {
  Level level;
  if (!level.renderer || !level.renderer->hasContext()) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  level.fillUi();
  level.renderer->render(*level.scene);  // uploads happen once, outside the timing
  glFinish();
  for (auto _ : state) {
    level.fillUi();
    level.renderer->render(*level.scene);
    state.PauseTiming();
    glFinish();
    state.ResumeTiming();
  }
  const RenderStats& s = level.renderer->stats();
  state.counters["drawCalls"] = s.drawCalls;
  state.counters["sceneDraws"] = s.sceneDrawCalls;
  state.counters["shadowDraws"] = s.shadowDrawCalls;
  state.counters["uiDraws"] = s.uiDrawCalls;
  state.counters["objects"] = s.objects;
}
BENCHMARK(BM_SubmitFrame500Meshes300Quads)->Unit(benchmark::kMillisecond);

// Our CPU side alone: gathering, culling, sorting, batching and the UI list,
// without the driver (which on llvmpipe also runs the vertex shaders here).
void BM_PrepareFrame500Meshes300Quads(benchmark::State& state) {
  Level level;
  if (!level.renderer || !level.renderer->hasContext()) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  Vec2i viewport = level.window->drawableSize();
  for (auto _ : state) {
    level.renderer->uiDrawList().clear();
    level.fillUi();
    level.renderer->prepare(*level.scene, viewport);
  }
  state.counters["objects"] = level.renderer->stats().objects;
}
BENCHMARK(BM_PrepareFrame500Meshes300Quads)->Unit(benchmark::kMillisecond);

void BM_FrameWithGpu500Meshes300Quads(benchmark::State& state) {
  Level level;
  if (!level.renderer || !level.renderer->hasContext()) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  for (auto _ : state) {
    level.fillUi();
    level.renderer->render(*level.scene);
    glFinish();
  }
  state.counters["drawCalls"] = level.renderer->stats().drawCalls;
}
BENCHMARK(BM_FrameWithGpu500Meshes300Quads)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
