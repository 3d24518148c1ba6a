/*
 * Shows the stored gold and passes credits and debits on to UserData. The bar holds no count of
 * its own: each change goes to the store first, and OnInit_Gold then reads the total back into the
 * label.
 */
#include "ui/ui_top.h"

#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "ui/ui_manager.h"
#include "ui/ui_prompt.h"

UI_Top* UI_Top::instance = nullptr;

void UI_Top::onCreate() { instance = this; }

void UI_Top::onDestroy() {
  if (instance == this) instance = nullptr;
}

void UI_Top::OpenPanel() {
  OnInit_Gold();
  UIParent::OpenPanel();
}

void UI_Top::ClosePanel() { UIParent::ClosePanel(); }

void UI_Top::OnInit_Gold() {
  engine::Text* text = m_GoldNum_Text.get();
  if (!text) {
    engine::log::warn("UI_Top on %s: no m_GoldNum_Text; the gold is not shown", node().path().c_str());
    return;
  }
  text->setText(UI_Config::OnNumConversions(static_cast<double>(UserData::GetGold()), 2));
}

void UI_Top::OnAddGold(int32_t n) {
  UserData::AddGold(n);
  OnInit_Gold();
  // A small bounce of the icon shows where the gold went.
  if (engine::Node* icon = m_Gold_Obj.get(); icon && n > 0 && node().activeInHierarchy()) {
    // A bounce still running is ended first, so coins landing in quick succession do not leave two
    // tweens scaling one icon.
    engine::tween::kill(icon, true);
    icon->setLocalScale(engine::Vec3{1.3f, 1.3f, 1});
    engine::tween::scale(icon, engine::Vec3::one(), 0.25f);
  }
}

// Callers must hand over what was bought only on true; on false the store is unchanged and the
// player has been prompted.
bool UI_Top::OnSubGold(int32_t n) {
  bool taken = UserData::SubGold(n);
  if (!taken) {
    engine::Node* obj = UIManager::OpenUI(UIID::UI_Prompt, UIID::UI_None);
    UI_Prompt* prompt = obj ? obj->getComponent<UI_Prompt>() : nullptr;
    if (prompt) prompt->Init(0);
    else engine::log::warn("UI_Top: gold is short, but there is no prompt screen to say so");
  }
  OnInit_Gold();
  return taken;
}
