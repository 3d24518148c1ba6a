// Every label of the screen root and of the play overlays, in every language
// the game ships, laid out in its own box by the engine's text layout (no
// drawing): the language's text, or for labels the screens write, the widest
// text they write (large gold amounts with their unit letter, a five-digit
// rank, 100 %, a three-digit level). A label fails when its text is wider
// than a box it does not wrap in, takes more lines than the box holds, splits
// a word, leaves one CJK character alone on a line, or has a character no
// game font draws.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ads/ads_components.h"
#include "ads/ui_ads.h"
#include "data/game_format.h"
#include "data/language_text.h"
#include "data/text_node.h"
#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/anim/anim_registry.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/render/render_components.h"
#include "engine/store/settings_store.h"
#include "engine/text/font_atlas.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "modes/duel/duel_components.h"
#include "modes/runner/runner_components.h"
#include "ui/ui_components_game.h"

namespace {

// The widest texts the screens write into a label whose name is `name` (its
// template text otherwise). `config` holds the language being checked.
std::vector<std::string> textsOf(const engine::Node& node, const UI_Config& config) {
  const std::string& name = node.name();
  auto lang = [&](const std::string& key) { return LanguageText::WithLineBreaks(config.GetTxt(key)); };
  auto numbered = [&](const std::string& prefix) {
    std::vector<std::string> out;
    for (int n = 0; !config.GetTxt(prefix + std::to_string(n)).empty(); ++n)
      out.push_back(lang(prefix + std::to_string(n)));
    return out;
  };
  const std::string gold = GameFormat::NumConversions(888888.0, 2);   // "888.88K"
  const std::string bigGold = GameFormat::NumConversions(8.8e11, 2);  // "880B"
  if (name == "txt_main_level") return {LanguageText::ReplaceAll(lang(name), "%n", "888")};
  if (name == "txt_prompt_info_0") return numbered("txt_prompt_info_");  // the prompt shows each message here
  if (name == "Hint" && node.parent() && node.parent()->name() == "UI_Loading") return numbered("txt_loading_info_");
  if (name == "Caption") return numbered("txt_lang_");                  // the language list's choice
  if (name == "CannotThrowText") return numbered("txt_play_cannot_");  // the duel says why a touch threw nothing
  if (node.getComponent<TextNode_2>() || node.getComponent<TextNode>()) return {lang(name)};
  if (name == "GoldNum" || name == "AwardNum") return {gold, bigGold};
  if (name == "DoubleGoldNum") return {"+" + gold, "+" + bigGold};
  if (name == "AwardProgress") return {"100%"};
  if (name == "CtaText") return {HxAds::UIAds::DefaultCta()};  // the house advert's invitation
  if (name == "Rank") return {"#88888", "# 88888"};  // a list row, the player's counting row
  if (name == "Score") return {"888888"};
  if (name == "Name") {  // the rivals' names in the ranking list
    std::vector<std::string> out;
    for (const NameData& rival : UI_Config::nameConfig.names) out.push_back(rival.name);
    if (!out.empty()) return out;
  }
  const auto* text = node.getComponent<engine::Text>();
  return {text ? text->text : std::string()};
}

// The screen a label belongs to: its ancestor right below the root.
std::string screenOf(const engine::Node& node, const engine::Node& root) {
  const engine::Node* n = &node;
  while (n->parent() && n->parent() != &root) n = n->parent();
  return n->name();
}

std::string describe(const engine::Text& text, const engine::UiRect& box) {
  const engine::TextLayout& layout = text.lastLayout();
  std::ostringstream out;
  out << "\"" << text.text << "\" needs " << layout.size.x << " x " << layout.size.y << " at size " << layout.fontSize
      << " in a box of " << box.width << " x " << box.height;
  if (layout.size.x > box.width) out << ": " << layout.size.x - box.width << " too wide";
  else if (layout.size.y > box.height) out << ": " << layout.size.y - box.height << " too tall";
  else out << ": a word is split";
  out << " (line widths";
  for (const engine::TextLine& line : layout.lines) out << " " << line.width;
  out << ")";
  return out.str();
}

// A wrapped CJK label with one character alone on a line ("あな" over "た")
// reads as a broken word: a short label must shrink onto one line instead.
bool leavesOneCharacterAlone(const engine::TextLayout& layout) {
  if (layout.lines.size() < 2) return false;
  for (const engine::TextLine& line : layout.lines)
    if (line.quadCount == 1 && layout.quads[line.firstQuad].codepoint >= 0x2E80) return true;
  return false;
}

class LabelFit : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Resources::setSharedRoot(std::filesystem::path(AA_SOURCE_DIR) / "assets");
    engine::registerRenderComponents();
    RegisterUiComponents_Game();
    engine::registerAnimModule();
    RegisterAdsComponents();
    RegisterRunnerComponents();  // the runner's overlay
    RegisterDuelComponents();    // the duel's
    UserData::Bind(&store);
  }
  void TearDown() override {
    UserData::Bind(nullptr);
    engine::Resources::shared().clearCache();
  }
  engine::SettingsStore store;
};

