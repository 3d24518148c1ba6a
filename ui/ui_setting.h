// The settings screen: sound and vibration switches and the language list.
// Every change is stored at once and takes effect at once: a new language
// redraws the labels of every screen, this one included. The screen keeps no
// state of its own; Init brings it in line with the stored values each time
// the main screen's settings button opens it. It sits beside a plain panel
// component on its object, through which the panel manager closes it.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/node.h"
#include "engine/render/sprite.h"
#include "engine/ui/dropdown.h"

class UI_Setting : public engine::Component {
 public:
  engine::Handle<engine::Node> m_Close_Btn_Obj;
  // Each switch's own image is the switch; its first child's image the icon.
  engine::Handle<engine::Node> m_Sound_Btn_Obj;
  engine::Handle<engine::Node> m_Shake_Btn_Obj;
  engine::Handle<engine::Dropdown> m_Language_Dropdown;  // option i is language i
  std::vector<std::shared_ptr<const engine::Sprite>> m_Sound_Sprites;  // icon: 0 off, 1 on
  std::vector<std::shared_ptr<const engine::Sprite>> m_Shake_Sprites;  // icon: 0 off, 1 on
  std::vector<std::shared_ptr<const engine::Sprite>> m_Btn_Sprites;    // switch: 0 off, 1 on

  template <class Table>
  static void describeFields(Table& t) {
    t.field("m_Close_Btn_Obj", &UI_Setting::m_Close_Btn_Obj);
    t.field("m_Sound_Btn_Obj", &UI_Setting::m_Sound_Btn_Obj);
    t.field("m_Shake_Btn_Obj", &UI_Setting::m_Shake_Btn_Obj);
    t.field("m_Language_Dropdown", &UI_Setting::m_Language_Dropdown);
    t.field("m_Sound_Sprites", &UI_Setting::m_Sound_Sprites);
    t.field("m_Shake_Sprites", &UI_Setting::m_Shake_Sprites);
    t.field("m_Btn_Sprites", &UI_Setting::m_Btn_Sprites);
  }

  void Init();
  void OnInit_Sound();
  void OnInit_Shake();
  void OnInit_Language();
  void OnClick_Sound_Btn();
  void OnClick_Shake_Btn();
  void OnClick_Close_Btn();
  void OptionLang(int val);

 protected:
  // Bound on creation, so that the first opening can be used at once.
  void onCreate() override;

 private:
  void ShowSwitch(engine::Node* button, bool on, const std::vector<std::shared_ptr<const engine::Sprite>>& icons);
  // The labels of every screen under the screens' canvas, in the new language.
  void RefreshLabels();
};
