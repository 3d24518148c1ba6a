// Whether anything built on the track stands between the camera and a point:
// a segment tested against the box of every shown mesh under a node (the
// gates and reward targets live under the problem anchor). Meshes are what
// the player sees, so a gate's board or frame counts whether or not it has a
// physics volume. The bot counts the frames in which the player's own
// character is hidden this way.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class MeshFilter;
class MeshRenderer;
class Node;
}  // namespace engine

namespace SightLine {

// True when the segment from `from` to `to` passes through the box of a shown
// mesh under `root` (its local box, so rotated pieces are tested as they stand).
bool Blocked(const engine::Node& root, engine::Vec3 from, engine::Vec3 to);

// The same test for a root asked every frame (the bot asks it of the gates):
// the meshes under it are found once, and again only when the scene's tree
// changes; whether each is shown, and where it stands, is read at each ask.
class Meshes {
 public:
  bool blocked(const engine::Node& root, engine::Vec3 from, engine::Vec3 to);

 private:
  struct Piece {
    const engine::Node* node;
    const engine::MeshRenderer* renderer;
    const engine::MeshFilter* filter;
  };
  void find(const engine::Node& node);

  const engine::Node* root_ = nullptr;
  uint64_t structure_ = 0;
  std::vector<Piece> pieces_;
};

}  // namespace SightLine
