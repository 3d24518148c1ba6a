// The gift draw the shop's lotto opens: one item not yet owned is drawn by
// weight (never the pass award's current target, never a weight of 0),
// granted and worn at once, and then revealed by a short opening animation.
// Leaving during the reveal keeps the item.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/node.h"
#include "engine/core/sequence.h"
#include "engine/ui/ui_image.h"
#include "ui/ui_parent.h"

class UI_OpenGift : public UIParent {
 public:
  static UI_OpenGift* instance;
  static constexpr int32_t kNoItem = -1;

  engine::Handle<engine::Node> m_Gift_Obj;      // the closed gift
  engine::Handle<engine::Node> m_Award_Obj;     // the revealed item
  engine::Handle<engine::UiImage> m_Award_Img;
  engine::Handle<engine::Node> m_OpenAnim_Obj;  // the opening burst
  engine::Handle<engine::Node> m_Draw_Btn_Obj;  // back to the shop, after the reveal

  int32_t type = 0;  // 0 ball, 1 hat
  int32_t awardID = kNoItem;
  int32_t odds = 0;  // sum of the candidates' weights
  // Item id and running weight, in table order.
  std::vector<std::pair<int32_t, int32_t>> awardDic;

  template <class Table>
  static void describeFields(Table& t) {
    UIParent::describeFields(t);
    t.field("m_Gift_Obj", &UI_OpenGift::m_Gift_Obj);
    t.field("m_Award_Obj", &UI_OpenGift::m_Award_Obj);
    t.field("m_Award_Img", &UI_OpenGift::m_Award_Img);
    t.field("m_OpenAnim_Obj", &UI_OpenGift::m_OpenAnim_Obj);
    t.field("m_Draw_Btn_Obj", &UI_OpenGift::m_Draw_Btn_Obj);
  }

  // Called by the shop right after opening the screen.
  void Init(int32_t type);
  void OnClick_Draw_Btn();

  // The draw's candidates of a kind: id and running weight of every item not
  // owned, not the pass award's target and of positive weight, in table order.
  static std::vector<std::pair<int32_t, int32_t>> Candidates(int32_t type);
  // One draw by weight; kNoItem when there is nothing to draw.
  static int32_t Draw(int32_t type);
  // The item becomes owned and worn; an id not in the table is refused.
  static bool Grant(int32_t type, int32_t id);

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  engine::Sequence IInit();
};
