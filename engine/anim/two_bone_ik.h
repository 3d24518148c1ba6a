// Analytic two-bone IK (upper arm, forearm, hand): bends the middle joint by
// the law of cosines so the end reaches the target as closely as the bone
// lengths allow, then swings the chain onto the target. The bend keeps the
// plane the pose already has; a straight chain bends towards `bendHint`.
#pragma once

#include "engine/core/math.h"
#include "engine/core/node.h"

namespace engine {

void solveTwoBoneIk(Node& upper, Node& middle, Node& end, Vec3 target, Vec3 bendHint);

}  // namespace engine
