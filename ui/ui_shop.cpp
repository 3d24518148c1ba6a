/*
 * Fills the shop's list from the ball and hat tables and turns its buttons into gold, draws and
 * worn items. Opening the shop and tapping a tab both go through Init, which redraws the list of
 * the selected tab and rereads its advert amount and lotto price. The type field selects table,
 * amounts and draw pool together, and unlockNum, counted while the list is filled, is the lotto's
 * first check. Entries reach the shop through the static instance when one is put on, and the shop
 * then refreshes the whole list.
 */
#include "ui/ui_shop.h"

#include <string>

#include "ads/game_advert.h"
#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/store/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "match/qrn_game.h"
#include "match/stage_cache.h"
#include "modes/duel/qrn_mode_1_player.h"
#include "modes/duel/qrn_mode_3_player.h"
#include "modes/runner/qrn_mode_2_player.h"
#include "ui/reward_display.h"
#include "ui/screen_buttons.h"
#include "ui/ui_manager.h"
#include "ui/ui_open_gift.h"
#include "ui/ui_prompt.h"
#include "ui/ui_shop_item.h"
#include "ui/ui_top.h"

UI_Shop* UI_Shop::instance = nullptr;

namespace {


// Silently does nothing when the prompt screen is absent or carries no UI_Prompt, so callers need
// no check of their own.
void Prompt(int message) {
  if (engine::Node* obj = UIManager::OpenUI(UI_Config::UIID::UI_Prompt, UI_Config::UIID::UI_None))
    if (auto* prompt = obj->getComponent<UI_Prompt>()) prompt->Init(message);
}

// Pays advert gold: with coins from `from` when there is a match controller, else straight in.
void PayGold(const AwardData& award, engine::Vec3 from) {
  if (Qrn_Game* game = Qrn_Game::instance) game->OnAddAwardAnim(award, from);
  else RewardDisplay::AddAwardAnim(award, from);
}

}  // namespace

void UI_Shop::onCreate() {
  instance = this;
  ScreenButtons::Bind(m_Ball_Btn_Obj.get(), "m_Ball_Btn_Obj", *this, [this] { OnClick_Ball_Btn(); });
  ScreenButtons::Bind(m_Hat_Btn_Obj.get(), "m_Hat_Btn_Obj", *this, [this] { OnClick_Hat_Btn(); });
  ScreenButtons::Bind(m_Close_Btn_Obj.get(), "m_Close_Btn_Obj", *this, [this] { OnClick_Close_Btn(); });
  ScreenButtons::Bind(m_ADsAddGold_Btn_Obj.get(), "m_ADsAddGold_Btn_Obj", *this, [this] { OnClick_ADsAddGold_Btn(); });
  ScreenButtons::Bind(m_GoldLotto_Btn_Obj.get(), "m_GoldLotto_Btn_Obj", *this, [this] { OnClick_GoldLotto_Btn(); });
}

void UI_Shop::onDestroy() {
  // Cleared only while it still points here: a shop created later has already replaced it and must
  // stay registered when this one goes.
  if (instance == this) instance = nullptr;
}

void UI_Shop::OpenPanel() {
  // Filled before the base class opens the panel, so gold, price and ownership changed since the
  // last opening are already in place.
  Init();
  UIParent::OpenPanel();
}

void UI_Shop::ClosePanel() { UIParent::ClosePanel(); }

void UI_Shop::Init() {
  // Any value other than kHat counts as the ball tab.
  if (type == ItemData::kHat) OnInit_Hat();
  else OnInit_Ball();
  // The number kept here is both the label and the later payment, so the player gets what the
  // button promised.
  addGoldNum = UI_Config::GetADsAddGoldNum(type);
  SetAmount(m_ADsAddGold_Btn_Obj.get(), std::string("+").append(UI_Config::OnNumConversions(static_cast<double>(addGoldNum), 2)));
  // OnClick_GoldLotto_Btn charges this same field, so the price shown is the price taken. It is
  // reread only here, which is why Init has to run again after a draw has raised it.
  goldPrice = UI_Config::GetLottoPrice(type);
  SetAmount(m_GoldLotto_Btn_Obj.get(), UI_Config::OnNumConversions(static_cast<double>(goldPrice), 2));
  // A lotto with nothing it could draw is shown as such rather than taking gold for nothing.
  if (engine::Node* lotto = m_GoldLotto_Btn_Obj.get())
    if (auto* button = lotto->getComponent<engine::Button>()) button->interactable = !UI_OpenGift::Candidates(type).empty();
}

