// Runs the game: builds the scene and its services, boots the game and drives
// the frame loop, in a window or headless.
#pragma once

#include "app/options.h"

namespace app {

// Returns the process exit code.
int run(const Options& options);

}  // namespace app
