/*
 * Shows the stored sound, shake and language settings and writes the player's changes back. Init
 * and the click handlers draw from UserData, so what is on show comes from the store and not from
 * a copy held here. A language change goes further: it is passed to the configuration, to the game
 * if there is one, and then to the labels under the topmost node.
 */
#include "ui/ui_setting.h"

#include "ads/ui_ads.h"
#include "data/text_node.h"
#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/core/log.h"
#include "engine/ui/ui_image.h"
#include "match/qrn_game.h"
#include "ui/screen_buttons.h"
#include "ui/ui_main.h"
#include "ui/ui_manager.h"

void UI_Setting::onCreate() {
  ScreenButtons::Bind(m_Close_Btn_Obj.get(), "m_Close_Btn_Obj", *this, [this] { OnClick_Close_Btn(); });
  ScreenButtons::Bind(m_Sound_Btn_Obj.get(), "m_Sound_Btn_Obj", *this, [this] { OnClick_Sound_Btn(); });
  ScreenButtons::Bind(m_Shake_Btn_Obj.get(), "m_Shake_Btn_Obj", *this, [this] { OnClick_Shake_Btn(); });
  if (engine::Dropdown* list = m_Language_Dropdown.get())
    list->onValueChanged.addListener(this, [this](int val) { OptionLang(val); });
  else
    engine::log::warn("UI_Setting on %s: no m_Language_Dropdown; the language cannot be chosen", node().path().c_str());
}

void UI_Setting::Init() {
  OnInit_Sound();
  OnInit_Shake();
  OnInit_Language();
}

void UI_Setting::ShowSwitch(engine::Node* button, bool on,
                            const std::vector<std::shared_ptr<const engine::Sprite>>& icons) {
  if (!button) return;
  // Index 0 is the off picture and 1 the on picture, for the button's background as for the icon
  // on its first child. A list with fewer than two pictures, or a missing image, leaves that part
  // as it was.
  size_t index = on ? 1 : 0;
  if (auto* img = button->getComponent<engine::UiImage>(); img && m_Btn_Sprites.size() >= 2) img->sprite = m_Btn_Sprites[index];
  engine::Node* icon = button->child(0);
  if (auto* img = icon ? icon->getComponent<engine::UiImage>() : nullptr; img && icons.size() >= 2) img->sprite = icons[index];
}

void UI_Setting::OnInit_Sound() { ShowSwitch(m_Sound_Btn_Obj.get(), UserData::IsOpenSound(), m_Sound_Sprites); }
void UI_Setting::OnInit_Shake() { ShowSwitch(m_Shake_Btn_Obj.get(), UserData::IsOpenShake(), m_Shake_Sprites); }

void UI_Setting::OnInit_Language() {
  // Without notifying: showing the stored language is no choice of a new one.
  if (engine::Dropdown* list = m_Language_Dropdown.get()) list->setValueWithoutNotify(UserData::GetLang());
}

void UI_Setting::OnClick_Sound_Btn() {
  if (UserData::IsOpenSound()) UserData::CloseSound();
  else UserData::OpenSound();
  // The store is switched first, because this call reads it again to choose the pictures.
  OnInit_Sound();
}

void UI_Setting::OnClick_Shake_Btn() {
  if (UserData::IsOpenShake()) UserData::CloseShake();
  else UserData::OpenShake();
  OnInit_Shake();
}

void UI_Setting::OnClick_Close_Btn() { UIManager::CloseUI(&node()); }

void UI_Setting::OptionLang(int /*val*/) {
  engine::Dropdown* list = m_Language_Dropdown.get();
  UI_Config* config = UI_Config::instance;
  if (!list || !config) return;
  int lang = list->value();
  // The entry's index is cast straight to UI_Config::Lang, so the dropdown must list the languages
  // in the order of that enum; Japanese is taken as the last one.
  if (lang < 0 || lang > static_cast<int>(UI_Config::Lang::Japanese)) {
    engine::log::warn("UI_Setting: the language list has no language %d; the language stays as it was", lang);
    return;
  }
  // The language must change before the refresh below, or the labels would be written in the old
  // one.
  config->SetLang(static_cast<UI_Config::Lang>(lang));
  if (Qrn_Game* game = Qrn_Game::instance) game->OnLanguageChanged();
  RefreshLabels();
}

void UI_Setting::RefreshLabels() {
  // Climbs to the topmost node, so that labels of other panels change too and not just those of
  // this screen.
  engine::Node* root = &node();
  while (root->parent()) root = root->parent();
  for (TextNode_2* label : root->getComponentsInChildren<TextNode_2>(false)) label->UpdateText();
  for (TextNode* label : root->getComponentsInChildren<TextNode>(false)) label->UpdateText();
  // The house advert's invitation is the screen's text too until a campaign replaces it.
  for (HxAds::UIAds* banner : root->getComponentsInChildren<HxAds::UIAds>(false)) banner->ShowDefaultCta();
  // The main screen's level label is written from a text with the stage in it.
  if (UI_Main* main = UI_Main::instance; main && main->node().activeInHierarchy()) main->ShowLevel();
}
