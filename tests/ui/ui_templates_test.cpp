// The shipped screen and effect templates: they load, instantiate, and the
// screen root opens its loading screen on the real configuration service,
// with titles from every language file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_components.h"
#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/anim/anim_registry.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/scene.h"
#include "engine/render/render_components.h"
#include "engine/store/settings_store.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "ui/add_item_anim.h"
#include "ui/cube_die_anim.h"
#include "ui/rotate.h"
#include "ui/time_delete_anim.h"
#include "ui/ui_components_game.h"
#include "ui/ui_manager.h"
#include "ui/ui_parent.h"

namespace {

using UIID = UI_Config::UIID;

class UiTemplatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Resources::setSharedRoot(std::filesystem::path(AA_SOURCE_DIR) / "assets");
    engine::registerRenderComponents();
    RegisterUiComponents_Game();
    engine::registerAnimModule();
    RegisterAdsComponents();  // the main screen carries the house-ad banner
    UserData::Bind(&store);
    scene.addSystem<engine::TweenSystem>();
  }
  void TearDown() override {
    UserData::Bind(nullptr);
    engine::Resources::shared().clearCache();  // the next test reads the files afresh
  }

  engine::Node* instantiate(const char* path) {
    auto source = engine::loadTemplate(path);
    EXPECT_NE(source, nullptr) << path;
    return source ? engine::instantiate(scene, source.get()) : nullptr;
  }

  engine::SettingsStore store;
  engine::Scene scene{9};
};

template <class T>
bool carries(const engine::Node* node) {
  return node && node->getComponentInChildren<T>(true) != nullptr;
}

TEST_F(UiTemplatesTest, TheEffectTemplatesLoadWithTheirComponents) {
  EXPECT_TRUE(carries<AddItem_Anim>(instantiate("Prefabs/Effects/AddItem_Gold")));
  EXPECT_TRUE(carries<Cube_DieAnim>(instantiate("Prefabs/Effects/Cube_Die")));
  EXPECT_TRUE(carries<TimeDeleteAnim>(instantiate("Prefabs/Effects/HitBurst")));
  EXPECT_TRUE(carries<Rotate>(instantiate("Prefabs/Effects/Spin_Coin")));
  // The two timed ones remove themselves.
  for (int i = 0; i < 12; ++i) scene.step(1.0f / 16);
  EXPECT_EQ(scene.find("Cube_Die"), nullptr);
  EXPECT_EQ(scene.find("HitBurst"), nullptr);
  EXPECT_NE(scene.find("Spin_Coin"), nullptr);
}

TEST_F(UiTemplatesTest, TheScreenRootHoldsOnePanelPerScreenAndOpensTheLoadingScreen) {
  UI_Config* config = scene.createNode("Config")->addComponent<UI_Config>();
  ASSERT_TRUE(config->IsLoadedDone()) << UI_Config::BootError();
  engine::Node* root = instantiate("Prefabs/UI/UIRoot");
  ASSERT_NE(root, nullptr);
  ASSERT_NE(root->getComponent<engine::Canvas>(), nullptr);
  auto* manager = root->getComponent<UIManager>();
  ASSERT_NE(manager, nullptr);

  const char* names[] = {"UI_Main", "UI_Top",      "UI_Win",    "UI_Fail",     "UI_Setting", "UI_Loading", "UI_CutTo",
                         "UI_Shop", "UI_PassAward", "UI_Prompt", "UI_OpenGift", "UI_Play",    "UI_Rank"};
  ASSERT_EQ(manager->Uis.size(), 13u);
  std::vector<std::string> titleKeys;
  for (size_t i = 0; i < 13; ++i) {
    engine::Node* obj = manager->Uis[i].get();
    ASSERT_NE(obj, nullptr) << names[i];
    EXPECT_EQ(obj->name(), names[i]);
    EXPECT_EQ(obj->parent(), root);
    EXPECT_FALSE(obj->activeSelf());
    ASSERT_NE(obj->getComponent<UIParent>(), nullptr) << names[i];
    ASSERT_GE(obj->childCount(), 1u) << names[i];
    ASSERT_NE(obj->child(0)->getComponent<engine::Text>(), nullptr) << names[i];
    titleKeys.push_back(obj->child(0)->name());
  }

  for (int i = 0; i < 3; ++i) scene.step(1.0f / 60);
  engine::Node* loading = UIManager::GetUi(UIID::UI_Loading);
  ASSERT_TRUE(loading->activeSelf());
  const engine::Node* title = loading->child(0);
  EXPECT_EQ(title->getComponent<engine::Text>()->text, config->GetTxt(title->name()));

  // The screens that show the gold bring the top bar just above them.
  for (UIID id : {UIID::UI_Main, UIID::UI_Shop, UIID::UI_Win}) {
    engine::Node* obj = UIManager::OpenUI(id, UIID::UI_None);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(root->children().back().get(), UIManager::GetUi(UIID::UI_Top));
    EXPECT_EQ(UIManager::GetUi(UIID::UI_Top)->siblingIndex(), obj->siblingIndex() + 1);
  }

  // Every title has a text in every language.
  for (int lang = 0; lang <= 6; ++lang) {
    config->SetLang(static_cast<UI_Config::Lang>(lang));
    for (const std::string& key : titleKeys)
      EXPECT_FALSE(config->GetTxt(key).empty()) << UI_Config::LanguageName(lang) << " " << key;
  }
}

}  // namespace
