// The shipped screen and effect templates: they load, instantiate, every
// built screen finds the objects its fields name, the screen root opens its
// loading screen on the real configuration service, and every label has a
// text in every language file.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ads/ads_components.h"
#include "ads/ui_ads.h"
#include "data/language_text.h"
#include "data/text_node.h"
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
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "ui/add_item_anim.h"
#include "ui/cube_die_anim.h"
#include "ui/rotate.h"
#include "ui/time_delete_anim.h"
#include "ui/ui_components_game.h"
#include "ui/ui_cut_to.h"
#include "ui/ui_fail.h"
#include "ui/ui_loading.h"
#include "ui/ui_main.h"
#include "ui/ui_manager.h"
#include "ui/ui_open_gift.h"
#include "ui/ui_parent.h"
#include "ui/ui_pass_award.h"
#include "ui/ui_play.h"
#include "ui/ui_prompt.h"
#include "ui/ui_rank.h"
#include "ui/ui_rank_item.h"
#include "ui/ui_setting.h"
#include "ui/ui_shop.h"
#include "ui/ui_shop_item.h"
#include "ui/ui_text_anim.h"
#include "ui/ui_top.h"
#include "ui/ui_win.h"

namespace {

using UIID = UI_Config::UIID;

// Every test gets a fresh store and scene from this fixture, while the user data binding, the
// resource root and the template cache are shared statics. SetUp points those at the test and
// TearDown releases the binding and the cache, so one test leaves no dangling store or cached
// template to the next.
class UiTemplatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Resources::setSharedRoot(std::filesystem::path(AA_SOURCE_DIR) / "assets");
    // The component types are registered before any test body instantiates a template, because the
    // tests expect the built nodes to carry them. A template that uses a new family of components
    // needs its registration added here.
    engine::registerRenderComponents();
    RegisterUiComponents_Game();
    engine::registerAnimModule();
    RegisterAdsComponents();  // the main screen carries the house-ad banner
    // UserData keeps working on this store until it is bound again, so what the screens read and
    // write stays within the test's own store.
    UserData::Bind(&store);
    scene.addSystem<engine::TweenSystem>();
  }
  void TearDown() override {
    // Unbinding happens while the store member still exists. After the fixture is destroyed the
    // static binding would point at freed memory.
    UserData::Bind(nullptr);
    engine::Resources::shared().clearCache();  // the next test reads the files afresh
  }

  // Loads the template and builds it into the test scene. A failed load is recorded with its path
  // and gives a null node, so callers have to cope with null. EXPECT is used because the ASSERT
  // macros only work in functions that return void.
  engine::Node* instantiate(const char* path) {
    auto source = engine::loadTemplate(path);
    EXPECT_NE(source, nullptr) << path;
    return source ? engine::instantiate(scene, source.get()) : nullptr;
  }

  // Declared before the scene, so it is destroyed after it: the nodes and their components go
  // first.
  engine::SettingsStore store;
  engine::Scene scene{9};
};

template <class T>
bool carries(const engine::Node* node) {
  // A null node counts as not carrying the component, so a template that failed to load shows up
  // as a failed expectation and not as a crash.
  return node && node->getComponentInChildren<T>(true) != nullptr;
}

TEST_F(UiTemplatesTest, TheEffectTemplatesLoadWithTheirComponents) {
  EXPECT_TRUE(carries<AddItem_Anim>(instantiate("Prefabs/Effects/AddItem_Gold")));
  EXPECT_TRUE(carries<Cube_DieAnim>(instantiate("Prefabs/Effects/Cube_Die")));
  EXPECT_TRUE(carries<TimeDeleteAnim>(instantiate("Prefabs/Effects/HitBurst")));
  EXPECT_TRUE(carries<Rotate>(instantiate("Prefabs/Effects/Spin_Coin")));
  // The two timed ones remove themselves.
  for (int i = 0; i < 12; ++i) scene.step(1.0f / 16);
  // Twelve steps of 1/16 s make 0.75 s of scene time, by which both effects must have deleted
  // their nodes. The coin is the counter-check: it has no timer and must still be found after the
  // same steps.
  EXPECT_EQ(scene.find("Cube_Die"), nullptr);
  EXPECT_EQ(scene.find("HitBurst"), nullptr);
  EXPECT_NE(scene.find("Spin_Coin"), nullptr);
}

