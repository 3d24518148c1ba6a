// The random stream of the game's rules (draws, odds, ranking steps). The
// configuration service points it at its scene's "rules" stream, so a replay
// by seed draws the same; before that, and in tests, a fixed default serves.
#pragma once
#include "engine/core/random.h"

namespace GameRandom {

engine::Random& Rules();
void Use(engine::Random* stream);  // nullptr: back to the default stream

// Integer in [a, b), float in [a, b], as the engine's ranges.
inline int32_t Range(int32_t a, int32_t b) { return Rules().range(a, b); }
inline float Range(float a, float b) { return Rules().range(a, b); }

}  // namespace GameRandom
