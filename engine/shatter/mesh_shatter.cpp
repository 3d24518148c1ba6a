/*
 * Cuts a mesh into convex pieces around an impact point and stands each piece in the scene as a
 * copy of the object. splitMesh works in mesh space: it builds a hull, has chooseSeeds scatter
 * points in it, then clips one copy of the hull per seed by the planes halfway to the other seeds.
 * shatter brings the world point into mesh space, calls splitMesh, and clones the object once per
 * piece, activating each clone only after its mesh is set. Random numbers come only from the
 * caller's generator, and the order of draws decides the pieces.
 */
#include "engine/shatter/mesh_shatter.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/shatter/convex_cell.h"

namespace engine {
namespace {

float axis(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
// The conditional yields a reference to the chosen member, so the assignment lands in v itself.
void setAxis(Vec3& v, int i, float value) { (i == 0 ? v.x : (i == 1 ? v.y : v.z)) = value; }

Vec3 clampInto(Vec3 p, const Bounds& b) {
  return {clamp(p.x, b.min.x, b.max.x), clamp(p.y, b.min.y, b.max.y), clamp(p.z, b.min.z, b.max.z)};
}

// Seed points inside the hull, crowded around the impact. A thin mesh (a
// pane) keeps its seeds on its middle plane, so every cut goes straight
// through its thickness instead of peeling it into layers.
std::vector<Vec3> chooseSeeds(const ConvexCell& hull, const Bounds& bounds, Vec3 impact, int count, Random& random,
                              float spread) {
  Vec3 size = bounds.size();
  Vec3 centre = bounds.center();
  float extent = std::max({size.x, size.y, size.z});
  // Ties go to the earlier axis, so a cube gives 0.
  int thin = size.x <= size.y && size.x <= size.z ? 0 : (size.y <= size.z ? 1 : 2);
  // A 2 x 1 x 0.02 pane has extent 2 and thin side 0.02, below the 0.5 limit, so it counts as
  // flat.
  bool flat = axis(size, thin) < 0.25f * extent;
  impact = clampInto(impact, bounds);
  if (flat) setAxis(impact, thin, axis(centre, thin));
  float radius = extent * std::max(spread, 0.01f);
  // Seeds closer than 1% of the largest side are refused; two equal seeds would have no bisector,
  // since the normal between them would be zero.
  float minGap = extent * 0.01f;

  std::vector<Vec3> seeds;
  seeds.reserve(static_cast<size_t>(count));
  auto farEnough = [&](Vec3 p) {
    for (const Vec3& s : seeds)
      if ((s - p).lengthSquared() < minGap * minGap) return false;
    return true;
  };
  for (int i = 0; i < count; ++i) {
    // The first 32 tries gather around the impact, the last 16 cover the whole bounds in case the
    // impact lies where few points fall inside the hull. A seed that fails all 48 is dropped, so
    // fewer than count may come back.
    for (int attempt = 0; attempt < 48; ++attempt) {
      Vec3 p;
      if (attempt < 32) {
        // A random direction; the power on the distance gathers seeds inward.
        Vec3 dir{random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f)};
        if (flat) setAxis(dir, thin, 0);
        dir = dir.normalized();
        float u = random.value();
        // With u = 0.25 the seed lands at 0.125 of the radius, not at a quarter of it.
        p = impact + dir * (radius * std::pow(u, 1.5f));
      } else {
        p = {random.range(bounds.min.x, bounds.max.x), random.range(bounds.min.y, bounds.max.y),
             random.range(bounds.min.z, bounds.max.z)};
      }
      if (flat) setAxis(p, thin, axis(centre, thin));
      if (hull.contains(p) && farEnough(p)) {
        seeds.push_back(p);
        break;
      }
    }
  }
  // At least one seed is always returned, so the caller gets the uncut hull as a single cell at
  // worst.
  if (seeds.empty()) seeds.push_back(hull.centroid());
  return seeds;
}

}  // namespace

// The result can hold fewer pieces than count, because seeds may be dropped and cells without
// volume are skipped.
std::vector<ShatterPiece> splitMesh(const Mesh& mesh, Vec3 point, int count, Random& random,
                                    const ShatterOptions& options) {
  if (count < 1) {
    log::warn("shatter \"%s\": piece count %d is below 1, nothing to do", mesh.name.c_str(), count);
    return {};
  }
  if (count > kMaxShatterPieces) {
    log::warn("shatter \"%s\": %d pieces asked, cutting %d", mesh.name.c_str(), count, kMaxShatterPieces);
    count = kMaxShatterPieces;
  }
  if (mesh.triangleCount() == 0 || mesh.positions.empty()) {
    log::warn("shatter \"%s\": the mesh has no triangles", mesh.name.c_str());
    return {};
  }
  if (!point.isFinite()) {
    log::warn("shatter \"%s\": the impact point is not finite; using the mesh's centre", mesh.name.c_str());
    point = mesh.bounds().center();
  }

  ConvexCell hull;
  if (!hull.buildFromMesh(mesh)) {
    log::warn("shatter \"%s\": the mesh is not a closed convex shape; cutting its bounding box", mesh.name.c_str());
    hull.buildBox(mesh.bounds());
  }
  Bounds bounds = mesh.bounds();
  Vec3 size = bounds.size();
  float extent = std::max({size.x, size.y, size.z});
  // The limit scales with the cube of the largest side, so tiny meshes are not rejected for their
  // size. The negated test also rejects a NaN volume.
  if (!(hull.volume() > extent * extent * extent * 1e-9f)) {
    log::warn("shatter \"%s\": the mesh encloses no volume", mesh.name.c_str());
    return {};
  }

  std::vector<Vec3> seeds = chooseSeeds(hull, bounds, point, count, random, options.spread);
  std::vector<ShatterPiece> pieces;
  pieces.reserve(seeds.size());
  std::vector<std::pair<float, size_t>> others;
  for (size_t i = 0; i < seeds.size(); ++i) {
    others.clear();
    for (size_t j = 0; j < seeds.size(); ++j)
      if (j != i) others.emplace_back((seeds[j] - seeds[i]).length(), j);
    // Pairs sort by distance, then by index, so equal gaps are cut in a fixed order.
    std::sort(others.begin(), others.end());
    ConvexCell cell = hull;
    for (const auto& [gap, j] : others) {
      // Nearer neighbours come first: once the cell lies within half the
      // distance to this one, no farther bisector can cut it either.
      if (cell.maxDistanceFrom(seeds[i]) <= gap * 0.5f) break;
      // The normal points at the neighbour and the plane passes through the midpoint, so clip
      // keeps this seed's side. Seeds at x = 0 and x = 4 give normal 4 and offset 8, which keeps x
      // <= 2.
      Vec3 n = seeds[j] - seeds[i];
      cell.clip(n, dot(n, (seeds[i] + seeds[j]) * 0.5f));
      if (cell.empty()) break;
    }
    if (cell.empty()) continue;
    ShatterPiece piece;
    piece.volume = cell.volume();
    if (!(piece.volume > 0)) continue;
    piece.centre = cell.centroid();
    // Vertices become relative to the centre of mass; shatter adds the same centre back when it
    // places the node.
    piece.mesh = cell.toMesh(piece.centre);
    piece.mesh->name = mesh.name + " piece";
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

std::vector<Node*> shatter(Node& object, Vec3 worldPoint, int count, Random& random, const ShatterOptions& options) {
  Scene* scene = object.scene();
  if (!scene) {
    log::warn("shatter \"%s\": the object is not in a scene", object.path().c_str());
    return {};
  }
  if (object.isMarkedForDestruction()) {
    log::warn("shatter \"%s\": the object is being destroyed", object.path().c_str());
    return {};
  }
  const MeshFilter* filter = object.getComponent<MeshFilter>();
  if (!filter || !filter->mesh) {
    log::warn("shatter \"%s\": the object has no mesh to shatter", object.path().c_str());
    return {};
  }
  std::shared_ptr<const Mesh> mesh = filter->mesh;  // kept alive while the pieces are made
  std::vector<ShatterPiece> pieces = splitMesh(*mesh, object.inverseTransformPoint(worldPoint), count, random, options);
  if (pieces.empty()) return {};

  const MeshRenderer* renderer = object.getComponent<MeshRenderer>();
  // Handles, not raw pointers, because the prepare callback and activation run outside code that
  // may destroy either node.
  Handle<Node> parent = object.parent();
  Handle<Node> source = &object;
  std::vector<Node*> made;
  made.reserve(pieces.size());
  for (const ShatterPiece& piece : pieces) {
    // The source may be gone if a piece's hooks destroyed it; stop there.
    if (!source || (object.parent() && !parent)) break;
    Node* copy = instantiate(*scene, object, parent.get(), InstantiateOptions::inactive());
    // The centre is scaled, rotated, then moved like any mesh point of the source. At position (5,
    // 0, 0), unrotated with scale 2, a centre of (0.5, 0, 0) puts the piece at (6, 0, 0).
    copy->setLocalPosition(object.localPosition() + object.localRotation() * scale(object.localScale(), piece.centre));
    // Components whose classes are not registered are not cloned; the two
    // the piece needs to be seen are restored by hand.
    MeshFilter* pieceFilter = copy->getComponent<MeshFilter>();
    if (!pieceFilter) pieceFilter = copy->addComponent<MeshFilter>();
    // Replaces the source's whole mesh before prepare runs, so the callback sees the piece's own
    // shape.
    pieceFilter->mesh = piece.mesh;
    if (renderer && !copy->getComponent<MeshRenderer>()) {
      MeshRenderer* pieceRenderer = copy->addComponent<MeshRenderer>();
      pieceRenderer->setSharedMaterial(renderer->sharedMaterial());
      pieceRenderer->castShadows = renderer->castShadows;
      pieceRenderer->receiveShadows = renderer->receiveShadows;
    }
    Handle<Node> handle = copy;
    if (options.prepare) options.prepare(*copy, *piece.mesh);
    // The callback may have destroyed the copy; such a piece is neither activated nor returned.
    // The handle is tested again after activation for the same reason.
    if (!handle || handle->isMarkedForDestruction()) continue;
    copy->setActive(true);
    if (handle) made.push_back(copy);
  }
  if (options.destroySource && source) scene->destroy(&object);
  return made;
}

}  // namespace engine
