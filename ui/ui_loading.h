// The loading screen, the first screen of every start: a bar fills at a fixed
// speed under a hint drawn at random from the language texts, then the main
// screen opens. It runs only while its panel is active; each opening starts
// it afresh.
#pragma once
#include <cstdint>

#include "engine/core/handle.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "ui/ui_parent.h"

class UI_Loading : public UIParent {
 public:
  engine::Handle<engine::Slider> m_Loading_Slider;
  engine::Handle<engine::Text> m_LoadingInfo_Text;
  // Number of hints "txt_loading_info_0".."N-1"; 0 leaves the template's text.
  int32_t infoSum = 0;
  float loadingSpeed = 5;  // bar units per second of game time
  float maxValue = 10;
  float curValue = 0;
  bool isStart = false;

  template <class Table>
  static void describeFields(Table& t) {
    UIParent::describeFields(t);
    t.field("m_Loading_Slider", &UI_Loading::m_Loading_Slider);
    t.field("m_LoadingInfo_Text", &UI_Loading::m_LoadingInfo_Text);
    t.field("infoSum", &UI_Loading::infoSum);
    t.field("loadingSpeed", &UI_Loading::loadingSpeed);
    t.field("maxValue", &UI_Loading::maxValue);
  }

  void OpenPanel() override;
  void Init();
  // Closes the loading screen and opens the main screen.
  void OnClose();

 protected:
  void onUpdate() override;
};
