// The three timed screens on small panels built in code: the loading bar and
// its hint, the two halves of the transition, and the prompt's 1.5 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/core/scene.h"
#include "engine/store/settings_store.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "ui/ui_cut_to.h"
#include "ui/ui_loading.h"
#include "ui/ui_manager.h"
#include "ui/ui_parent.h"
#include "ui/ui_prompt.h"

namespace {

using UIID = UI_Config::UIID;
constexpr float kScreenFrame = 1.0f / 60;

// Each test adds just the panels it needs to an otherwise empty table. The manager starts on the
// first Step, so panels have to be registered before it.
class TimedScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UserData::Bind(&store);
    scene.addSystem<engine::TweenSystem>();
    config = scene.createNode("Config")->addComponent<UI_Config>();
    ASSERT_TRUE(config->IsLoadedDone()) << UI_Config::BootError();
    root = scene.createNode("UIRoot");
    manager = root->addComponent<UIManager>();
    // Fills the table with empty entries up to UI_Rank, because AddPanel writes by index and needs
    // the slot to be there.
    for (int i = 0; i <= static_cast<int>(UIID::UI_Rank); ++i) manager->Uis.push_back(nullptr);
  }
  void TearDown() override { UserData::Bind(nullptr); }

  // An inactive panel of type T registered under `id`.
  template <class T>
  T* AddPanel(UIID id) {
    engine::Node* obj = scene.createNode("Panel_" + std::to_string(static_cast<int>(id)), root);
    // Made inactive before the component is added, so the panel stays closed until the manager
    // opens it.
    obj->setActive(false);
    manager->Uis[static_cast<size_t>(id)] = obj;
    return obj->addComponent<T>();
  }
  // A loading screen with a bar and a hint text, registered and not yet open.
  UI_Loading* AddLoading() {
    auto* loading = AddPanel<UI_Loading>(UIID::UI_Loading);
    engine::Node* bar = scene.createNode("Bar", &loading->node());
    loading->m_Loading_Slider = bar->addComponent<engine::Slider>();
    engine::Node* hint = scene.createNode("Hint", &loading->node());
    loading->m_LoadingInfo_Text = hint->addComponent<engine::Text>();
    // A known text that lets a test tell whether opening the screen replaced the hint.
    loading->m_LoadingInfo_Text->text = "template hint";
    return loading;
  }
  bool IsOpen(UIID id) { return manager->Uis[static_cast<size_t>(id)]->activeSelf(); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene.step(kScreenFrame);
  }

  engine::SettingsStore store;
  engine::Scene scene{5};
  UI_Config* config = nullptr;
  engine::Node* root = nullptr;
  UIManager* manager = nullptr;
};

TEST_F(TimedScreensTest, TheLoadingBarFillsInTwoSecondsAndThenOpensTheMainScreen) {
  UI_Loading* loading = AddLoading();
  AddPanel<UIParent>(UIID::UI_Main);
  Step(2);  // the manager starts, finds the configuration loaded and opens the loading screen
  ASSERT_TRUE(IsOpen(UIID::UI_Loading));
  EXPECT_EQ(loading->m_LoadingInfo_Text->text, "template hint") << "infoSum 0 leaves the template's text";
  EXPECT_FLOAT_EQ(loading->m_Loading_Slider->maxValue, 10);

  // The bar may pass its maximum by one frame's growth at most. Filling 10 in 2 s means 5 a
  // second, or about 0.083 a frame.
  float growth = kScreenFrame * loading->loadingSpeed;
  int frames = 0;
  // The limit of 600 frames, 10 s, ends the loop if the screen never closes.
  while (IsOpen(UIID::UI_Loading) && frames < 600) {
    Step();
    ++frames;
    EXPECT_LE(loading->m_Loading_Slider->value(), loading->maxValue + growth);
    // The two screens must swap within one frame: neither both open nor both closed, on any frame.
    EXPECT_EQ(IsOpen(UIID::UI_Main), !IsOpen(UIID::UI_Loading));
  }
  // 2 s of filling, and the main screen opens on the frame tick after that.
  EXPECT_NEAR(frames * kScreenFrame, 2.0f, 2.5f * kScreenFrame);
  EXPECT_TRUE(IsOpen(UIID::UI_Main));
  EXPECT_FLOAT_EQ(loading->m_Loading_Slider->value(), loading->maxValue);

  // A second opening starts the bar afresh.
  UIManager::OpenUI(UIID::UI_Loading, UIID::UI_None);
  // Checked without a frame in between, so the reset has to happen in the opening itself.
  EXPECT_FLOAT_EQ(loading->curValue, 0);
  EXPECT_FLOAT_EQ(loading->m_Loading_Slider->value(), 0);
}

