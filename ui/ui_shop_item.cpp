/*
 * Shows one ball or hat in the shop's list and stores it as worn when tapped. Both Init overloads
 * look up ownership for their kind and pass it to Show, which keeps the id and type that later
 * taps and refreshes work from. A tap stores the id first and then asks the shop to refresh every
 * entry; without a shop the entry refreshes only itself.
 */
#include "ui/ui_shop_item.h"

#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/core/log.h"
#include "ui/screen_buttons.h"
#include "ui/ui_shop.h"

namespace {
}

void UI_Shop_Item::onStart() {
  // Entries are copies of the first one: each binds its own button once.
  ScreenButtons::Bind(&node(), "the entry", *this, [this] { OnClick_Item_Btn(); });
}

void UI_Shop_Item::Init(int32_t _itemID, int32_t _type, const BallData& data) {
  Show(_itemID, _type, data, UserData::IsHasBall(data.id));
}

void UI_Shop_Item::Init(int32_t _itemID, int32_t _type, const HatData& data) {
  Show(_itemID, _type, data, UserData::IsHasHat(data.id));
}

void UI_Shop_Item::Show(int32_t _itemID, int32_t _type, const ItemData& data, bool owned) {
  // Set before the mark is decided below, since IsWorn compares these fields and not the record.
  itemID = _itemID;
  type = _type;
  id = data.id;
  isUnlock = owned;
  engine::UiImage* picture = m_Item_Img.get();
  // Both colours are written each time because entries are reused between tabs: one left black by
  // a locked ball would otherwise hide an owned hat.
  if (picture) {
    picture->sprite = UI_Config::LoadSprite(data.sprite);
    picture->node().setActive(true);
    // Not owned: a black silhouette that hints at the item without showing it.
    picture->color = owned ? engine::Rgba::white() : engine::Rgba{0, 0, 0, 1};
  } else {
    engine::log::warn("UI_Shop_Item on %s: no m_Item_Img; the item is not shown", node().path().c_str());
  }
  if (engine::Node* mark = m_ClickImg_Obj.get()) mark->setActive(owned && IsWorn());
  UI_Shop* shop = UI_Shop::instance;
  if (auto* backdrop = node().getComponent<engine::UiImage>(); backdrop && shop && shop->m_ItemBG_Sprites.size() >= 2)
    backdrop->sprite = shop->m_ItemBG_Sprites[owned ? 1 : 0];
}

// Ids are compared within their own kind, so wearing ball 3 does not mark hat 3.
bool UI_Shop_Item::IsWorn() const { return id == (type == ItemData::kHat ? UserData::GetRecentHat() : UserData::GetRecentBall()); }

void UI_Shop_Item::OnClick_Item_Btn() {
  if (!isUnlock) return;
  if (type == ItemData::kHat) UserData::SetRecentHat(id);
  else UserData::SetRecentBall(id);
  if (UI_Shop* shop = UI_Shop::instance) shop->OnClick_Item_Btn();
  else OnRefresh();
}

void UI_Shop_Item::OnRefresh() {
  // A locked entry had its mark hidden by Show and cannot be worn, so there is nothing to update.
  if (!isUnlock) return;
  if (engine::Node* mark = m_ClickImg_Obj.get()) mark->setActive(IsWorn());
}
