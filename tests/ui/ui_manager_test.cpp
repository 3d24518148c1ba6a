// The panel manager and the panel base: the wait for the configuration
// service, opening and closing by identifier, the companions drawn just above
// their panel, the opener record, and the end-of-level screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/store/settings_store.h"
#include "engine/tween/tween_system.h"
#include "ui/ui_manager.h"
#include "ui/ui_parent.h"

namespace {

using UIID = UI_Config::UIID;

// A panel that records what the manager asks of it.
class RecordingPanel : public UIParent {
 public:
  // All panels of a test write to the one list, which shows the order of calls across panels. Null
  // turns recording off.
  std::vector<std::string>* journal = nullptr;
  void OpenPanel() override {
    // Recorded before the base call, because the base opens the companions: the panel's own entry
    // therefore comes ahead of theirs.
    if (journal) journal->push_back("open " + node().name());
    UIParent::OpenPanel();
  }
  void ClosePanel() override {
    if (journal) journal->push_back("close " + node().name());
    UIParent::ClosePanel();
  }
};

// The order is that of the identifiers, because a panel's position in the manager's table is its
// identifier: UI_Win is 2, UI_Fail 3 and UI_Rank 12.
const char* kNames[] = {"UI_Main", "UI_Top",    "UI_Win",    "UI_Fail",    "UI_Setting", "UI_Loading", "UI_CutTo",
                        "UI_Shop", "UI_PassAward", "UI_Prompt", "UI_OpenGift", "UI_Play", "UI_Rank"};

// Thirteen recording panels under one root, all closed. There is no configuration service here, so
// the manager keeps waiting and opens no loading screen of its own; the journal starts empty and
// holds only what a test causes.
class UIManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.addSystem<engine::TweenSystem>();
    root = scene.createNode("UIRoot");
    manager = root->addComponent<UIManager>();
    for (const char* name : kNames) {
      engine::Node* obj = scene.createNode(name, root);
      obj->setActive(false);
      obj->addComponent<RecordingPanel>()->journal = &journal;
      manager->Uis.push_back(obj);
    }
    scene.step(1.0f / 60);  // the manager takes its instance before its first frame
    ASSERT_EQ(UIManager::instance, manager);
  }

  // Indexes the table without a range check, so it takes only identifiers the table holds. For an
  // emptied entry it gives null, which panel() would then dereference.
  engine::Node* ui(UIID id) { return manager->Uis[static_cast<size_t>(id)].get(); }
  UIParent* panel(UIID id) { return ui(id)->getComponent<UIParent>(); }
  // The order of the children is the drawing order: the last name is drawn on top.
  std::vector<std::string> order() const {
    std::vector<std::string> names;
    for (const auto& child : root->children()) names.push_back(child->name());
    return names;
  }

  engine::Scene scene{3};
  engine::Node* root = nullptr;
  UIManager* manager = nullptr;
  std::vector<std::string> journal;
};

TEST_F(UIManagerTest, OpeningDrawsThePanelLastAndItsCompanionsJustAboveIt) {
  // The top bar sits below the shop, the bottom companion above it: both end
  // up right above the shop, the bottom one nearer.
  panel(UIID::UI_Shop)->UI_Top_Obj = ui(UIID::UI_Top);
  panel(UIID::UI_Shop)->UI_Bottom_Obj = ui(UIID::UI_Rank);
  ui(UIID::UI_Main)->setActive(true);

  engine::Node* shop = UIManager::OpenUI(UIID::UI_Shop, UIID::UI_Main);
  ASSERT_EQ(shop, ui(UIID::UI_Shop));
  EXPECT_TRUE(shop->activeSelf());
  EXPECT_TRUE(ui(UIID::UI_Top)->activeSelf());
  EXPECT_TRUE(ui(UIID::UI_Rank)->activeSelf());
  std::vector<std::string> names = order();
  // Moving panels about must neither lose nor duplicate a child.
  ASSERT_EQ(names.size(), 13u);
  EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
            (std::vector<std::string>{"UI_Shop", "UI_Rank", "UI_Top"}));
  // The top companion opens first and the bottom one second. Each goes directly above the shop, so
  // the later one pushes the earlier one up, which gives shop, bottom, top.
  EXPECT_EQ(journal, (std::vector<std::string>{"open UI_Shop", "open UI_Top", "open UI_Rank"}));

  // Companions open directly: their identifiers and the current screen stay.
  EXPECT_EQ(manager->curUIID, UIID::UI_Shop);
  EXPECT_EQ(panel(UIID::UI_Shop)->GetUiId(), UIID::UI_Shop);
  EXPECT_EQ(panel(UIID::UI_Shop)->GetFromUiId(), UIID::UI_Main);
  // A companion is opened through OpenPanel and not OpenUI, so no identifier is recorded on it.
  EXPECT_EQ(panel(UIID::UI_Top)->GetUiId(), UIID::UI_None);

  // Closing the panel leaves its companions open; its opener becomes current.
  UIManager::CloseUI(shop);
  EXPECT_FALSE(shop->activeSelf());
  EXPECT_TRUE(ui(UIID::UI_Top)->activeSelf());
  EXPECT_EQ(manager->curUIID, UIID::UI_Main);
}

