// Wearing from the shop in the real game scene: what is chosen in the shop
// is what the player waiting on the main screen wears once the shop closes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/game_world.h"
#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/assets/resources.h"
#include "engine/core/scene.h"
#include "engine/store/settings_store.h"
#include "engine/ui/button.h"
#include "match/match_hooks.h"
#include "match/stage_cache.h"
#include "modes/duel/qrn_mode_1_player.h"
#include "ui/ui_main.h"
#include "ui/ui_manager.h"
#include "ui/ui_shop.h"
#include "ui/ui_shop_item.h"

namespace {

using UIID = UI_Config::UIID;

// Starts the game scene through the application's own setup functions, so the shop, the player and
// the hooks between them are the ones the game uses.
class ShopWearTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Resources::setSharedRoot(std::filesystem::path(AA_SOURCE_DIR) / "assets");
    app::registerAllComponents();
    UserData::Bind(&store);
    scene = std::make_unique<engine::Scene>(7);
    app::WorldServices services;
    services.unattended = true;
    app::installSystems(*scene, nullptr, services);
    std::string error;
    ASSERT_NE(app::loadGameScene(*scene, &error), nullptr) << error;
    // Steps until the main screen is up, for at most 6 simulated seconds, so a start that hangs
    // fails the check below and does not loop forever.
    for (float t = 0; t < 6 && !IsOpen(UIID::UI_Main); t += 1 / 60.0f) scene->step(1 / 60.0f);
    ASSERT_TRUE(IsOpen(UIID::UI_Main));
  }
  void TearDown() override {
    // The scene goes first, while the store its components may use is still bound.
    scene.reset();
    MatchHooks::Reset();
    UserData::Bind(nullptr);
  }
  // A screen under an inactive parent counts as closed, and so does every screen while no manager
  // exists.
  static bool IsOpen(UIID id) {
    engine::Node* obj = UIManager::instance ? UIManager::GetUi(id) : nullptr;
    return obj && obj->activeInHierarchy();
  }
  // A failed ASSERT leaves only this helper: the calling test records the failure and carries on.
  static void Click(engine::Node* obj) {
    ASSERT_TRUE(obj && obj->activeInHierarchy());
    obj->getComponent<engine::Button>()->click();
  }
  // Finds the entry by item id among the list's children and clicks it. Inactive entries are
  // passed over even when their id matches.
  static void Wear(UI_Shop& shop, int32_t id) {
    for (const auto& child : shop.m_ItemList_Tra->children())
      if (auto* item = child->getComponent<UI_Shop_Item>(); item && child->activeSelf() && item->id == id) {
        Click(child.get());
        return;
      }
    ADD_FAILURE() << "no entry for item " << id;
  }

  engine::SettingsStore store;
  std::unique_ptr<engine::Scene> scene;
};

TEST_F(ShopWearTest, TheDuelPlayerPutsOnTheBallAndHatChosenInTheShopWhenItCloses) {
  // The player checked below is the one of mode 1, so the scene must have started in that mode.
  ASSERT_EQ(UI_Config::instance->stageCache->modeid, 1);
  Qrn_Mode_1_Player* player = Qrn_Mode_1_Player::instance;
  ASSERT_NE(player, nullptr);
  // One of each item is owned before the shop opens, so the clicks choose items and need not buy
  // them.
  UserData::SetBallNum(4, 1);
  UserData::SetHatNum(3, 1);

  Click(UIManager::GetUi(UIID::UI_Main)->getComponent<UI_Main>()->m_Shop_Btn_Obj.get());
  auto* shop = UIManager::GetUi(UIID::UI_Shop)->getComponent<UI_Shop>();
  scene->step(1 / 60.0f);  // the entries bind their buttons before their first frame
  Wear(*shop, 4);
  Click(shop->m_Hat_Btn_Obj.get());
  // Switching to the hats needs a frame as well before their entries can be clicked.
  scene->step(1 / 60.0f);
  Wear(*shop, 3);
  // The choice is stored at the click, while the player keeps the old hat until the shop closes.
  EXPECT_EQ(UserData::GetRecentBall(), 4);
  EXPECT_EQ(UserData::GetRecentHat(), 3);
  EXPECT_NE(player->hatID, 3) << "the player changes when the shop closes";

  Click(shop->m_Close_Btn_Obj.get());
  // No frame runs after the click, so the player must have changed within the closing itself.
  EXPECT_FALSE(IsOpen(UIID::UI_Shop));
  EXPECT_EQ(player->ballID, 4);
  EXPECT_EQ(player->hatID, 3);
  ASSERT_NE(player->HatObj(), nullptr);
  EXPECT_EQ(player->HatObj()->parent(), player->m_Hat_Tra.get());
}

}  // namespace