TEST_F(LabelFit, EveryLabelFitsItsBoxInEveryLanguage) {
  engine::Scene scene;
  scene.addSystem<engine::TweenSystem>();
  scene.addSystem<engine::UiSystem>()->setScreenSize({540, 960});  // the shortest common phone shape
  auto* config = scene.createNode("Config")->addComponent<UI_Config>();
  ASSERT_TRUE(config->IsLoadedDone());
  auto source = engine::loadTemplate("Prefabs/UI/UIRoot");
  ASSERT_NE(source, nullptr);
  engine::Node* root = engine::instantiate(scene, source.get());
  engine::Node* overlays = root->find("UI_Play/ModeUI");
  ASSERT_NE(overlays, nullptr);
  for (const char* mode : {"Prefabs/ModeUI/ModeUI_1", "Prefabs/ModeUI/ModeUI_2", "Prefabs/ModeUI/ModeUI_3"}) {
    auto overlay = engine::loadTemplate(mode);
    ASSERT_NE(overlay, nullptr) << mode;
    engine::instantiate(scene, overlay.get(), overlays);
  }
  scene.step(1.0f / 60);  // the canvas takes the screen's size

  const std::vector<engine::Text*> labels = root->getComponentsInChildren<engine::Text>(true);
  const std::vector<engine::LayoutGroup*> groups = root->getComponentsInChildren<engine::LayoutGroup>(true);
  ASSERT_GT(labels.size(), 40u);
  engine::FontAtlas& fonts = engine::FontAtlas::shared();
  engine::UiMesh mesh;
  for (int lang = 0; lang <= 6; ++lang) {
    config->SetLang(static_cast<UI_Config::Lang>(lang));
    const char* language = UI_Config::LanguageName(lang);
    std::vector<std::vector<std::string>> texts;
    for (engine::Text* label : labels) texts.push_back(textsOf(label->node(), *config));
    for (size_t variant = 0;; ++variant) {
      bool any = false;
      for (size_t i = 0; i < labels.size(); ++i) {
        const std::vector<std::string>& options = texts[i];
        labels[i]->text = options[std::min(variant, options.size() - 1)];
        any = any || variant < options.size();
      }
      if (!any) break;
      // Rows size their cells to the texts: arrange them, outer rows first.
      for (engine::LayoutGroup* group : groups)
        group->arrange(group->node().getComponent<engine::RectTransform>()->rect());
      for (size_t i = 0; i < labels.size(); ++i) {
        if (variant >= texts[i].size()) continue;
        engine::Text* label = labels[i];
        if (label->text.empty()) continue;
        const engine::Node& node = label->node();
        const std::string where = std::string(language) + " " + screenOf(node, *root) + " " + node.path() + ": ";
        std::u32string missing = fonts.missingGlyphs(label->text, label->richText);
        EXPECT_TRUE(missing.empty()) << where << "\"" << label->text << "\" has " << missing.size()
                                     << " characters no game font has, the first U+" << std::hex << std::uppercase
                                     << static_cast<uint32_t>(missing.empty() ? 0 : missing[0]);
        const engine::UiRect box = node.getComponent<engine::RectTransform>()->rect();
        label->buildMesh(box, mesh);
        EXPECT_TRUE(label->lastLayout().fits) << where << describe(*label, box);
        EXPECT_FALSE(leavesOneCharacterAlone(label->lastLayout())) << where << "\"" << label->text << "\" wraps with "
                                                                  << label->lastLayout().lines.size() << " lines";
      }
    }
  }
}

}  // namespace