TEST_F(TimedScreensTest, TheHintIsOneOfTheFirstInfoSumLoadingTexts) {
  UI_Loading* loading = AddLoading();
  loading->infoSum = 3;
  // Starts the manager; the static OpenUI calls below need its instance.
  Step();
  std::set<std::string> allowed, seen;
  for (int n = 0; n < 3; ++n) allowed.insert(config->GetTxt("txt_loading_info_" + std::to_string(n)));
  // With an even choice among three texts, the chance that 60 openings miss one is below one in a
  // billion, and the scene's seed is fixed besides.
  for (int i = 0; i < 60; ++i) {
    UIManager::OpenUI(UIID::UI_Loading, UIID::UI_None);
    seen.insert(loading->m_LoadingInfo_Text->text);
  }
  // Equal sets check both directions: no text from outside the first three, and each of the three
  // really drawn.
  EXPECT_EQ(seen, allowed);
}

TEST_F(TimedScreensTest, ABarThatWouldNeverFillFallsBackToTheDefaultSpeed) {
  UI_Loading* loading = AddLoading();
  AddPanel<UIParent>(UIID::UI_Main);
  // Set before the first Step, which opens the loading screen. 150 frames are 2.5 s, enough for
  // the 2 s fill at the default speed, whereas at speed 0 the bar would never move.
  loading->loadingSpeed = 0;
  Step();
  Step(150);
  EXPECT_TRUE(IsOpen(UIID::UI_Main));
}

class CutToTest : public TimedScreensTest {
 protected:
  void SetUp() override {
    // The base must run first, since AddPanel needs its scene, root and table.
    TimedScreensTest::SetUp();
    AddPanel<UIParent>(UIID::UI_Loading);  // the manager's first screen
    cut = AddPanel<UI_CutTo>(UIID::UI_CutTo);
    picture = scene.createNode("Picture", &cut->node());
    cut->m_Panel_Obj_0 = picture;
    Step();
  }
  float Scale() const { return picture->localScale().x; }
  UI_CutTo* cut = nullptr;
  engine::Node* picture = nullptr;
};

TEST_F(CutToTest, TheTransitionShrinksGrowsBackAndClosesAfterTwiceItsTime) {
  UIManager::OpenUI(UIID::UI_CutTo, UIID::UI_None);
  // The full scale is set by the opening itself, before any frame has run.
  EXPECT_FLOAT_EQ(Scale(), 100);
  int frames = 0;
  float smallest = Scale();
  bool halfway = false;
  while (IsOpen(UIID::UI_CutTo) && frames < 600) {
    Step();
    ++frames;
    smallest = std::min(smallest, Scale());
    if (frames == 30) {
      // Proves that the loop reached frame 30. Were the screen to close earlier, the check of the
      // second half would be skipped without a failure.
      halfway = true;
      EXPECT_EQ(cut->type, 1) << "the second half starts after 0.5 s";
    }
  }
  EXPECT_TRUE(halfway);
  EXPECT_NEAR(frames * kScreenFrame, 1.0f, 1.5f * kScreenFrame);
  // The picture shrinks to a scale of 1, not to nothing. The tolerance allows for the turning
  // point falling between two frames.
  EXPECT_NEAR(smallest, 1, 0.05f);
  EXPECT_NEAR(Scale(), 100, 2);
}

