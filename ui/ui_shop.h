// The shop, over the main screen: a tab of balls and a tab of hats, each
// listing every item of its table. Owned items are worn by tapping them;
// the rest are won at random by the gold lotto (its price rises by 1000 with
// every draw of the tab) or by the pass award. A rewarded advert gives gold.
// The lotto takes the gold only when there is something it can draw, and
// never while the gift draw it opened is still on screen, so a double tap
// cannot pay twice.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "data/award_data.h"
#include "engine/core/handle.h"
#include "engine/core/node.h"
#include "engine/render/sprite.h"
#include "ui/ui_parent.h"

class UI_Shop : public UIParent {
 public:
  static UI_Shop* instance;

  engine::Handle<engine::Node> m_Ball_Btn_Obj;
  engine::Handle<engine::Node> m_Hat_Btn_Obj;
  engine::Handle<engine::Node> m_Close_Btn_Obj;
  // Its first child is the entry template, carrying a UI_Shop_Item.
  engine::Handle<engine::Node> m_ItemList_Tra;
  // The second child of each of these two carries its amount text.
  engine::Handle<engine::Node> m_ADsAddGold_Btn_Obj;
  engine::Handle<engine::Node> m_GoldLotto_Btn_Obj;
  std::vector<engine::Handle<engine::Node>> m_Title_Objs;  // 0 balls, 1 hats
  std::vector<std::shared_ptr<const engine::Sprite>> m_Btn_Sprites;     // 0 selected tab, 1 the other
  std::vector<std::shared_ptr<const engine::Sprite>> m_ItemBG_Sprites;  // 0 not owned, 1 owned

  int32_t addGoldNum = 5000;
  int32_t goldPrice = 1000;
  int32_t type = 0;  // the selected tab, kept across openings: 0 balls, 1 hats
  AwardData awardData;
  int32_t unlockNum = 0;  // items of the tab not owned

  template <class Table>
  static void describeFields(Table& t) {
    UIParent::describeFields(t);
    t.field("m_Ball_Btn_Obj", &UI_Shop::m_Ball_Btn_Obj);
    t.field("m_Hat_Btn_Obj", &UI_Shop::m_Hat_Btn_Obj);
    t.field("m_Close_Btn_Obj", &UI_Shop::m_Close_Btn_Obj);
    t.field("m_ItemList_Tra", &UI_Shop::m_ItemList_Tra);
    t.field("m_ADsAddGold_Btn_Obj", &UI_Shop::m_ADsAddGold_Btn_Obj);
    t.field("m_GoldLotto_Btn_Obj", &UI_Shop::m_GoldLotto_Btn_Obj);
    t.field("m_Title_Objs", &UI_Shop::m_Title_Objs);
    t.field("m_Btn_Sprites", &UI_Shop::m_Btn_Sprites);
    t.field("m_ItemBG_Sprites", &UI_Shop::m_ItemBG_Sprites);
  }

  void OpenPanel() override;
  void ClosePanel() override;
  void Init();
  void OnInit_Ball();
  void OnInit_Hat();
  void OnClick_Ball_Btn();
  void OnClick_Hat_Btn();
  void OnClick_ADsAddGold_Btn();
  // The advert's reward: coins fly from the advert button to the top bar.
  void OnAddGold();
  void OnClick_GoldLotto_Btn();
  void OnClick_Close_Btn();
  // An entry was worn: every entry moves its worn mark.
  void OnClick_Item_Btn();

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  void ShowTab(int32_t tab);
  void SetAmount(engine::Node* button, const std::string& text);
};
