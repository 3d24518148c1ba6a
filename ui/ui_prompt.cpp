/*
 * Shows a message for showTime seconds and then asks the panel manager to close the panel. Both
 * Init forms set the text, put the count back to zero and raise isStart; onUpdate adds up frame
 * time while that flag is up.
 */
#include "ui/ui_prompt.h"

#include "data/language_text.h"
#include "data/ui_config.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "ui/ui_manager.h"

UI_Prompt* UI_Prompt::instance = nullptr;

void UI_Prompt::onCreate() { instance = this; }

void UI_Prompt::onDestroy() {
  if (instance == this) instance = nullptr;
}

void UI_Prompt::Init(int type) {
  isStart = false;
  time = 0;
  std::string key = "txt_prompt_info_" + std::to_string(type);
  std::string text = UI_Config::instance ? UI_Config::instance->GetTxt(key) : std::string();
  if (text.empty()) engine::log::warn("UI_Prompt: no language text %s; the prompt shows it empty", key.c_str());
  ShowMessage(LanguageText::WithLineBreaks(text));
  isStart = true;
}

void UI_Prompt::Init(const std::string& text) {
  time = 0;
  ShowMessage(text);
  isStart = true;
}

void UI_Prompt::ShowMessage(const std::string& text) {
  if (engine::Text* message = m_Prompt_Info_Text.get()) message->setText(text);
  else engine::log::warn("UI_Prompt on %s: no m_Prompt_Info_Text; the message is not shown", node().path().c_str());
}

void UI_Prompt::onUpdate() { OnUpdate_Show(); }

void UI_Prompt::OnUpdate_Show() {
  if (!isStart) return;
  time += engine::Component::time().delta;
  // With 1.5 s and frames of 0.4 s the fourth frame closes it, at 1.6. isStart drops first, so
  // later updates do not ask for the close again.
  if (showTime <= time) {
    isStart = false;
    OnClose();
  }
}

void UI_Prompt::OnClose() { UIManager::CloseUI(&node()); }
