// Whether anything built on the track stands between the camera and a point:
// a segment tested against the box of every shown mesh under a node (the
// gates and reward targets live under the problem anchor). Meshes are what
// the player sees, so a gate's board or frame counts whether or not it has a
// physics volume. The bot counts the frames in which the player's own
// character is hidden this way.
#pragma once

#include "engine/core/math.h"

namespace engine {
class Node;
}

namespace SightLine {

// True when the segment from `from` to `to` passes through the box of a shown
// mesh under `root` (its local box, so rotated pieces are tested as they stand).
bool Blocked(const engine::Node& root, engine::Vec3 from, engine::Vec3 to);

}  // namespace SightLine
