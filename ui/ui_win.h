// The win screen, last after a won level: it pays the level's gold times the
// multiplier reached, either plainly or, after a rewarded advert, times the
// multiplier of the segment under a needle that sweeps over a row of
// segments. Coins fly to the top bar and then the main screen opens with the
// next stage under the transition.
//
// The stage is recorded as passed when the reward is paid (0.7 s after it is
// taken), in one store transaction with the gold; until then the win is on
// record (PendingWin), and a game left on this screen pays it at its next
// start. While the doubling advert pays out, both buttons are greyed: the
// multiplied gold watched for is always the gold paid.
#pragma once
#include <cstdint>
#include <vector>

#include "data/award_data.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/sequence.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "ui/reward_wait.h"
#include "ui/ui_parent.h"

class UI_Win : public UIParent {
 public:
  static UI_Win* instance;
  static constexpr float kCloseDelay = 0.7f;

  engine::Handle<engine::Node> m_Award_Obj;  // the coins fly from here
  engine::Handle<engine::UiImage> m_Award_Img;
  engine::Handle<engine::Text> m_AwardNum_Text;
  int32_t goldNum = 0;
  int32_t curDoubleVar = 1;
  engine::Handle<engine::Node> m_DoubleDraw_Btn_Obj;
  engine::Handle<engine::Text> m_DoubleGoldNum_Text;
  // The row of segments; its first child is the segment template (an image whose first child is a text).
  engine::Handle<engine::Node> m_DoubleVar_List_Tra;
  engine::Handle<engine::Node> m_CurDoubleVar_Obj;  // the needle, moved along its local x
  engine::Handle<engine::Node> m_Draw_Btn_Obj;
  // Shown as soon as a reward is taken; it covers both buttons.
  engine::Handle<engine::Node> m_Panel_Obj;
  AwardData awardData;
  float animScale = 1.3f;
  float animTime = 0.3f;
  // One entry per segment, all four the same length.
  std::vector<float> doubleVarLengths{150, 170, 200, 170, 150};
  std::vector<int32_t> doubleVars{2, 3, 5, 3, 2};
  std::vector<engine::Rgba> doubleVarColors;
  std::vector<float> doubleVarSpeed{500, 650, 900, 650, 500};
  std::vector<float> doubleVar_List;  // the n + 1 segment boundaries, centred on the row
  float curSpeed = 100;
  int32_t curVarID = 0;
  bool isMove = false;
  int32_t moveType = 0;  // 0: toward +x, 1: toward -x
  bool isStart = false;
  float plainDelay = 1;  // game seconds before the plain button shows

  template <class Table>
  static void describeFields(Table& t) {
    UIParent::describeFields(t);
    t.field("m_Award_Obj", &UI_Win::m_Award_Obj);
    t.field("m_Award_Img", &UI_Win::m_Award_Img);
    t.field("m_AwardNum_Text", &UI_Win::m_AwardNum_Text);
    t.field("m_DoubleDraw_Btn_Obj", &UI_Win::m_DoubleDraw_Btn_Obj);
    t.field("m_DoubleGoldNum_Text", &UI_Win::m_DoubleGoldNum_Text);
    t.field("m_DoubleVar_List_Tra", &UI_Win::m_DoubleVar_List_Tra);
    t.field("m_CurDoubleVar_Obj", &UI_Win::m_CurDoubleVar_Obj);
    t.field("m_Draw_Btn_Obj", &UI_Win::m_Draw_Btn_Obj);
    t.field("m_Panel_Obj", &UI_Win::m_Panel_Obj);
    t.field("animScale", &UI_Win::animScale);
    t.field("animTime", &UI_Win::animTime);
    t.field("doubleVarLengths", &UI_Win::doubleVarLengths);
    t.field("doubleVars", &UI_Win::doubleVars);
    t.field("doubleVarColors", &UI_Win::doubleVarColors);
    t.field("doubleVarSpeed", &UI_Win::doubleVarSpeed);
    t.field("curSpeed", &UI_Win::curSpeed);
    t.field("plainDelay", &UI_Win::plainDelay);
  }

  void OpenPanel() override;
  void ClosePanel() override;
  void Init();
  void OnClick_DoubleDraw_Btn();
  void OnClick_Draw_Btn();
  // The doubling advert's reward: the gold times the multiplier taken at the press.
  void OnDoubleDraw();
  void OnClose();

  size_t SegmentCount() const { return doubleVars.size(); }
  // True once this opening's reward has been taken.
  bool IsRewardTaken() const { return rewardTaken; }
  bool IsWaitingForReward() const { return rewardWait.Waiting(); }

 protected:
  void onCreate() override;
  void onUpdate() override;
  void onDestroy() override;

 private:
  void BuildRow();
  engine::Sequence IInit();
  engine::Sequence IOnClose();
  void OnUpdate_Needle();
  void ShowDoubleGold();
  // Pays `awardData` with the coin flight and starts the closing; false when
  // this opening has paid already.
  bool TakeReward();

  uint32_t opening = 0;
  bool rewardTaken = false;
  bool onRecord = false;  // this opening's win is a recorded pending win
  RewardWait rewardWait;
};
