// A screen's wait for a rewarded advert it asked for: from the ask until the
// reward is paid or refused, the screen's other reward and exit buttons are
// greyed and ignore taps, so that a tap during the payout wait can never cost
// the player the reward just watched. The buttons get back the state they had.
//
//   wait.Begin({m_Restart_Btn_Obj.get(), m_SkipLevel_Btn_Obj.get()});
//   ... advert pays or refuses ...
//   wait.End();
#pragma once
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/ui/selectable.h"

namespace engine {
class Node;
}

class RewardWait {
 public:
  void Begin(std::initializer_list<engine::Node*> buttons);
  void End();
  bool Waiting() const { return waiting; }

 private:
  std::vector<std::pair<engine::Handle<engine::Selectable>, bool>> greyed;  // each button, interactable before
  bool waiting = false;
};
