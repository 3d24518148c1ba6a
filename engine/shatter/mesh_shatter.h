// Mesh shattering: splits a convex mesh (a glass pane) at a point into closed
// convex pieces, Voronoi style: seed points gather around the impact and each
// piece is the mesh cut by the bisector planes between its seed and the others.
// `shatter` turns the pieces into copies of the object, each with its own mesh,
// standing where its part of the object stood. A mesh that is not convex is
// cut as its bounding box.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/render/mesh.h"

namespace engine {

struct ShatterPiece {
  std::shared_ptr<Mesh> mesh;  // positions relative to `centre`
  Vec3 centre;                 // centre of mass, in the source mesh's space
  float volume = 0;
};

struct ShatterOptions {
  // How far from the impact seed points spread, as a fraction of the mesh's
  // largest side: small values crowd small shards around the impact.
  float spread = 0.6f;
  // Destroy the whole object at the end of the frame once its pieces exist.
  bool destroySource = true;
  // Runs on every piece while it is still inactive, after its mesh is set
  // (fit a collision volume, give it a push); then the piece is activated.
  std::function<void(Node& piece, const Mesh& pieceMesh)> prepare;
};

// More pieces than this are refused as a content mistake.
inline constexpr int kMaxShatterPieces = 256;

// The pieces of `mesh` split at `point` (in the mesh's space). Empty, with a
// log line, for a mesh without triangles or volume, or a count below 1.
std::vector<ShatterPiece> splitMesh(const Mesh& mesh, Vec3 point, int count, Random& random,
                                    const ShatterOptions& options = {});

// Shatters the object's MeshFilter mesh at a world point into `count` copies
// of the object under its parent (same components, layer and material) and
// returns them, active. Pass the scene's effects stream
// (scene.random().stream("effects")) so a seed replays the same pieces. On
// bad input logs and returns nothing, leaving the object alone.
std::vector<Node*> shatter(Node& object, Vec3 worldPoint, int count, Random& random,
                           const ShatterOptions& options = {});

}  // namespace engine
