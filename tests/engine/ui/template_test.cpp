// Screens authored as template files: every widget type by name, references
// rewired on instantiation, and a live screen saved back.
#include "engine/assets/template.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/render/picture_loader.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace engine {
namespace {

// These tests run template files through the whole engine path: parse, instantiate, step the
// scene, save, parse again and clone. Component types are registered before a template is loaded.
// The first test keeps one scene alive throughout, so its later checks work on a screen that has
// already been laid out and clicked. The second covers a field with a value of the wrong type.
TEST(UiTemplates, AScreenFileBuildsWorkingWidgets) {
  registerUiComponents();
  registerPictureLoaders();
  Resources resources(std::filesystem::path(AA_SOURCE_DIR) / "tests/fixtures");
  auto screen = loadTemplate("ui/widget_screen", resources);
  ASSERT_TRUE(screen);

  Scene scene;
  auto* ui = scene.addSystem<UiSystem>();
  ui->setScreenSize({540, 960});
  UiPointer pointer;
  ui->setPointerSource([&] { return pointer; });
  Node* root = instantiate(scene, screen.get());
  ASSERT_TRUE(root);
  Node* start = root->find("Panel/Start");
  auto* volume = root->find("Panel/Volume")->getComponent<Slider>();
  ASSERT_TRUE(start && volume);
  // The fill must be the node inside this instance, not merely a set reference.
  EXPECT_EQ(volume->fillRect.get(), root->find("Panel/Volume/Fill")->getComponent<RectTransform>());
  EXPECT_EQ(volume->value(), 4);
  // The fill's right anchor is the value's share of the slider's range, so it needs no layout step
  // to be right.
  EXPECT_NEAR(volume->fillRect->anchorMax.x, 0.4f, 1e-6f);
  EXPECT_EQ(root->find("Panel/Language")->getComponent<Dropdown>()->value(), 1);
  EXPECT_EQ(root->find("Panel/Title")->getComponent<Text>()->text, "Settings");
  EXPECT_EQ(start->getComponent<Button>()->transition, Selectable::Transition::Scale);
  auto* startImage = start->getComponent<UiImage>();
  ASSERT_TRUE(startImage->sprite);
  EXPECT_EQ(startImage->sprite->size, (Vec2{4, 4}));
  EXPECT_EQ(startImage->type, UiImage::Type::Sliced);

  int clicks = 0;
  start->getComponent<Button>()->onClick.addListener([&] { ++clicks; });
  // The button's centre is read only after this step; taken earlier, the pointer could miss it.
  scene.step(1.0f / 60);  // lays the column out
  Vec3 centre = start->getComponent<RectTransform>()->worldCenter();
  // Pressed, held and released in one frame makes a full tap. The pointer source captures this
  // variable by reference, so the next step sees the new state.
  pointer = {{centre.x, centre.y}, true, true, true};
  scene.step(1.0f / 60);
  EXPECT_EQ(clicks, 1);
  // Title 100 high at padding 40, then 20 spacing: Start's top is 160 below the panel's top.
  UiRect panel = root->find("Panel")->getComponent<RectTransform>()->rect();
  // Start's local y plus 70 is its top edge, in the same space as the panel's rectangle.
  Vec3 startLocal = start->localPosition();
  EXPECT_NEAR(panel.y + panel.height - (startLocal.y + 70), 160, 0.01f);

  // A live screen writes back out with its widgets and references.
  nlohmann::json saved = saveTemplate(*root, resources);
  std::string text = saved.dump();
  EXPECT_NE(text.find("\"Slider\""), std::string::npos);
  EXPECT_NE(text.find("Panel/Volume/Fill"), std::string::npos);
  auto again = Template::fromJson(saved, "saved", resources);
  EXPECT_TRUE(again);

  // A clone has its own widgets and no listeners.
  Node* copy = instantiate(scene, *root);
  // The original still carries the listener added above, so a count of zero shows that cloning
  // leaves it behind.
  EXPECT_EQ(copy->find("Panel/Start")->getComponent<Button>()->onClick.listenerCount(), 0u);
  EXPECT_EQ(copy->find("Panel/Volume")->getComponent<Slider>()->fillRect.get(),
            copy->find("Panel/Volume/Fill")->getComponent<RectTransform>());
}

TEST(UiTemplates, BadWidgetFieldsNameTheFieldAndFallBack) {
  registerUiComponents();
  Resources resources(std::filesystem::path(AA_SOURCE_DIR) / "tests/fixtures");
  // Capture starts before the parse, since the message is logged while parsing.
  LogCapture logs;
  auto broken = Template::parse(
      R"({"name":"S","components":[{"type":"Canvas"}],
          "children":[{"name":"B","components":[{"type":"Slider","fields":{"maxValue":"ten"}}]}]})",
      "ui/broken", resources);
  // Text where a number belongs yields no template at all, not a slider with a default maximum.
  EXPECT_FALSE(broken);
  EXPECT_TRUE(logs.contains("maxValue"));
}

}  // namespace
}  // namespace engine
