// One entry of the ranking list: a hand picture, the rank, a name and
// optionally a score. Invented players draw a random picture and name at
// every Init; the player's own entry keeps the template's.
#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

class UI_Rank_Item : public engine::Component {
 public:
  static constexpr int32_t kInvented = 0;
  static constexpr int32_t kPlayer = 1;

  engine::Handle<engine::UiImage> m_Hand_Img;
  engine::Handle<engine::Text> m_Ranking_Text;
  engine::Handle<engine::Text> m_Name_Text;
  engine::Handle<engine::Text> m_Score_Text;  // optional: an entry without one shows no score

  template <class Table>
  static void describeFields(Table& t) {
    t.field("m_Hand_Img", &UI_Rank_Item::m_Hand_Img);
    t.field("m_Ranking_Text", &UI_Rank_Item::m_Ranking_Text);
    t.field("m_Name_Text", &UI_Rank_Item::m_Name_Text);
    t.field("m_Score_Text", &UI_Rank_Item::m_Score_Text);
  }

  void Init(int32_t id, int32_t rank, int32_t score, int32_t type);
};