// A missing button is passed over in silence; a button without the expected label is logged with
// its path, since that points to a mistake in the scene.
void UI_Shop::SetAmount(engine::Node* button, const std::string& text) {
  engine::Node* label = button ? button->child(1) : nullptr;
  engine::Text* widget = label ? label->getComponent<engine::Text>() : nullptr;
  if (widget) widget->setText(text);
  else if (button) engine::log::warn("UI_Shop: %s has no amount text as its second child", button->path().c_str());
}

void UI_Shop::ShowTab(int32_t tab) {
  // The fill below only adds, so the count starts again for each tab. If the template check
  // returns early it stays 0, and the lotto button then does nothing.
  unlockNum = 0;
  bool sprites = m_Btn_Sprites.size() >= 2;
  // The selected tab takes sprite 0: with the hat tab open, the ball button gets sprite 1 and the
  // hat button sprite 0.
  if (auto* img = m_Ball_Btn_Obj ? m_Ball_Btn_Obj->getComponent<engine::UiImage>() : nullptr; img && sprites)
    img->sprite = m_Btn_Sprites[tab == ItemData::kBall ? 0 : 1];
  if (auto* img = m_Hat_Btn_Obj ? m_Hat_Btn_Obj->getComponent<engine::UiImage>() : nullptr; img && sprites)
    img->sprite = m_Btn_Sprites[tab == ItemData::kHat ? 0 : 1];
  // The tab number doubles as the index into the titles, so their order must match ItemData's
  // values.
  for (size_t i = 0; i < m_Title_Objs.size(); ++i)
    if (engine::Node* title = m_Title_Objs[i].get()) title->setActive(static_cast<int32_t>(i) == tab);

  engine::Node* list = m_ItemList_Tra.get();
  if (!list || list->childCount() == 0 || !list->child(0)->getComponent<UI_Shop_Item>()) {
    engine::log::warn("UI_Shop on %s: m_ItemList_Tra has no entry template with a UI_Shop_Item; the list stays empty",
                      node().path().c_str());
    return;
  }
  // Entries are shared by both tabs, so all are hidden first. With 12 balls and 8 hats, switching
  // to hats shows entries 0 to 7 again and leaves 8 to 11 hidden.
  for (size_t i = 0; i < list->childCount(); ++i) list->child(i)->setActive(false);
  // Generic because the two tables hold different record types; the type of items[i] selects the
  // matching Init overload of the entry.
  auto fill = [&](const auto& items, auto owned) {
    for (size_t i = 0; i < items.size(); ++i) {
      engine::Node* entry = list->child(i);
      // Copies are made only when the table is longer than the list has ever been; the template
      // itself serves as entry 0.
      if (!entry) entry = engine::instantiate(scene(), *list->child(0), list);
      entry->setActive(true);
      if (auto* item = entry->getComponent<UI_Shop_Item>()) item->Init(static_cast<int32_t>(i), tab, items[i]);
      if (!owned(items[i].id)) ++unlockNum;
    }
  };
  if (tab == ItemData::kHat) fill(UI_Config::hatConfig.hats, UserData::IsHasHat);
  else fill(UI_Config::ballConfig.balls, UserData::IsHasBall);
}

void UI_Shop::OnInit_Ball() { ShowTab(ItemData::kBall); }
void UI_Shop::OnInit_Hat() { ShowTab(ItemData::kHat); }

void UI_Shop::OnClick_Ball_Btn() {
  // The type is set before Init, which reads it for the list and for both amounts.
  type = ItemData::kBall;
  Init();
}

void UI_Shop::OnClick_Hat_Btn() {
  type = ItemData::kHat;
  Init();
}

