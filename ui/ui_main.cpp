/*
 * Prepares the level behind the main screen and leads from there into play, the settings or the
 * shop. Each opening goes through Init, which has the match controller set up the stage, writes
 * the level label and starts the button's pulse; ClosePanel ends the pulse. Starting needs a built
 * mode: the match is started first, and only then is this screen swapped for the in-play one.
 */
#include "ui/ui_main.h"

#include <string>

#include "data/language_text.h"
#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "match/qrn_game.h"
#include "ui/screen_buttons.h"
#include "ui/ui_manager.h"
#include "ui/ui_setting.h"

UI_Main* UI_Main::instance = nullptr;

void UI_Main::onCreate() {
  instance = this;
  ScreenButtons::Bind(m_StartGame_Btn_Obj.get(), "m_StartGame_Btn_Obj", *this, [this] { OnClick_StartGame_Btn(); });
  ScreenButtons::Bind(m_Setting_Btn_Obj.get(), "m_Setting_Btn_Obj", *this, [this] { OnClick_Setting_Btn(); });
  ScreenButtons::Bind(m_Shop_Btn_Obj.get(), "m_Shop_Btn_Obj", *this, [this] { OnClick_Shop_Btn(); });
}

void UI_Main::onDestroy() {
  if (instance == this) instance = nullptr;
}

void UI_Main::OpenPanel() {
  Init();
  UIParent::OpenPanel();
}

void UI_Main::ClosePanel() {
  if (engine::Node* start = m_StartGame_Btn_Obj.get()) {
    // The pulse loops without end, so it must be killed here; the scale is reset because the kill
    // can catch the button mid-breath.
    engine::tween::kill(start);
    start->setLocalScale(engine::Vec3::one());
  }
  UIParent::ClosePanel();
}

void UI_Main::Init() {
  for (engine::Node* button : {m_StartGame_Btn_Obj.get(), m_Setting_Btn_Obj.get(), m_Shop_Btn_Obj.get()})
    if (button) button->setActive(true);
  // The level is set up before ShowLevel and the pulse; without a controller the screen still
  // opens, with nothing built behind it.
  if (Qrn_Game* game = Qrn_Game::instance) game->Init();
  else engine::log::warn("UI_Main: no match controller in the scene; no level is built behind the main screen");
  ShowLevel();
  if (engine::Node* start = m_StartGame_Btn_Obj.get(); start && startPulse > 0) {
    // Init can run again without a close, so an old pulse is removed and the scale reset before a
    // new one starts; otherwise two tweens would drive the same node.
    engine::tween::kill(start);
    start->setLocalScale(engine::Vec3::one());
    float s = 1 + startPulse;
    // With startPulse 0.06 the button grows to 1.06 in 0.6 s and shrinks back in another 0.6 s; -1
    // repeats this without limit. The z scale stays at 1.
    engine::tween::scale(start, engine::Vec3{s, s, 1}, 0.6f).ease(engine::Ease::InOutQuad).loops(-1, engine::LoopType::Yoyo);
  }
}

void UI_Main::ShowLevel() {
  engine::Text* label = m_Level_Text.get();
  if (!label || !UI_Config::instance) return;
  // The label's node name is the text key, so renaming the node in the template changes which text
  // is looked up.
  std::string text = UI_Config::instance->GetTxt(label->node().name());
  // Without a text the bare number is shown: for stage 7, "Level %n" gives "Level 7" and the
  // fallback gives "7".
  if (text.empty()) text = "%n";
  label->setText(LanguageText::WithLineBreaks(LanguageText::ReplaceAll(text, "%n", std::to_string(UserData::GetGameStage()))));
}

void UI_Main::onUpdate() { OnUpdate_Idle(); }

void UI_Main::OnClick_StartGame_Btn() {
  Qrn_Game* game = Qrn_Game::instance;
  if (!game) {
    engine::log::warn("UI_Main: no match controller in the scene; start does nothing");
    return;
  }
  // A stage whose mode could not be built has nothing to start: play would
  // wait for ever in an empty scene.
  if (!game->GetMode()) {
    // One more attempt, as the build made on opening may have failed; if this one fails too, the
    // main screen stays open.
    game->Init();
    if (!game->GetMode()) {
      engine::log::warn("UI_Main: stage %d has no level built (see above); start does nothing", UserData::GetGameStage());
      return;
    }
  }
  // Play starts before the screens change, so the in-play screen opens over a match that is
  // already running.
  game->OnStartGame();
  UIManager::CloseUI(&node());
  UIManager::OpenUI(UIID::UI_Play, UIID::UI_None);
}

void UI_Main::OnClick_Setting_Btn() {
  engine::Node* obj = UIManager::OpenUI(UIID::UI_Setting, UIID::UI_None);
  // Init is called on top of the opening done by OpenUI. A null obj passes without a log line
  // here, while a panel lacking the component is reported.
  if (UI_Setting* setting = obj ? obj->getComponent<UI_Setting>() : nullptr) setting->Init();
  else if (obj) engine::log::warn("UI_Main: the settings panel %s has no UI_Setting", obj->path().c_str());
}

void UI_Main::OnClick_Shop_Btn() { UIManager::OpenUI(UIID::UI_Shop, UIID::UI_None); }
