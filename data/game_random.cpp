/*
 * Hands out the current random stream by address, so a bound stream must outlive its use.
 */
#include "data/game_random.h"

namespace GameRandom {
namespace {
engine::Random fallback{20261223};
engine::Random* current = &fallback;
}  // namespace

engine::Random& Rules() { return *current; }
void Use(engine::Random* stream) { current = stream ? stream : &fallback; }

}  // namespace GameRandom
