// Connects the match's calls into the screens: a won level goes to the
// ranking screen, a lost one to the fail screen, and the reward display
// (amount texts, the coin flight) is served by RewardDisplay. Called once the
// game scene is loaded; whoever runs the levels itself (the autoplay bot)
// takes the hooks over afterwards.
#pragma once

void ConnectUiMatchHooks();
