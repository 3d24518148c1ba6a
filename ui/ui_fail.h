// The fail screen: restart the same level, or skip it after a rewarded
// advert. The restart button appears a second after the screen opens, so a
// tap meant for the level does not land on it; the skip button shows at once.
// While the skip advert pays out, both buttons are greyed: the skip watched
// is always granted.
#pragma once
#include <cstdint>

#include "engine/core/handle.h"
#include "engine/core/node.h"
#include "engine/core/sequence.h"
#include "ui/reward_wait.h"
#include "ui/ui_parent.h"

class UI_Fail : public UIParent {
 public:
  static UI_Fail* instance;
  static constexpr const char* kSkipPlacement = "SkipLevel";

  engine::Handle<engine::Node> m_SkipLevel_Btn_Obj;
  engine::Handle<engine::Node> m_Restart_Btn_Obj;
  float restartDelay = 1;  // game seconds before the restart button shows

  template <class Table>
  static void describeFields(Table& t) {
    UIParent::describeFields(t);
    t.field("m_SkipLevel_Btn_Obj", &UI_Fail::m_SkipLevel_Btn_Obj);
    t.field("m_Restart_Btn_Obj", &UI_Fail::m_Restart_Btn_Obj);
    t.field("restartDelay", &UI_Fail::restartDelay);
  }

  void OpenPanel() override;
  void ClosePanel() override;
  void Init();
  void OnClick_SkipLevel_Btn();
  // The skip advert's reward: the stage counts as passed (no gold), then the restart.
  void OnSkipLevel();
  // Back to the main screen, which builds the level of the current stage;
  // ignored while a skip advert has neither paid nor been refused.
  void OnClick_Restart_Btn();
  bool IsWaitingForReward() const { return rewardWait.Waiting(); }

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  engine::Sequence IInit();
  void Restart();

  // Counts openings: a reward that arrives after the screen was left (or
  // opened again for another level) must not skip the level now on show.
  uint32_t opening = 0;
  RewardWait rewardWait;
};
