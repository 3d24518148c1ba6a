// One screen of labels in every language the game ships, drawn through the
// renderer: every label fits its box by best fit, no character is missing
// from the game's fonts, and the page is saved (AA_LANGUAGES_SCREENSHOT names
// the file; by default it goes beside the test binary).
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>

#include "engine/assets/resources.h"
#include "engine/platform/window.h"
#include "engine/platform/window_system.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/text/font_atlas.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// key=value lines; only what this page shows.
std::map<std::string, std::string> readLanguage(const std::string& name) {
  std::map<std::string, std::string> table;
  auto text = Resources::shared().readText("Language/" + name);
  if (!text) return table;
  std::istringstream lines(*text);
  std::string line;
  while (std::getline(lines, line)) {
    size_t eq = line.find('=');
    if (eq != std::string::npos) table[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return table;
}

TEST(LanguagesScreenshot, EveryLanguageFitsAndHasItsGlyphs) {
  Resources::setSharedRoot(std::filesystem::path(AA_SOURCE_DIR) / "assets");
  WindowOptions options;
  options.offscreen = true;
  options.width = 540;
  options.height = 960;
  auto window = Window::open(options);
  if (!window) GTEST_SKIP() << "no offscreen GL context here";
  Scene scene;
  scene.addSystem<WindowSystem>(*window);
  scene.addSystem<UiSystem>();
  auto* renderer = scene.addSystem<Renderer>(window.get());
  if (!renderer->hasContext()) GTEST_SKIP() << "no GL context";
  renderer->settings().present = false;
  // Frames are read back: a picture is in the frame that first draws it, not decoded off the frame thread.
  renderer->settings().decodePicturesOffFrame = false;
  scene.createNode("Camera")->addComponent<Camera>()->clearColor = {0.1f, 0.12f, 0.18f, 1};
  Node* canvas = scene.createNode("Canvas");
  canvas->addComponent<Canvas>();

  const char* languages[] = {"English", "Chinese", "TraditionalChinese", "Spain", "Portugal", "Russian", "Japanese"};
  const char* keys[] = {"txt_main_start", "txt_loading_info_2", "txt_prompt_info_1"};
  std::vector<Text*> labels;
  float y = -40;
  for (const char* language : languages) {
    auto table = readLanguage(language);
    for (const char* key : keys) {
      ASSERT_TRUE(table.count(key)) << language << " lacks " << key;
      Node* n = scene.createNode(key, canvas);
      auto* rt = n->addComponent<RectTransform>();
      rt->anchorMin = rt->anchorMax = {0.5f, 1};
      rt->pivot = {0.5f, 1};
      rt->sizeDelta = {960, 76};
      rt->setAnchoredPosition({0, y});
      auto* text = n->addComponent<Text>();
      text->text = table[key];
      text->fontSize = 44;
      text->bestFit = true;
      text->minSize = 18;
      text->maxSize = 44;
      text->raycastTarget = false;
      EXPECT_TRUE(missingGlyphs(text->text).empty()) << language << " " << key << ": " << text->text;
      labels.push_back(text);
      y -= 80;
    }
    y -= 10;
  }
  scene.step(1.0f / 60);
  Image frame = renderer->readPixels();
  ASSERT_FALSE(frame.empty());
  const char* out = std::getenv("AA_LANGUAGES_SCREENSHOT");
  EXPECT_TRUE(frame.savePng(out && *out ? out : "languages.png"));
  for (Text* label : labels) EXPECT_TRUE(label->lastLayout().fits) << label->node().name() << ": " << label->text;
}

}  // namespace
}  // namespace engine
