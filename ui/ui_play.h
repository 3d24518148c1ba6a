// The in-play overlay: while a level is played it hosts the current mode's
// own overlay, made from "Prefabs/ModeUI/ModeUI_<mode>" at each opening and
// removed at each closing (a mode without that template plays with an empty
// overlay). The win and fail screens close it.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/handle.h"
#include "engine/core/node.h"
#include "ui/ui_parent.h"

class UI_Play : public UIParent {
 public:
  static UI_Play* instance;

  engine::Handle<engine::Node> m_UI_Tra;  // parent of the mode's overlay
  engine::Handle<engine::Node> modeUIObj;  // the overlay made for the current opening

  template <class Table>
  static void describeFields(Table& t) {
    UIParent::describeFields(t);
    t.field("m_UI_Tra", &UI_Play::m_UI_Tra);
  }

  void OpenPanel() override;
  void ClosePanel() override;
  void Init();
  void OnClose();

  static std::string ModeUIPath(int32_t modeid) { return "Prefabs/ModeUI/ModeUI_" + std::to_string(modeid); }

 protected:
  void onCreate() override;
  void onDestroy() override;
};