TEST_F(UIManagerTest, APanelInTheMiddleOfTheStackGetsItsCompanionJustAboveIt) {
  // A panel opened directly, not moved to the top: the companion comes from
  // further up or from below.
  panel(UIID::UI_Main)->UI_Top_Obj = ui(UIID::UI_Top);
  ui(UIID::UI_Main)->setActive(true);
  // Index 12 puts the companion above the panel and 0 below it. The second case is the delicate
  // one: with the panel at 6, taking the companion out from below drops the panel to 5, so the
  // right place is 6. Adding one to the old index would give 7, one too high.
  for (int companionAt : {12, 0}) {
    SCOPED_TRACE(companionAt);
    ui(UIID::UI_Main)->setSiblingIndex(6);
    ui(UIID::UI_Top)->setSiblingIndex(companionAt);
    panel(UIID::UI_Main)->OpenPanel();
    // Compared with the panel's index after the move, since that index itself can shift.
    EXPECT_EQ(ui(UIID::UI_Top)->siblingIndex(), ui(UIID::UI_Main)->siblingIndex() + 1);
  }
}

TEST_F(UIManagerTest, OpeningAnOpenScreenClosesItAndSetsItUpAfresh) {
  UIManager::OpenUI(UIID::UI_Win, UIID::UI_None);
  UIManager::OpenUI(UIID::UI_Fail, UIID::UI_None);
  // Forgets the first two openings, so that the journal shows only what the reopening does.
  journal.clear();
  UIManager::OpenUI(UIID::UI_Win, UIID::UI_Rank);
  // The fail screen, still open underneath, gets no call at all.
  EXPECT_EQ(journal, (std::vector<std::string>{"close UI_Win", "open UI_Win"}));
  EXPECT_EQ(order().back(), "UI_Win");
  EXPECT_EQ(panel(UIID::UI_Win)->GetFromUiId(), UIID::UI_Rank);
}

TEST_F(UIManagerTest, IdentifiersOutsideTheTableOrEmptyEntriesOpenNothing) {
  manager->Uis[static_cast<size_t>(UIID::UI_Setting)] = nullptr;
  UIManager::OpenUI(UIID::UI_Shop, UIID::UI_None);
  // Covers no screen, an index below the table, one past its 13 entries, and an entry that exists
  // but is empty.
  for (UIID id : {UIID::UI_None, static_cast<UIID>(-1), static_cast<UIID>(40), UIID::UI_Setting}) {
    SCOPED_TRACE(static_cast<int>(id));
    EXPECT_EQ(UIManager::OpenUI(id, UIID::UI_None), nullptr);
    EXPECT_EQ(UIManager::GetUi(id), nullptr);
    EXPECT_EQ(manager->curUIID, UIID::UI_Shop);
    UIManager::CloseUIByID(id);  // nothing to close
    EXPECT_EQ(manager->curUIID, UIID::UI_Shop);
  }
  // Only the shop's opening is recorded: no bad identifier reached any panel.
  EXPECT_EQ(journal, (std::vector<std::string>{"open UI_Shop"}));
}

TEST_F(UIManagerTest, TheTopBarAndThePromptNeverBecomeTheCurrentScreen) {
  UIManager::OpenUI(UIID::UI_Shop, UIID::UI_None);
  for (UIID id : {UIID::UI_Top, UIID::UI_Prompt}) {
    EXPECT_NE(UIManager::OpenUI(id, UIID::UI_None), nullptr);
    // They do open and record their own identifier; only the manager's current screen is left
    // alone.
    EXPECT_EQ(panel(id)->GetUiId(), id);
    EXPECT_EQ(manager->curUIID, UIID::UI_Shop);
  }
}

