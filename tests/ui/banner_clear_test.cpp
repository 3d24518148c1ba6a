// The banner advert is drawn over the bottom of every screen: what a player
// reads or taps must stay above it. Every label and button of the screen root
// and of the play overlays, laid out at the shortest common phone shape, and
// the language list opened from the settings screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_components.h"
#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/ads/banner_strip.h"
#include "engine/anim/anim_registry.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/render/render_components.h"
#include "engine/store/settings_store.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "modes/duel/duel_components.h"
#include "modes/runner/runner_components.h"
#include "ui/ui_components_game.h"

namespace {

constexpr float kBanner = engine::BannerStrip::kHeight;

class BannerClear : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Resources::setSharedRoot(std::filesystem::path(AA_SOURCE_DIR) / "assets");
    engine::registerRenderComponents();
    RegisterUiComponents_Game();
    engine::registerAnimModule();
    RegisterAdsComponents();
    RegisterRunnerComponents();
    RegisterDuelComponents();
    UserData::Bind(&store);
    scene.addSystem<engine::TweenSystem>();
    scene.addSystem<engine::UiSystem>()->setScreenSize({540, 960});
    config = scene.createNode("Config")->addComponent<UI_Config>();
    ASSERT_TRUE(config->IsLoadedDone());
    auto source = engine::loadTemplate("Prefabs/UI/UIRoot");
    ASSERT_NE(source, nullptr);
    root = engine::instantiate(scene, source.get());
    engine::Node* overlays = root->find("UI_Play/ModeUI");
    ASSERT_NE(overlays, nullptr);
    for (const char* mode : {"Prefabs/ModeUI/ModeUI_1", "Prefabs/ModeUI/ModeUI_2", "Prefabs/ModeUI/ModeUI_3"}) {
      auto overlay = engine::loadTemplate(mode);
      ASSERT_NE(overlay, nullptr) << mode;
      engine::instantiate(scene, overlay.get(), overlays);
    }
    scene.step(1.0f / 60);  // the canvas takes the screen's size
    for (engine::Node* n = root; n && !canvas; n = n->parent())
      if (n->getComponent<engine::Canvas>()) canvas = n;
    ASSERT_NE(canvas, nullptr);
  }
  void TearDown() override {
    UserData::Bind(nullptr);
    engine::Resources::shared().clearCache();
  }

  // Inactive screens are laid out too: each rectangle from its parent's, the
  // parents first, then the rows that place their cells.
  void LayOutEverything() {
    for (engine::RectTransform* rt : root->getComponentsInChildren<engine::RectTransform>(true))
      rt->applyLayout(rt->parentRect());
    for (engine::LayoutGroup* group : root->getComponentsInChildren<engine::LayoutGroup>(true))
      group->arrange(group->node().getComponent<engine::RectTransform>()->rect());
  }

  // The element's lowest edge above the screen's bottom, in canvas units.
  float Bottom(const engine::Node& node) const {
    auto* rt = node.getComponent<engine::RectTransform>();
    engine::Vec3 corners[4];
    rt->worldCorners(corners);
    float low = canvas->inverseTransformPoint(corners[0]).y;
    for (const engine::Vec3& c : corners) low = std::min(low, canvas->inverseTransformPoint(c).y);
    return low - canvas->getComponent<engine::RectTransform>()->rect().y;
  }

  static bool InsideAMask(const engine::Node& node) {
    for (const engine::Node* n = node.parent(); n; n = n->parent())
      if (n->getComponent<engine::RectMask>()) return true;
    return false;
  }

  engine::SettingsStore store;
  engine::Scene scene;
  UI_Config* config = nullptr;
  engine::Node* root = nullptr;
  engine::Node* canvas = nullptr;
};

TEST_F(BannerClear, NoLabelOrButtonOfAScreenLiesUnderTheBanner) {
  LayOutEverything();
  std::vector<const engine::Node*> shown;
  for (engine::Text* text : root->getComponentsInChildren<engine::Text>(true)) shown.push_back(&text->node());
  for (engine::Button* button : root->getComponentsInChildren<engine::Button>(true)) shown.push_back(&button->node());
  ASSERT_GT(shown.size(), 60u);
  for (const engine::Node* node : shown) {
    // A scrolled list's rows pass under its own edge, which is checked as an element.
    if (InsideAMask(*node) || !node->getComponent<engine::RectTransform>()) continue;
    EXPECT_GE(Bottom(*node), kBanner) << node->path() << " reaches down to " << Bottom(*node)
                                      << " of the 1920 canvas units; the banner covers the lowest " << kBanner;
  }
}

TEST_F(BannerClear, EveryLanguageInTheOpenListCanBeTapped) {
  engine::Node* settings = root->find("UI_Setting");
  ASSERT_NE(settings, nullptr);
  settings->setActive(true);
  for (int frame = 0; frame < 60; ++frame) scene.step(1.0f / 60);  // the card's opening grows it to full size
  auto list = settings->getComponentsInChildren<engine::Dropdown>(true);
  ASSERT_EQ(list.size(), 1u);
  engine::Dropdown* languages = list[0];
  languages->show();
  ASSERT_TRUE(languages->isExpanded());
  scene.step(1.0f / 60);
  engine::Node* items = languages->listNode();
  ASSERT_EQ(items->childCount(), 7u);
  for (size_t i = 0; i < items->childCount(); ++i) {
    EXPECT_GE(Bottom(*items->child(i)), kBanner) << languages->options[i];
    EXPECT_LE(Bottom(*items->child(i)) + items->child(i)->getComponent<engine::RectTransform>()->rect().height, 1920.0f)
        << languages->options[i];
  }
}

}  // namespace
