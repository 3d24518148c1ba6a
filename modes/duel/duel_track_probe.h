// What a duel racer sees along its own track: a closed door ahead, a gate in
// throwing range, and whether it has reached its finish. The player and the
// opponent judge these the same way.
#pragma once
#include "engine/core/math.h"

namespace engine {
class Node;
}

namespace duel {

// A closed door ("Wall" layer) within ten units straight ahead.
bool WallAhead(engine::Node& racer);

// The first gate volume ("Problem" layer) within `range` straight ahead, or nothing.
engine::Node* GateAhead(engine::Node& racer, float range);

// Close enough to the finish point, or already past it along the track: a
// long frame may step over the small arrival radius.
bool HasArrived(engine::Vec3 at, engine::Vec3 finish);

}  // namespace duel