TEST_F(UIManagerTest, ClosingAScreenOpenedFromNowhereMakesTheMainScreenCurrent) {
  // The pass-award screen opens the win screen before it closes itself.
  UIManager::OpenUI(UIID::UI_PassAward, UIID::UI_None);
  UIManager::OpenUI(UIID::UI_Win, UIID::UI_None);
  EXPECT_EQ(manager->curUIID, UIID::UI_Win);
  UIManager::CloseUIByID(UIID::UI_PassAward);
  EXPECT_FALSE(ui(UIID::UI_PassAward)->activeSelf());
  EXPECT_TRUE(ui(UIID::UI_Win)->activeSelf());
  // The current screen is taken from the closed screen's opener record, not from what is visible.
  // The opener was UI_None, so it falls back to UI_Main, though the win screen is still open.
  EXPECT_EQ(manager->curUIID, UIID::UI_Main);
}

TEST_F(UIManagerTest, ClosingAnObjectWithoutAPanelOnlyWritesItsName) {
  engine::Node* plain = scene.createNode("SettingPanel", root);
  UIManager::OpenUI(UIID::UI_Shop, UIID::UI_None);
  // The capture starts after the shop has opened, so the single expected line can only come from
  // CloseUI.
  engine::LogCapture log;
  UIManager::CloseUI(plain);
  ASSERT_EQ(log.lines().size(), 1u);
  // The Chinese text means "name of the closed screen".
  EXPECT_EQ(log.lines()[0].text, "关闭的界面的名称:SettingPanel");
  // Despite that line the node stays active, since there is no panel to close.
  EXPECT_TRUE(plain->activeSelf());
  EXPECT_EQ(manager->curUIID, UIID::UI_Shop);
}

TEST_F(UIManagerTest, CloseAllClosesEveryPanelInIndexOrder) {
  manager->Uis[static_cast<size_t>(UIID::UI_Fail)] = nullptr;
  // Opened in the reverse of their table order, so that closing by index can be told apart from
  // closing by order of opening.
  UIManager::OpenUI(UIID::UI_Rank, UIID::UI_None);
  UIManager::OpenUI(UIID::UI_Main, UIID::UI_None);
  journal.clear();
  UIManager::CloseAllUI();
  // Thirteen entries less the empty one: panels that were never opened are asked to close too.
  ASSERT_EQ(journal.size(), 12u);
  EXPECT_EQ(journal.front(), "close UI_Main");
  EXPECT_EQ(journal[2], "close UI_Win");
  EXPECT_EQ(journal[3], "close UI_Setting");  // the empty entry is skipped
  EXPECT_EQ(journal.back(), "close UI_Rank");
  EXPECT_FALSE(ui(UIID::UI_Rank)->activeSelf());
  EXPECT_FALSE(ui(UIID::UI_Main)->activeSelf());
}

TEST_F(UIManagerTest, EndOfLevelScreensOpenWhatTheTableHoldsAndSurviveAnEmptySlot) {
  UIManager::ShowWin();
  // ShowWin opens the ranking, UI_Rank, and not the screen called UI_Win.
  EXPECT_TRUE(ui(UIID::UI_Rank)->activeSelf());
  EXPECT_EQ(manager->curUIID, UIID::UI_Rank);
  UIManager::ShowFail();
  EXPECT_TRUE(ui(UIID::UI_Fail)->activeSelf());
  EXPECT_EQ(panel(UIID::UI_Fail)->GetFromUiId(), UIID::UI_None);

  manager->Uis[static_cast<size_t>(UIID::UI_Rank)] = nullptr;
  // Cutting the table to 3 entries keeps indices 0 to 2, so both 3 and 12 now lie outside it.
  manager->Uis.resize(static_cast<size_t>(UIID::UI_Fail));  // no fail entry either
  engine::LogCapture log;
  UIManager::ShowWin();
  UIManager::ShowFail();
  EXPECT_EQ(log.count(engine::LogLevel::Warning), 2u);
  EXPECT_TRUE(log.contains("ShowWin: no screen 12"));
  EXPECT_TRUE(log.contains("ShowFail: no screen 3"));
  // Still the fail screen from the first half: a screen that cannot be opened leaves the current
  // one as it was.
  EXPECT_EQ(manager->curUIID, UIID::UI_Fail);
}

