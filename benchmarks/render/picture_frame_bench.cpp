// The frames around a big content picture's first appearance: a 2048x2048
// PNG (a gradient with noise, packed as a photograph packs) loaded as the
// game loads pictures, shown on a sprite, and frames drawn until it is on
// screen. Each iteration's time is its longest frame, with the picture
// decoded off the frame thread (as the game draws) and on the frame (as it
// did before); the decode alone is timed beside them.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/assets/resources.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/picture_loader.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSide = 2048;

// The folder holding big.png, written once.
const std::filesystem::path& pictureFolder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "aa_picture_frame_bench";
    std::filesystem::create_directories(dir);
    Image image{kSide, kSide, std::vector<uint8_t>(static_cast<size_t>(kSide) * kSide * 4)};
    std::mt19937 noise(7);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        uint8_t* p = &image.rgba[(static_cast<size_t>(y) * kSide + x) * 4];
        p[0] = static_cast<uint8_t>((x * 255 / kSide) ^ (noise() & 3));
        p[1] = static_cast<uint8_t>((y * 255 / kSide) ^ (noise() & 3));
        p[2] = static_cast<uint8_t>(((x + y) * 127 / kSide) ^ (noise() & 3));
        p[3] = 255;
      }
    image.savePng((dir / "big.png").string());
    return dir;
  }();
  return folder;
}

struct View {
  std::unique_ptr<Window> window;
  std::unique_ptr<Scene> scene;
  Renderer* renderer = nullptr;
  SpriteRenderer* sprite = nullptr;

  View() {
    WindowOptions options;
    options.offscreen = true;
    options.vsync = false;
    window = Window::open(options);
    scene = std::make_unique<Scene>(1);
    if (!window) return;
    renderer = scene->addSystem<Renderer>(window.get());
    renderer->settings().present = false;
    Node* cam = scene->createNode("Camera");
    cam->setPosition({0, 0, -5});
    cam->lookAt({0, 0, 0});
    cam->addComponent<Camera>();
    sprite = scene->createNode("Picture")->addComponent<SpriteRenderer>();
    sprite->pixelsPerUnit = kSide / 4.0f;
  }

  double frame() {
    Clock::time_point start = Clock::now();
    scene->step(1.0f / 60);
    glFinish();
    return std::chrono::duration<double>(Clock::now() - start).count();
  }
};

// The longest of the frames from the one that first meets the picture to the
// one that draws it, over a fresh load of the file each iteration.
void pictureAppears(benchmark::State& state, bool offFrame) {
  registerPictureLoaders();
  View view;
  if (!view.renderer || !view.renderer->hasContext()) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  view.renderer->settings().decodePicturesOffFrame = offFrame;
  view.frame();
  int frames = 0;
  for (auto _ : state) {
    Resources resources(pictureFolder());
    view.sprite->sprite = resources.load<Sprite>("big");
    double longest = 0;
    do {
      longest = std::max(longest, view.frame());
      ++frames;
      // A frame's worth of other work at 60 frames a second, as the game's
      // frames have; the decoder's thread runs meanwhile.
      std::this_thread::sleep_for(std::chrono::milliseconds(8));
    } while (!view.sprite->sprite->texture->gpu.texture || view.renderer->picturesDecoding() > 0);
    state.SetIterationTime(longest);
    view.sprite->sprite = nullptr;
  }
  state.counters["frames to show"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}

void BM_LongestFrameAsA2048PictureAppears_DecodedOffTheFrame(benchmark::State& state) { pictureAppears(state, true); }
void BM_LongestFrameAsA2048PictureAppears_DecodedOnTheFrame(benchmark::State& state) { pictureAppears(state, false); }
BENCHMARK(BM_LongestFrameAsA2048PictureAppears_DecodedOffTheFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongestFrameAsA2048PictureAppears_DecodedOnTheFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Decode2048Picture(benchmark::State& state) {
  Resources resources(pictureFolder());
  auto bytes = resources.readBytes("big", {".png"});
  for (auto _ : state) benchmark::DoNotOptimize(decodePictureQuietly(*bytes, nullptr));
}
BENCHMARK(BM_Decode2048Picture)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
