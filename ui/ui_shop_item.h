// One entry of the shop's list: a ball or a hat, in its own colours with the
// owned backdrop when the player has it (and a mark when it is worn), or as a
// black silhouette on the locked backdrop when not. Tapping an owned entry
// wears it; a silhouette does nothing, as items are only won, never bought.
#pragma once
#include <cstdint>

#include "data/content_records.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/node.h"
#include "engine/ui/ui_image.h"

class UI_Shop_Item : public engine::Component {
 public:
  engine::Handle<engine::UiImage> m_Item_Img;
  engine::Handle<engine::Node> m_ClickImg_Obj;  // the worn mark

  int32_t itemID = 0;  // index in its table
  int32_t type = 0;    // 0 ball, 1 hat
  int32_t id = 0;
  bool isUnlock = false;

  template <class Table>
  static void describeFields(Table& t) {
    t.field("m_Item_Img", &UI_Shop_Item::m_Item_Img);
    t.field("m_ClickImg_Obj", &UI_Shop_Item::m_ClickImg_Obj);
  }

  void Init(int32_t itemID, int32_t type, const BallData& data);
  void Init(int32_t itemID, int32_t type, const HatData& data);
  void OnClick_Item_Btn();
  // The worn mark follows the stored worn item of the entry's kind.
  void OnRefresh();

 protected:
  void onStart() override;

 private:
  void Show(int32_t itemID, int32_t type, const ItemData& data, bool owned);
  bool IsWorn() const;
};
