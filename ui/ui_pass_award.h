// The pass-award screen, between the ranking and the win screen: every win
// brings one ball or hat not yet owned 20 to 29 % closer. A completed target
// is claimed after a rewarded advert or skipped; only then is the next target
// chosen, so a completed item that the player has not decided on stays
// stored at 100 % (and shows again after the next win); neither a claimed nor
// a skipped item is the next target while another is left, and a stored
// target the player has come to own otherwise is drawn again. With nothing
// left to win the screen opens the win screen straight away.
#pragma once
#include <cstdint>

#include "engine/core/handle.h"
#include "engine/core/node.h"
#include "engine/core/sequence.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "ui/reward_wait.h"
#include "ui/ui_parent.h"

class UI_PassAward : public UIParent {
 public:
  static UI_PassAward* instance;
  static constexpr int32_t kNothingLeft = -1;

  engine::Handle<engine::UiImage> m_Award_Img;
  // The same picture drawn over it as a fill: it covers the part not yet won.
  engine::Handle<engine::UiImage> m_Mask_Img;
  engine::Handle<engine::Text> m_AwardProgress_Text;
  engine::Handle<engine::Node> m_ADsDraw_Btn_Obj;
  engine::Handle<engine::Node> m_Next_Btn_Obj;
  engine::Handle<engine::Node> m_Skip_Btn_Obj;

  int32_t type = 0;  // 0 ball, 1 hat
  int32_t awardID = 0;
  int32_t progress = 0;  // percent after this win, 0 to 100

  template <class Table>
  static void describeFields(Table& t) {
    UIParent::describeFields(t);
    t.field("m_Award_Img", &UI_PassAward::m_Award_Img);
    t.field("m_Mask_Img", &UI_PassAward::m_Mask_Img);
    t.field("m_AwardProgress_Text", &UI_PassAward::m_AwardProgress_Text);
    t.field("m_ADsDraw_Btn_Obj", &UI_PassAward::m_ADsDraw_Btn_Obj);
    t.field("m_Next_Btn_Obj", &UI_PassAward::m_Next_Btn_Obj);
    t.field("m_Skip_Btn_Obj", &UI_PassAward::m_Skip_Btn_Obj);
  }

  void OpenPanel() override;
  void ClosePanel() override;
  void Init();
  // Stores the next target: an unowned ball or hat (50/50, the other kind when
  // one runs out), or nothing left (-1) when every item is owned. The item of
  // kind `exceptType` and id `exceptID` (the one just completed) is left out
  // unless it is the only one left.
  static void OnRefreshAward(int32_t exceptType = kNothingLeft, int32_t exceptID = 0);
  void OnClick_ADsDraw_Btn();
  // The advert's reward: the completed item is owned and worn.
  void OnDrawAward();
  void OnClick_Next_Btn();
  void OnClick_Skip_Btn();
  void OnClose();
  bool IsWaitingForReward() const { return rewardWait.Waiting(); }

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  engine::Sequence IInit();
  void ShowButtons(bool draw, bool next, bool skip);

  // Counts openings: a reward that arrives after the screen was left belongs to no one.
  uint32_t opening = 0;
  // While the claim advert pays out, the skip and next buttons are greyed.
  RewardWait rewardWait;
};
