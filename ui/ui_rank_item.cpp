#include "ui/ui_rank_item.h"

#include <string>

#include "data/ui_config.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"

void UI_Rank_Item::Init(int32_t /*id*/, int32_t rank, int32_t score, int32_t type) {
  if (type == kInvented) {
    // Who stands where is decoration: the draws come from the effects stream,
    // so a replay by seed plays the same levels whatever the list shows.
    engine::Random& random = scene().random().stream("effects");
    const auto& hands = UI_Config::handConfig.hands;
    const auto& names = UI_Config::nameConfig.names;
    if (!hands.empty()) {
      const HandData& hand = hands[static_cast<size_t>(random.range(0, static_cast<int32_t>(hands.size())))];
      if (engine::UiImage* img = m_Hand_Img.get()) img->sprite = UI_Config::LoadSprite(hand.sprite);
    }
    if (!names.empty()) {
      const NameData& name = names[static_cast<size_t>(random.range(0, static_cast<int32_t>(names.size())))];
      if (engine::Text* text = m_Name_Text.get()) text->setText(name.name);
    }
  }
  if (engine::Text* text = m_Ranking_Text.get()) {
    std::string label = "#";  // appended, not "#" + ...: g++ 12 warns falsely about the operator+ form
    label += std::to_string(rank);
    text->setText(label);
  }
  if (engine::Text* text = m_Score_Text.get()) text->setText(std::to_string(score));
}
