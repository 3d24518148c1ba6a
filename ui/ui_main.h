// The main screen, shown over the level that waits to be played: every
// opening builds the current stage behind it (after loading, a win, a restart
// or a skip), and its start button starts play and hands over to the in-play
// overlay. The shop and the settings screen open over it.
#pragma once
#include "engine/core/handle.h"
#include "engine/core/node.h"
#include "engine/ui/text.h"
#include "ui/ui_parent.h"

class UI_Main : public UIParent {
 public:
  static UI_Main* instance;

  engine::Handle<engine::Node> m_StartGame_Btn_Obj;
  engine::Handle<engine::Node> m_Setting_Btn_Obj;
  engine::Handle<engine::Node> m_Shop_Btn_Obj;
  // Optional: "Level %n" with the stored stage, from the language text of its name.
  engine::Handle<engine::Text> m_Level_Text;
  // The start button breathes (scale 1 to 1 + startPulse and back) to invite a tap; 0: still.
  float startPulse = 0.06f;

  template <class Table>
  static void describeFields(Table& t) {
    UIParent::describeFields(t);
    t.field("m_StartGame_Btn_Obj", &UI_Main::m_StartGame_Btn_Obj);
    t.field("m_Setting_Btn_Obj", &UI_Main::m_Setting_Btn_Obj);
    t.field("m_Shop_Btn_Obj", &UI_Main::m_Shop_Btn_Obj);
    t.field("m_Level_Text", &UI_Main::m_Level_Text);
    t.field("startPulse", &UI_Main::startPulse);
  }

  void OpenPanel() override;
  void ClosePanel() override;
  void Init();
  void OnClick_StartGame_Btn();
  void OnClick_Setting_Btn();
  void OnClick_Shop_Btn();
  void OnUpdate_Idle() {}
  // The level label in the current language.
  void ShowLevel();

 protected:
  // The buttons are bound on creation, so that the first opening can be pressed at once.
  void onCreate() override;
  void onUpdate() override;
  void onDestroy() override;
};