TEST_F(UIManagerTest, FindObjLooksAtDirectChildrenOnly) {
  engine::Node* shop = ui(UIID::UI_Shop);
  // The button inside the list is created before the direct ones, so a search through all
  // descendants could meet it first.
  engine::Node* list = scene.createNode("List", shop);
  scene.createNode("Close_Btn", list);
  engine::Node* close = scene.createNode("Close_Btn", shop);
  scene.createNode("Close_Btn", shop);
  // Of two direct children with the same name, the first is returned.
  EXPECT_EQ(panel(UIID::UI_Shop)->FindObj("Close_Btn"), close);
  EXPECT_EQ(panel(UIID::UI_Shop)->FindObj("Missing"), nullptr);
}

TEST(UIManagerLifetime, StaticCallsWithoutAManagerLogAndDoNothing) {
  // Holds only if the managers of earlier tests cleared the static instance when their scenes were
  // destroyed.
  ASSERT_EQ(UIManager::instance, nullptr);
  engine::LogCapture log;
  EXPECT_EQ(UIManager::OpenUI(UIID::UI_Main, UIID::UI_None), nullptr);
  UIManager::ShowWin();
  UIManager::CloseUI(nullptr);
  // One warning for each of the three calls; CloseUI with null is among them and must not crash.
  EXPECT_EQ(log.count(engine::LogLevel::Warning), 3u);
  EXPECT_TRUE(log.contains("no panel manager"));
}

// The first screen opens only once the configuration service says so.
class UIManagerStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Resources::setSharedRoot(std::filesystem::path(AA_SOURCE_DIR) / "assets");
    UserData::Bind(&store);
  }
  void TearDown() override { UserData::Bind(nullptr); }

  // Kept out of SetUp because the tests differ in order: one creates the configuration before the
  // manager, the other only after several frames of waiting.
  engine::Node* AddManager() {
    scene.addSystem<engine::TweenSystem>();
    engine::Node* root = scene.createNode("UIRoot");
    manager = root->addComponent<UIManager>();
    for (const char* name : kNames) {
      engine::Node* obj = scene.createNode(name, root);
      obj->setActive(false);
      obj->addComponent<UIParent>();
      // Same order as the identifiers, so UI_Loading can be looked up by its index.
      manager->Uis.push_back(obj);
    }
    return root;
  }

  engine::SettingsStore store;
  engine::Scene scene{5};
  UIManager* manager = nullptr;
};

// As at every start: the boot has read the configuration before the first
// frame, and that frame already shows the loading screen, not bare sky.
TEST_F(UIManagerStartTest, WithTheConfigurationReadTheFirstFrameShowsTheLoadingScreen) {
  // Exists before the manager does, so the manager's first look already finds it loaded.
  UI_Config* config = scene.createNode("Config")->addComponent<UI_Config>();
  ASSERT_TRUE(config->IsLoadedDone()) << UI_Config::BootError();
  AddManager();
  scene.step(1.0f / 60);
  EXPECT_TRUE(manager->Uis[static_cast<size_t>(UIID::UI_Loading)]->activeSelf());
  EXPECT_EQ(manager->curUIID, UIID::UI_Loading);
  EXPECT_EQ(scene.runningSequenceCount(), 0u) << "nothing left waiting";
}

TEST_F(UIManagerStartTest, WaitsFrameByFrameForTheConfigurationThenOpensTheLoadingScreen) {
  engine::Node* root = AddManager();
  engine::Node* loading = manager->Uis[static_cast<size_t>(UIID::UI_Loading)].get();
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) scene.step(1.0f / 60);
  };

  frames(5);  // no configuration service at all yet
  EXPECT_FALSE(loading->activeSelf());

  UI_Config* config = scene.createNode("Config")->addComponent<UI_Config>();
  ASSERT_TRUE(config->IsLoadedDone()) << UI_Config::BootError();
  config->isloadeddone = false;  // as if the boot were still under way
  frames(5);
  EXPECT_FALSE(loading->activeSelf());

  config->isloadeddone = true;
  // A single frame is enough, because the waiting manager looks again on each frame.
  frames(1);
  EXPECT_TRUE(loading->activeSelf());
  EXPECT_EQ(manager->curUIID, UIID::UI_Loading);
  EXPECT_EQ(loading->getComponent<UIParent>()->GetFromUiId(), UIID::UI_None);
  // Last among the children, so the loading screen is drawn over all the others.
  EXPECT_EQ(root->children().back().get(), loading);

  // It opens it once: the wait has ended.
  UIManager::CloseUI(loading);
  // The configuration still reports loaded, so a wait that kept running would open the screen
  // again within these frames.
  frames(3);
  EXPECT_FALSE(loading->activeSelf());
  EXPECT_EQ(scene.runningSequenceCount(), 0u);
}

}  // namespace
