/*
 * The win and loss hooks look up the panel manager only when they fire, so connecting them does
 * not need one started.
 */
#include "ui/ui_match_hooks.h"

#include "match/match_hooks.h"
#include "ui/reward_display.h"
#include "ui/ui_manager.h"

void ConnectUiMatchHooks() {
  MatchHooks& hooks = MatchHooks::Get();
  hooks.showWin = [] { UIManager::ShowWin(); };
  hooks.showFail = [] { UIManager::ShowFail(); };
  RewardDisplay::Connect();
}
