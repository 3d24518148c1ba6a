// The game's name and version as the rest of the game reports them.
#pragma once

namespace game {

inline constexpr const char* kApplicationName = "Answer Arena";
inline constexpr const char* kApplicationId = "com.answerarena.game";
const char* versionString();

}  // namespace game
