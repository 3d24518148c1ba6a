// The ranking screen, first after a won level: the player climbs 30 to 79
// places and gains 81 to 100 points, stored at once; a list of invented
// players fills the places passed and scrolls through in a second while the
// player's own entry slides up and grows and its rank and score count. The
// close button works at any time and leads to the pass-award screen.
#pragma once
#include <cstdint>

#include "engine/core/handle.h"
#include "engine/core/node.h"
#include "engine/core/sequence.h"
#include "engine/ui/scroll_view.h"
#include "ui/ui_parent.h"

class UI_Rank : public UIParent {
 public:
  engine::Handle<engine::Node> m_Close_Btn_Obj;
  engine::Handle<engine::Node> m_UI_Obj;
  engine::Handle<engine::ScrollView> m_Ranking_ScrollRect;
  // The list; its first child is the entry template (a UI_Rank_Item).
  engine::Handle<engine::Node> m_Ranking_List_Tra;
  engine::Handle<engine::Node> m_PlayerRanking_Obj;
  engine::Handle<engine::Node> m_PlayerRank_Text_Obj;
  engine::Handle<engine::Node> m_PlayerScore_Text_Obj;
  engine::Handle<engine::Node> m_PlayerPos_Tra_1;
  engine::Handle<engine::Node> m_PlayerPos_Tra_2;

  int32_t addScore = 0;
  int32_t curScore = 0;
  int32_t subRank = 0;
  int32_t curRank = 0;
  float curValue = 0;
  bool isValue = false;

  template <class Table>
  static void describeFields(Table& t) {
    UIParent::describeFields(t);
    t.field("m_Close_Btn_Obj", &UI_Rank::m_Close_Btn_Obj);
    t.field("m_UI_Obj", &UI_Rank::m_UI_Obj);
    t.field("m_Ranking_ScrollRect", &UI_Rank::m_Ranking_ScrollRect);
    t.field("m_Ranking_List_Tra", &UI_Rank::m_Ranking_List_Tra);
    t.field("m_PlayerRanking_Obj", &UI_Rank::m_PlayerRanking_Obj);
    t.field("m_PlayerRank_Text_Obj", &UI_Rank::m_PlayerRank_Text_Obj);
    t.field("m_PlayerScore_Text_Obj", &UI_Rank::m_PlayerScore_Text_Obj);
    t.field("m_PlayerPos_Tra_1", &UI_Rank::m_PlayerPos_Tra_1);
    t.field("m_PlayerPos_Tra_2", &UI_Rank::m_PlayerPos_Tra_2);
  }

  void OpenPanel() override;
  void ClosePanel() override;
  void Init();
  void OnClick_Close_Btn();

 protected:
  void onCreate() override;
  void onUpdate() override;

 private:
  engine::Sequence IInit();
  void OnUpdate_Scroll();
  void SetScroll(float value);
};
