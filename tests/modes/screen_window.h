// The offscreen portrait window the mode tests take their pictures in: the
// scene's renderer draws into it under a sun, as the game camera frames it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/window.h"
#include "engine/render/directional_light.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"

namespace mode_test {

// A test's first base, so that it outlives the fixture's scene (a base is
// destroyed after the members of those that follow it).
struct ScreenWindow {
  std::unique_ptr<engine::Window> window;
  engine::Renderer* renderer = nullptr;

  // Opens a width x height window and adds the renderer and a sun to
  // `scene`; the reason to skip where this machine has no GL, else empty.
  std::string OpenScreen(engine::Scene& scene, int width, int height) {
    engine::WindowOptions options;
    options.offscreen = true;
    options.width = width;
    options.height = height;
    options.vsync = false;
    window = engine::Window::open(options);
    if (!window) return "no offscreen GL context here";
    engine::UiSystem* ui = scene.system<engine::UiSystem>();
    if (!ui) ui = scene.addSystem<engine::UiSystem>();
    ui->setScreenSize({static_cast<float>(width), static_cast<float>(height)});
    renderer = scene.addSystem<engine::Renderer>(window.get());
    renderer->settings().present = false;
    // Frames are read back: a picture is in the frame that first draws it, not decoded off the frame thread.
    renderer->settings().decodePicturesOffFrame = false;
    if (!renderer->hasContext()) return "no renderer context";
    engine::Node* sun = scene.createNode("Sun");
    sun->setLocalEulerAngles({50, -30, 0});
    sun->addComponent<engine::DirectionalLight>();
    return {};
  }

  // Draws the next frame of `scene` and saves it as screens/<name>.png.
  void SaveFrame(engine::Scene& scene, const std::string& name) {
    std::filesystem::create_directories("screens");
    renderer->requestScreenshot("screens/" + name + ".png");
    scene.step(1.0f / 60);
    ASSERT_GT(renderer->readPixels().width, 0);
  }
};

}  // namespace mode_test
