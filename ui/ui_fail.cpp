/*
 * Runs the choice after a lost level: restart at once, or skip the stage in return for a rewarded
 * advert. Both paths end in Restart, which closes this screen and opens the main screen and the
 * transition over it. The advert answers through callbacks that may come late, so each carries the
 * opening number it was asked under, and rewardWait blocks both buttons until an answer or the
 * closing ends the wait.
 */
#include "ui/ui_fail.h"

#include "ads/game_advert.h"
#include "data/ui_config.h"
#include "engine/core/log.h"
#include "match/stage_cache.h"
#include "ui/screen_buttons.h"
#include "ui/ui_manager.h"
#include "ui/ui_prompt.h"

UI_Fail* UI_Fail::instance = nullptr;

namespace {

// "No video right now": the language text txt_prompt_info_1.

}  // namespace

void UI_Fail::onCreate() {
  instance = this;
  ScreenButtons::Bind(m_SkipLevel_Btn_Obj.get(), "m_SkipLevel_Btn_Obj", *this, [this] { OnClick_SkipLevel_Btn(); });
  ScreenButtons::Bind(m_Restart_Btn_Obj.get(), "m_Restart_Btn_Obj", *this, [this] { OnClick_Restart_Btn(); });
}

void UI_Fail::onDestroy() {
  // Clears the pointer only if it is still this object, so a newer screen that has taken it over
  // stays registered.
  if (instance == this) instance = nullptr;
}

void UI_Fail::OpenPanel() {
  Init();
  UIParent::OpenPanel();
}

void UI_Fail::ClosePanel() {
  // Callbacks compare this number with the one they captured, so raising it makes those of the
  // finished opening stale.
  ++opening;
  rewardWait.End();  // a reward still on its way belongs to the opening that asked for it
  UIParent::ClosePanel();
}

void UI_Fail::Init() {
  UIManager::CloseUIByID(UIID::UI_Play);
  startSequence(IInit());
}

engine::Sequence UI_Fail::IInit() {
  // The skip button shows at once and the restart button is hidden again on each opening, as the
  // last one left it visible. The handle is read anew after the wait because the node may be gone
  // by then.
  if (engine::Node* skip = m_SkipLevel_Btn_Obj.get()) skip->setActive(true);
  if (engine::Node* restart = m_Restart_Btn_Obj.get()) restart->setActive(false);
  co_await engine::waitSeconds(restartDelay);
  if (engine::Node* restart = m_Restart_Btn_Obj.get()) restart->setActive(true);
}

void UI_Fail::OnClick_SkipLevel_Btn() {
  if (rewardWait.Waiting()) return;
  GameAdvert* advert = GameAdvert::instance;
  if (!advert || !advert->IsRewardReady()) {
    // No advert to watch: the screen stays as it is; a prompt says why.
    if (!advert) engine::log::warn("UI_Fail: no advert manager in the scene; the level cannot be skipped");
    if (engine::Node* obj = UIManager::OpenUI(UIID::UI_Prompt, UIID::UI_None))
      if (auto* prompt = obj->getComponent<UI_Prompt>()) prompt->Init(UI_Prompt::kNoVideo);
    if (advert) advert->ShowRequestRewardBasedVideo(kSkipPlacement, nullptr);  // starts a load that is waiting
    return;
  }
  // The callbacks hold a handle instead of `this`: the screen may be destroyed before the advert
  // answers, and get() is checked for null first.
  engine::Handle<UI_Fail> self(this);
  uint32_t asked = opening;
  auto paid = [self, asked] {
    UI_Fail* fail = self.get();
    if (!fail) return;
    if (fail->opening != asked || !fail->node().activeInHierarchy()) {
      engine::log::info("UI_Fail: a skip reward arrived after the fail screen was left; the level is not skipped");
      return;
    }
    // Skipping closes the screen, which raises `opening`, so a second call of this callback fails
    // the check above and cannot skip another stage.
    fail->rewardWait.End();
    fail->OnSkipLevel();
  };
  auto refused = [self, asked] {
    if (UI_Fail* fail = self.get(); fail && fail->opening == asked) fail->rewardWait.End();
  };
  // The wait begins before the request, so an answer given during the call finds it running and
  // can end it; begun afterwards, it would outlast that answer.
  rewardWait.Begin({m_SkipLevel_Btn_Obj.get(), m_Restart_Btn_Obj.get()});
  // A request that returns false is treated as refused, and the buttons are freed here.
  if (!advert->ShowRequestRewardBasedVideo(kSkipPlacement, paid, refused)) rewardWait.End();
}

void UI_Fail::OnSkipLevel() {
  // The win is recorded before Restart because opening the main screen builds the level of the
  // current stage.
  if (StageCache* cache = UI_Config::instance ? UI_Config::instance->stageCache.get() : nullptr) cache->OnGame_Win();
  else engine::log::warn("UI_Fail: the configuration service is not booted; the level is not skipped");
  Restart();
}

void UI_Fail::OnClick_Restart_Btn() {
  if (rewardWait.Waiting()) return;
  Restart();
}

void UI_Fail::Restart() {
  UIManager::CloseUI(&node());
  UIManager::OpenUI(UIID::UI_Main, UIID::UI_None);
  // Opened last, so that it is drawn above the main screen; OpenUI moves each screen it opens to
  // the front.
  UIManager::OpenUI(UIID::UI_CutTo, UIID::UI_None);
}
