/*
 * Returns the version as a string literal, valid throughout the run.
 */
#include "data/game_version.h"

namespace game {

const char* versionString() { return "0.1.0"; }

}  // namespace game