TEST_F(UiTemplatesTest, TheScreenRootHoldsOnePanelPerScreenAndOpensTheLoadingScreen) {
  // The configuration is created and confirmed as loaded before the root exists, so the screens
  // find their texts as soon as they start. The ASSERT ends the test here with the boot error,
  // since the later text checks would all fail for that one cause.
  UI_Config* config = scene.createNode("Config")->addComponent<UI_Config>();
  ASSERT_TRUE(config->IsLoadedDone()) << UI_Config::BootError();
  engine::Node* root = instantiate("Prefabs/UI/UIRoot");
  ASSERT_NE(root, nullptr);
  ASSERT_NE(root->getComponent<engine::Canvas>(), nullptr);
  auto* manager = root->getComponent<UIManager>();
  ASSERT_NE(manager, nullptr);

  // The position in this list is the screen's number: the loop below uses the same index for the
  // name, for the manager's list and, by a cast, for the UIID. A new screen has to go in at the
  // place its UIID has, and the count of 13 has to grow with it.
  const char* names[] = {"UI_Main", "UI_Top",      "UI_Win",    "UI_Fail",     "UI_Setting", "UI_Loading", "UI_CutTo",
                         "UI_Shop", "UI_PassAward", "UI_Prompt", "UI_OpenGift", "UI_Play",    "UI_Rank"};
  // The screens built so far carry their own component; the others are still
  // a bare panel with a title.
  std::map<UIID, bool (*)(const engine::Node*)> built = {
      {UIID::UI_Main, [](const engine::Node* n) { return n->getComponent<UI_Main>() != nullptr; }},
      {UIID::UI_Top, [](const engine::Node* n) { return n->getComponent<UI_Top>() != nullptr; }},
      {UIID::UI_Fail, [](const engine::Node* n) { return n->getComponent<UI_Fail>() != nullptr; }},
      {UIID::UI_Loading, [](const engine::Node* n) { return n->getComponent<UI_Loading>() != nullptr; }},
      {UIID::UI_CutTo, [](const engine::Node* n) { return n->getComponent<UI_CutTo>() != nullptr; }},
      {UIID::UI_Prompt, [](const engine::Node* n) { return n->getComponent<UI_Prompt>() != nullptr; }},
      {UIID::UI_Play, [](const engine::Node* n) { return n->getComponent<UI_Play>() != nullptr; }},
      {UIID::UI_Rank, [](const engine::Node* n) { return n->getComponent<UI_Rank>() != nullptr; }},
      {UIID::UI_PassAward, [](const engine::Node* n) { return n->getComponent<UI_PassAward>() != nullptr; }},
      {UIID::UI_Win, [](const engine::Node* n) { return n->getComponent<UI_Win>() != nullptr; }},
      {UIID::UI_Shop, [](const engine::Node* n) { return n->getComponent<UI_Shop>() != nullptr; }},
      {UIID::UI_OpenGift, [](const engine::Node* n) { return n->getComponent<UI_OpenGift>() != nullptr; }},
      {UIID::UI_Setting, [](const engine::Node* n) { return n->getComponent<UI_Setting>() != nullptr; }},
  };
  // The size is asserted first because the loop indexes both the manager's list and the names with
  // fixed numbers from 0 to 12.
  ASSERT_EQ(manager->Uis.size(), 13u);
  for (size_t i = 0; i < 13; ++i) {
    engine::Node* obj = manager->Uis[i].get();
    ASSERT_NE(obj, nullptr) << names[i];
    EXPECT_EQ(obj->name(), names[i]);
    EXPECT_EQ(obj->parent(), root);
    // No step has run yet, so nothing may be open. A panel saved as active in the template would
    // be visible from the start and is caught here.
    EXPECT_FALSE(obj->activeSelf());
    ASSERT_NE(obj->getComponent<UIParent>(), nullptr) << names[i];
    // Finds the check for this screen by its number; the check looks for the component on the
    // panel node itself, not on its children.
    auto screen = built.find(static_cast<UIID>(i));
    if (screen != built.end()) {
      EXPECT_TRUE(screen->second(obj)) << names[i] << " lacks its screen component";
    } else {
      ASSERT_GE(obj->childCount(), 1u) << names[i];
      EXPECT_NE(obj->child(0)->getComponent<engine::Text>(), nullptr) << names[i];
    }
  }
  // Reads the panel straight from the manager's list without opening it, so the field checks below
  // run on screens that are still closed.
  auto ui = [&](UIID id) { return manager->Uis[static_cast<size_t>(id)].get(); };
  // Every template-filled field of the built screens found its object.
  auto* main = ui(UIID::UI_Main)->getComponent<UI_Main>();
  EXPECT_TRUE(main->m_StartGame_Btn_Obj && main->m_Setting_Btn_Obj && main->m_Shop_Btn_Obj && main->m_Level_Text);
  // A set field only proves that some node was found. Asking for the Button component also catches
  // a field wired to the wrong object, such as a button's label.
  for (engine::Node* button : {main->m_StartGame_Btn_Obj.get(), main->m_Setting_Btn_Obj.get(), main->m_Shop_Btn_Obj.get()})
    EXPECT_NE(button->getComponent<engine::Button>(), nullptr) << button->name();
  // The main screen is still inactive at this point, so the search has to include inactive nodes,
  // which is what the argument asks for.
  EXPECT_NE(ui(UIID::UI_Main)->getComponentInChildren<HxAds::UIAds>(true), nullptr)
      << "the main screen carries the house-ad banner";
  auto* shop = ui(UIID::UI_Shop)->getComponent<UI_Shop>();
  EXPECT_TRUE(shop->m_Ball_Btn_Obj && shop->m_Hat_Btn_Obj && shop->m_Close_Btn_Obj && shop->m_ADsAddGold_Btn_Obj &&
              shop->m_GoldLotto_Btn_Obj && shop->m_ItemList_Tra);
  EXPECT_EQ(shop->m_Title_Objs.size(), 2u);
  EXPECT_EQ(shop->m_Btn_Sprites.size(), 2u);
  EXPECT_EQ(shop->m_ItemBG_Sprites.size(), 2u);
  // The size check alone would pass with two empty slots, so each sprite is tested for null as
  // well.
  for (const auto& sprite : shop->m_ItemBG_Sprites) EXPECT_NE(sprite, nullptr);
  // The entry template is found by position, so another object placed in front of it in the list
  // would break this lookup.
  auto* entry = shop->m_ItemList_Tra->child(0)->getComponent<UI_Shop_Item>();
  ASSERT_NE(entry, nullptr) << "the list's first child is the entry template";
  EXPECT_TRUE(entry->m_Item_Img && entry->m_ClickImg_Obj);
  auto* gift = ui(UIID::UI_OpenGift)->getComponent<UI_OpenGift>();
  EXPECT_TRUE(gift->m_Gift_Obj && gift->m_Award_Obj && gift->m_Award_Img && gift->m_OpenAnim_Obj && gift->m_Draw_Btn_Obj);
  auto* setting = ui(UIID::UI_Setting)->getComponent<UI_Setting>();
  EXPECT_TRUE(setting->m_Close_Btn_Obj && setting->m_Sound_Btn_Obj && setting->m_Shake_Btn_Obj && setting->m_Language_Dropdown);
  // Seven matches the language numbers 0 to 6 that the last loop of this test walks through; a new
  // language changes both.
  EXPECT_EQ(setting->m_Language_Dropdown->options.size(), 7u) << "one per language, in the order of their numbers";
  // The three lists share one rule: exactly two sprites, neither of them null. The loop goes over
  // pointers, so the lists are not copied.
  for (const auto* sprites : {&setting->m_Sound_Sprites, &setting->m_Shake_Sprites, &setting->m_Btn_Sprites}) {
    ASSERT_EQ(sprites->size(), 2u);
    for (const auto& sprite : *sprites) EXPECT_NE(sprite, nullptr);
  }
  auto* top = ui(UIID::UI_Top)->getComponent<UI_Top>();
  EXPECT_TRUE(top->m_Gold_Obj && top->m_GoldNum_Text);
  auto* fail = ui(UIID::UI_Fail)->getComponent<UI_Fail>();
  EXPECT_TRUE(fail->m_SkipLevel_Btn_Obj && fail->m_Restart_Btn_Obj);
  auto* loadingScreen = ui(UIID::UI_Loading)->getComponent<UI_Loading>();
  EXPECT_TRUE(loadingScreen->m_Loading_Slider && loadingScreen->m_LoadingInfo_Text);
  EXPECT_TRUE(ui(UIID::UI_CutTo)->getComponent<UI_CutTo>()->m_Panel_Obj_0);
  EXPECT_TRUE(ui(UIID::UI_Prompt)->getComponent<UI_Prompt>()->m_Prompt_Info_Text);
  EXPECT_TRUE(ui(UIID::UI_Play)->getComponent<UI_Play>()->m_UI_Tra);
  auto* rank = ui(UIID::UI_Rank)->getComponent<UI_Rank>();
  EXPECT_TRUE(rank->m_Close_Btn_Obj && rank->m_UI_Obj && rank->m_Ranking_ScrollRect && rank->m_Ranking_List_Tra &&
              rank->m_PlayerRanking_Obj && rank->m_PlayerPos_Tra_1 && rank->m_PlayerPos_Tra_2);
  EXPECT_TRUE(rank->m_Ranking_ScrollRect->verticalScrollbar);
  // The list must have a child before child(0) is taken as the entry template.
  ASSERT_GE(rank->m_Ranking_List_Tra->childCount(), 1u);
  EXPECT_NE(rank->m_Ranking_List_Tra->child(0)->getComponent<UI_Rank_Item>(), nullptr) << "the list's entry template";
  // The player's own row stands outside the list but has to carry the same row component as the
  // list entries.
  EXPECT_NE(rank->m_PlayerRanking_Obj->getComponent<UI_Rank_Item>(), nullptr);
  EXPECT_NE(rank->m_PlayerRank_Text_Obj->getComponent<UI_TextAnim>(), nullptr);
  EXPECT_NE(rank->m_PlayerScore_Text_Obj->getComponent<UI_TextAnim>(), nullptr);
  auto* pass = ui(UIID::UI_PassAward)->getComponent<UI_PassAward>();
  EXPECT_TRUE(pass->m_Award_Img && pass->m_Mask_Img && pass->m_AwardProgress_Text && pass->m_ADsDraw_Btn_Obj &&
              pass->m_Next_Btn_Obj && pass->m_Skip_Btn_Obj);
  EXPECT_EQ(pass->m_Mask_Img->type, engine::UiImage::Type::Filled);
  auto* win = ui(UIID::UI_Win)->getComponent<UI_Win>();
  EXPECT_TRUE(win->m_Award_Obj && win->m_Award_Img && win->m_AwardNum_Text && win->m_DoubleDraw_Btn_Obj &&
              win->m_DoubleGoldNum_Text && win->m_DoubleVar_List_Tra && win->m_CurDoubleVar_Obj && win->m_Draw_Btn_Obj &&
              win->m_Panel_Obj);
  // Lengths, colours and speeds each need exactly one entry per value in doubleVars. Adding a
  // value in the template means extending the other three lists too.
  EXPECT_EQ(win->doubleVarLengths.size(), win->doubleVars.size());
  EXPECT_EQ(win->doubleVarColors.size(), win->doubleVars.size());
  EXPECT_EQ(win->doubleVarSpeed.size(), win->doubleVars.size());
  for (engine::Node* button : {rank->m_Close_Btn_Obj.get(), pass->m_ADsDraw_Btn_Obj.get(), pass->m_Next_Btn_Obj.get(),
                               pass->m_Skip_Btn_Obj.get(), win->m_DoubleDraw_Btn_Obj.get(), win->m_Draw_Btn_Obj.get()})
    EXPECT_NE(button->getComponent<engine::Button>(), nullptr) << button->name();

  // The root has only been built so far. These few frames let its components start, after which
  // the loading screen must be open without any call from the test.
  for (int i = 0; i < 3; ++i) scene.step(1.0f / 60);
  engine::Node* loading = UIManager::GetUi(UIID::UI_Loading);
  ASSERT_TRUE(loading->activeSelf());
  // The hint is one of the loading texts.
  std::set<std::string> hints;
  // The expected texts are built from the same numbered keys, 0 to infoSum - 1, and get the same
  // line break treatment as the label, so the strings can be compared directly. A set is used
  // because any of the hints is acceptable.
  for (int n = 0; n < loadingScreen->infoSum; ++n)
    hints.insert(LanguageText::WithLineBreaks(config->GetTxt("txt_loading_info_" + std::to_string(n))));
  EXPECT_EQ(hints.count(loadingScreen->m_LoadingInfo_Text->text), 1u) << loadingScreen->m_LoadingInfo_Text->text;

  // The screens that show the gold bring the top bar just above them.
  for (UIID id : {UIID::UI_Main, UIID::UI_Shop, UIID::UI_Win}) {
    engine::Node* obj = UIManager::OpenUI(id, UIID::UI_None);
    ASSERT_NE(obj, nullptr);
    // Two checks fix the order: the top bar is the last child of the root, and the opened screen
    // sits directly before it. Each pass opens another screen, so both have to be moved up again
    // every time.
    EXPECT_EQ(root->children().back().get(), UIManager::GetUi(UIID::UI_Top));
    EXPECT_EQ(UIManager::GetUi(UIID::UI_Top)->siblingIndex(), obj->siblingIndex() + 1);
  }

  // Every label, and every text the screens look up by name, has a text in every language.
  std::set<std::string> keys = {"txt_prompt_info_0", "txt_prompt_info_1", "txt_main_level"};
  // These keys are put together in code and belong to no label node, so they have to be added by
  // hand.
  for (int n = 0; n < loadingScreen->infoSum; ++n) keys.insert("txt_loading_info_" + std::to_string(n));
  // A label's node name is its text key, so renaming such a node in the template requires a
  // matching key in the language files. The search includes the closed screens, and the set merges
  // labels that share a name.
  for (auto* label : root->getComponentsInChildren<TextNode_2>(true)) keys.insert(label->node().name());
  for (auto* label : root->getComponentsInChildren<TextNode>(true)) keys.insert(label->node().name());
  for (int lang = 0; lang <= 6; ++lang) {
    // Switching the language changes the shared configuration, so this loop comes last; the hint
    // comparison above relies on the language the loading screen was opened in.
    config->SetLang(static_cast<UI_Config::Lang>(lang));
    for (const std::string& key : keys)
      EXPECT_FALSE(config->GetTxt(key).empty()) << UI_Config::LanguageName(lang) << " " << key;
  }
}

}  // namespace
