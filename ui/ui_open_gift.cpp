/*
 * Draws an item by weight, grants it, and only then plays the reveal. Init builds the candidate
 * list, picks an id, stores it as owned and worn and starts IInit, which merely shows the outcome
 * held in awardID. Candidates, Draw and Grant are static and work on the stored user data, so a
 * draw can also be made without the screen. When nothing can be drawn, awardID is kNoItem and the
 * animation still runs, so the player gets the button back.
 */
#include "ui/ui_open_gift.h"

#include "data/game_random.h"
#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "ui/screen_buttons.h"
#include "ui/ui_manager.h"
#include "ui/ui_shop.h"

UI_OpenGift* UI_OpenGift::instance = nullptr;

namespace {

// The item and the button appear after kBeforeBurst plus kBurstTime, 0.5 + 0.5 = 1 second.
constexpr float kBeforeBurst = 0.5f;
constexpr float kBurstTime = 0.5f;
constexpr float kBurstScale = 10;

const ItemData* Item(int32_t type, int32_t id) {
  // Any type other than kHat is looked up as a ball. The casts bring both results to the common
  // base, which the conditional needs to have a single type.
  return type == ItemData::kHat ? static_cast<const ItemData*>(UI_Config::GetHatData(id))
                      : static_cast<const ItemData*>(UI_Config::GetBallData(id));
}

}  // namespace

void UI_OpenGift::onCreate() {
  instance = this;
  ScreenButtons::Bind(m_Draw_Btn_Obj.get(), "m_Draw_Btn_Obj", *this, [this] { OnClick_Draw_Btn(); });
}

void UI_OpenGift::onDestroy() {
  if (instance == this) instance = nullptr;
}

// Weights are summed as items are added: with weights 5, 3 and 2 and the second item owned, the
// list holds 5 and 7. The last entry is therefore the total, and skipped items leave no gap.
std::vector<std::pair<int32_t, int32_t>> UI_OpenGift::Candidates(int32_t type) {
  std::vector<std::pair<int32_t, int32_t>> dic;
  bool passKind = UserData::GetRecentPassAward_Type() == type;
  int32_t passID = UserData::GetRecentPassAward_ID();
  int32_t total = 0;
  auto add = [&](const ItemData& item, bool owned) {
    // The pass award's id counts only when its kind matches, so a hat with the same id as a ball
    // target can still be drawn. Weights of zero or less are left out, which keeps the running
    // sums strictly rising.
    if (owned || (passKind && item.id == passID) || item.odds <= 0) return;
    total += item.odds;
    dic.emplace_back(item.id, total);
  };
  if (type == ItemData::kHat)
    for (const HatData& hat : UI_Config::hatConfig.hats) add(hat, UserData::IsHasHat(hat.id));
  else
    for (const BallData& ball : UI_Config::ballConfig.balls) add(ball, UserData::IsHasBall(ball.id));
  return dic;
}

int32_t UI_OpenGift::Draw(int32_t type) {
  auto dic = Candidates(type);
  // back() on an empty vector is undefined, so this check has to come before the draw.
  if (dic.empty()) return kNoItem;
  return UI_Config::GetDicKey(GameRandom::Range(0, dic.back().second), dic);
}

bool UI_OpenGift::Grant(int32_t type, int32_t id) {
  // Refused before any user data is written, so an unknown id never becomes owned or worn.
  if (id == kNoItem || !Item(type, id)) return false;
  if (type == ItemData::kHat) {
    UserData::SetHatNum(id, 1);
    UserData::SetRecentHat(id);
  } else {
    UserData::SetBallNum(id, 1);
    UserData::SetRecentBall(id);
  }
  return true;
}

void UI_OpenGift::Init(int32_t _type) {
  type = _type;
  // Repeats the steps of Draw instead of calling it, so that awardDic and odds keep the list and
  // total this draw was made from.
  awardDic = Candidates(type);
  odds = awardDic.empty() ? 0 : awardDic.back().second;
  awardID = odds > 0 ? UI_Config::GetDicKey(GameRandom::Range(0, odds), awardDic) : kNoItem;
  // Granted before the reveal: leaving during the animation keeps the item.
  if (!Grant(type, awardID)) {
    engine::log::warn("UI_OpenGift: nothing of kind %d could be drawn; no item is granted", type);
    // Covers a drawn id that Grant refused as well, so the reveal never shows an item that was not
    // given.
    awardID = kNoItem;
  }
  const ItemData* item = awardID == kNoItem ? nullptr : Item(type, awardID);
  if (engine::UiImage* img = m_Award_Img.get()) img->sprite = item ? UI_Config::LoadSprite(item->sprite) : nullptr;
  startSequence(IInit());
}

engine::Sequence UI_OpenGift::IInit() {
  if (engine::Node* gift = m_Gift_Obj.get()) gift->setActive(true);
  if (engine::Node* award = m_Award_Obj.get()) award->setActive(false);
  if (engine::Node* burst = m_OpenAnim_Obj.get()) {
    engine::tween::kill(burst);
    burst->setActive(false);
    // The last burst left the scale at kBurstScale; without this reset a second opening would
    // start fully grown.
    burst->setLocalScale(engine::Vec3::zero());
  }
  // Hidden until the reveal is over, so this button cannot close the screen halfway through.
  if (engine::Node* button = m_Draw_Btn_Obj.get()) button->setActive(false);
  co_await engine::waitSeconds(kBeforeBurst);
  if (engine::Node* burst = m_OpenAnim_Obj.get()) {
    burst->setActive(true);
    engine::tween::scale(burst, engine::Vec3{kBurstScale, kBurstScale, kBurstScale}, kBurstTime);
  }
  co_await engine::waitSeconds(kBurstTime);
  if (engine::Node* gift = m_Gift_Obj.get()) gift->setActive(false);
  if (engine::Node* burst = m_OpenAnim_Obj.get()) burst->setActive(false);
  // The award node stays hidden when nothing was drawn, while the button returns in either case.
  if (engine::Node* award = m_Award_Obj.get()) award->setActive(awardID != kNoItem);
  if (engine::Node* button = m_Draw_Btn_Obj.get()) button->setActive(true);
}

void UI_OpenGift::OnClick_Draw_Btn() {
  UIManager::CloseUI(&node());
  // The shop is not reopened through UIManager here, so its Init is called directly; without a
  // shop instance the screen just closes.
  if (UI_Shop* shop = UI_Shop::instance) shop->Init();
}
