// The top bar: the player's gold with its unit letters. Other screens credit
// and debit gold through it, and the coin flight ends at its gold icon. It
// opens as a companion of the screens that show the gold and stays open when
// they close.
#pragma once
#include <cstdint>

#include "engine/core/handle.h"
#include "engine/core/node.h"
#include "engine/ui/text.h"
#include "ui/ui_parent.h"

class UI_Top : public UIParent {
 public:
  static UI_Top* instance;

  engine::Handle<engine::Node> m_Gold_Obj;  // the gold icon; flying coins end at its world position
  engine::Handle<engine::Text> m_GoldNum_Text;

  template <class Table>
  static void describeFields(Table& t) {
    UIParent::describeFields(t);
    t.field("m_Gold_Obj", &UI_Top::m_Gold_Obj);
    t.field("m_GoldNum_Text", &UI_Top::m_GoldNum_Text);
  }

  void OpenPanel() override;
  void ClosePanel() override;
  void Init() { OnInit_Gold(); }
  // The gold text from the stored gold.
  void OnInit_Gold();
  void OnAddGold(int32_t n);
  // Takes `n` gold when there is that much; otherwise shows the "not enough
  // gold" prompt and takes nothing. The count is refreshed either way.
  bool OnSubGold(int32_t n);

 protected:
  void onCreate() override;
  void onDestroy() override;
};