TEST_F(CutToTest, OpeningItAgainWhileItRunsRestartsTheFirstHalf) {
  UIManager::OpenUI(UIID::UI_CutTo, UIID::UI_None);
  Step(40);  // well into the second half
  ASSERT_EQ(cut->type, 1);
  // Opened again without being closed first, 0.67 s into its run.
  UIManager::OpenUI(UIID::UI_CutTo, UIID::UI_None);
  EXPECT_EQ(cut->type, 0);
  EXPECT_FLOAT_EQ(cut->curTime, 0);
  EXPECT_FLOAT_EQ(Scale(), 100);
  // 15 frames are 0.25 s, half of the shrinking: an even shrink from 100 to 1 would stand near 50.
  Step(15);
  EXPECT_LT(Scale(), 60) << "shrinking again, not growing on from before";
  // 55 frames (0.92 s) after the reopening and 95 after the first opening. Without a restart the
  // screen would have closed at about frame 60.
  Step(40);
  EXPECT_TRUE(IsOpen(UIID::UI_CutTo)) << "a full second from the reopening";
  Step(10);
  EXPECT_FALSE(IsOpen(UIID::UI_CutTo));
}

class PromptTest : public TimedScreensTest {
 protected:
  void SetUp() override {
    TimedScreensTest::SetUp();
    AddPanel<UIParent>(UIID::UI_Loading);
    prompt = AddPanel<UI_Prompt>(UIID::UI_Prompt);
    prompt->m_Prompt_Info_Text = scene.createNode("Message", &prompt->node())->addComponent<engine::Text>();
    Step();
  }
  // Opens the prompt and then fills it, in that order, because the text is set through the
  // instance that must be in place once OpenUI returns.
  void Show(int type) {
    engine::Node* obj = UIManager::OpenUI(UIID::UI_Prompt, UIID::UI_None);
    ASSERT_NE(obj, nullptr);
    ASSERT_EQ(UI_Prompt::instance, prompt) << "the first opener finds the prompt";
    UI_Prompt::instance->Init(type);
  }
  UI_Prompt* prompt = nullptr;
};

TEST_F(PromptTest, APromptShowsItsLanguageTextForOneAndAHalfSeconds) {
  Show(0);
  EXPECT_EQ(prompt->m_Prompt_Info_Text->text, config->GetTxt("txt_prompt_info_0"));
  // 89 frames are 1.483 s and the two after them make 1.517 s, so the closing is pinned to within
  // two frames of 1.5 s.
  Step(89);
  EXPECT_TRUE(IsOpen(UIID::UI_Prompt));
  Step(2);
  EXPECT_FALSE(IsOpen(UIID::UI_Prompt));
  // The prompt was opened from UI_None, and closing such a screen makes UI_Main current. Only the
  // identifier changes, as this table holds no main panel.
  EXPECT_EQ(manager->curUIID, UIID::UI_Main) << "the prompt never becomes the current screen";
}

TEST_F(PromptTest, ASecondPromptOneSecondLaterShowsForItsOwnFullTime) {
  Show(0);
  Step(60);
  Show(1);
  EXPECT_EQ(prompt->m_Prompt_Info_Text->text, config->GetTxt("txt_prompt_info_1"));
  // 149 frames after the first prompt, whose 90 frames ended long ago. A closing left over from it
  // would have hidden the second one by now.
  Step(89);
  EXPECT_TRUE(IsOpen(UIID::UI_Prompt));
  Step(2);
  EXPECT_FALSE(IsOpen(UIID::UI_Prompt));
}

TEST_F(PromptTest, AGivenTextIsShownUnchanged) {
  UIManager::OpenUI(UIID::UI_Prompt, UIID::UI_None);
  // The percent sign must come through as written, so the text is not treated as a format.
  prompt->Init(std::string("Gold-rush 100%"));
  EXPECT_EQ(prompt->m_Prompt_Info_Text->text, "Gold-rush 100%");
  Step(92);
  EXPECT_FALSE(IsOpen(UIID::UI_Prompt));
}

}  // namespace