void UI_Shop::OnClick_ADsAddGold_Btn() {
  GameAdvert* advert = GameAdvert::instance;
  if (!advert || !advert->IsRewardReady()) {
    if (!advert) engine::log::warn("UI_Shop: no advert manager in the scene; no gold for adverts");
    Prompt(UI_Prompt::kNoVideo);
    if (advert) advert->ShowRequestRewardBasedVideo("Shop_AddGold", nullptr);  // starts a load that is waiting
    return;
  }
  // The gold is the player's once the advert is watched, even if the shop was
  // left before the reward came: then it is paid from where the button was.
  engine::Handle<UI_Shop> self(this);
  // Amount and position are copied before the advert starts, because the callback may run when the
  // shop can no longer supply them.
  AwardData award;
  award.SetAwardData(0, 0, std::to_string(addGoldNum));
  engine::Vec3 from = m_ADsAddGold_Btn_Obj ? m_ADsAddGold_Btn_Obj->position() : node().position();
  // The callback captures a handle and copies instead of this, so it can find the shop gone and
  // still pay. An open shop pays through OnAddGold, from its button's current position.
  advert->ShowRequestRewardBasedVideo("Shop_AddGold", [self, award, from] {
    UI_Shop* shop = self.get();
    if (shop && shop->node().activeInHierarchy()) shop->OnAddGold();
    else PayGold(award, from);
  });
}

void UI_Shop::OnAddGold() {
  awardData.SetAwardData(0, 0, std::to_string(addGoldNum));
  PayGold(awardData, m_ADsAddGold_Btn_Obj ? m_ADsAddGold_Btn_Obj->position() : node().position());
}

void UI_Shop::OnClick_GoldLotto_Btn() {
  // Every reason to refuse is checked before the gold is touched: nothing left to own, a reveal
  // still showing, an empty draw pool, no top bar and, last, too little gold.
  if (unlockNum <= 0) return;
  if (engine::Node* gift = UIManager::GetUi(UIID::UI_OpenGift); gift && gift->activeInHierarchy()) return;  // a draw is showing
  // Every item left is the pass award's target (or can never be drawn): no gold for an empty draw.
  if (UI_OpenGift::Candidates(type).empty()) return;
  UI_Top* top = UI_Top::instance;
  if (!top) {
    engine::log::warn("UI_Shop: no top bar; the lotto cannot take gold");
    return;
  }
  // The price, the count and the item land together: a game killed in
  // between never keeps the gold without the item.
  engine::SettingsStore::Batch batch(UserData::Store());
  // On false OnSubGold has already told the player that gold is short; returning here keeps the
  // draw count, and with it the price, unchanged.
  if (!top->OnSubGold(goldPrice)) return;
  UserData::OnAddLottoNum(type);
  engine::Node* obj = UIManager::OpenUI(UIID::UI_OpenGift, UIID::UI_None);
  UI_OpenGift* gift = obj ? obj->getComponent<UI_OpenGift>() : nullptr;
  if (gift) {
    gift->Init(type);
  } else {
    // Paid for: the item is granted even without a screen to reveal it.
    engine::log::warn("UI_Shop: no gift screen; the drawn item is granted without its reveal");
    UI_OpenGift::Grant(type, UI_OpenGift::Draw(type));
    // No reveal follows on this path, so the list, the price and the lotto button are brought up
    // to date at once.
    Init();
  }
}

void UI_Shop::OnClick_Close_Btn() {
  UIManager::CloseUI(&node());
  // The player waiting on the main screen puts on what is worn now.
  StageCache* cache = UI_Config::instance ? UI_Config::instance->stageCache.get() : nullptr;
  // Without a configuration service or stage cache the mode counts as 0, which matches no case,
  // and the shop just closes.
  switch (cache ? cache->modeid : 0) {
    case 1:
      if (Qrn_Mode_1_Player::instance) Qrn_Mode_1_Player::instance->Init();
      break;
    case 2:
      if (Qrn_Mode_2_Player::instance) Qrn_Mode_2_Player::instance->Init();
      break;
    case 3:
      if (Qrn_Mode_3_Player::instance) Qrn_Mode_3_Player::instance->Init();
      break;
    default:
      break;
  }
}

void UI_Shop::OnClick_Item_Btn() {
  engine::Node* list = m_ItemList_Tra.get();
  if (!list) return;
  // The whole list is visited rather than the tapped entry alone, because the item worn until now
  // has to lose its mark.
  for (size_t i = 0; i < list->childCount(); ++i)
    if (auto* item = list->child(i)->getComponent<UI_Shop_Item>()) item->OnRefresh();
}
