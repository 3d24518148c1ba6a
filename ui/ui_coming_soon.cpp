/*
 * Closes the placeholder screen on a tap and opens the main screen only if it is not already
 * active, since opening it again would close it and set up its level afresh.
 */
#include "ui/ui_coming_soon.h"

#include "ui/screen_buttons.h"
#include "ui/ui_manager.h"

void UI_ComingSoon::onCreate() {
  ScreenButtons::Bind(&node(), "the panel", *this, [this] { OnClick_Back(); });
}

void UI_ComingSoon::OnClick_Back() {
  UIManager::CloseUI(&node());
  engine::Node* main = UIManager::GetUi(UIID::UI_Main);
  if (!main || !main->activeSelf()) UIManager::OpenUI(UIID::UI_Main, UIID::UI_None);
}
