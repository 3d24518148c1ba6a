// A short message that closes itself after 1.5 s of game time (the top bar
// uses it when gold is short). The opener opens the panel through the panel
// manager and then calls one of the two Init forms on it; an Init restarts
// the count, so a second prompt shows for its own full time.
#pragma once
#include <string>

#include "engine/core/handle.h"
#include "engine/ui/text.h"
#include "ui/ui_parent.h"

class UI_Prompt : public UIParent {
 public:
  // Set on creation, so that the first opener already finds it.
  static UI_Prompt* instance;
  // The prompt line said when no video advert is there to watch (txt_prompt_info_1).
  static constexpr int kNoVideo = 1;

  engine::Handle<engine::Text> m_Prompt_Info_Text;
  float showTime = 1.5f;
  float time = 0;  // seconds shown so far
  bool isStart = false;

  template <class Table>
  static void describeFields(Table& t) {
    UIParent::describeFields(t);
    t.field("m_Prompt_Info_Text", &UI_Prompt::m_Prompt_Info_Text);
    t.field("showTime", &UI_Prompt::showTime);
  }

  // The message is the language text "txt_prompt_info_<type>".
  void Init(int type);
  // The message is `text` as given.
  void Init(const std::string& text);
  void OnUpdate_Show();
  void OnClose();

 protected:
  void onCreate() override;
  void onUpdate() override;
  void onDestroy() override;

 private:
  void ShowMessage(const std::string& text);
};
