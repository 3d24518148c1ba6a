// The state of the current match, held by the match controller and read by
// every mode piece: characters move, aim, throw and probe only while Playing.
#pragma once
#include <cstdint>

enum class GameState : int32_t { Start = 0, Playing = 1, Win = 2, Fail = 3 };
