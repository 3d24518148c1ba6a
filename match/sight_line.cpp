// Segment against mesh boxes.
#include "match/sight_line.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/text/text_mesh.h"

namespace SightLine {
namespace {

// Slab test of the segment a + t (b − a), t in [0, 1], against a box.
bool SegmentHitsBox(engine::Vec3 a, engine::Vec3 b, const engine::Bounds& box) {
  float t0 = 0, t1 = 1;
  const float from[3] = {a.x, a.y, a.z}, to[3] = {b.x, b.y, b.z};
  const float lo[3] = {box.min.x, box.min.y, box.min.z}, hi[3] = {box.max.x, box.max.y, box.max.z};
  for (int k = 0; k < 3; ++k) {
    float d = to[k] - from[k];
    if (std::abs(d) < 1e-9f) {
      if (from[k] < lo[k] || from[k] > hi[k]) return false;
      continue;
    }
    float ta = (lo[k] - from[k]) / d, tb = (hi[k] - from[k]) / d;
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

// A shown mesh's box against the segment.
bool Hits(const engine::Node& node, const engine::MeshFilter& filter, engine::Vec3 from, engine::Vec3 to) {
  const engine::Mat4& toLocal = node.worldToLocal();
  return SegmentHitsBox(toLocal.transformPoint(from), toLocal.transformPoint(to), filter.mesh->bounds());
}

bool Walk(const engine::Node& node, engine::Vec3 from, engine::Vec3 to) {
  if (!node.activeInHierarchy()) return false;
  // The renderer first: most nodes here draw nothing, and each lookup is a cast per component.
  const auto* renderer = node.getComponent<engine::MeshRenderer>();
  const auto* filter = renderer && renderer->enabled() ? node.getComponent<engine::MeshFilter>() : nullptr;
  // Letters are drawn on a board or a slot that is tested itself.
  if (filter && filter->mesh && !node.getComponent<engine::TextMesh>() && Hits(node, *filter, from, to)) return true;
  for (const auto& child : node.children())
    if (Walk(*child, from, to)) return true;
  return false;
}

}  // namespace

bool Blocked(const engine::Node& root, engine::Vec3 from, engine::Vec3 to) { return Walk(root, from, to); }

bool Meshes::blocked(const engine::Node& root, engine::Vec3 from, engine::Vec3 to) {
  const engine::Scene* scene = root.scene();
  if (!scene) return Blocked(root, from, to);
  if (&root != root_ || scene->structureVersion() != structure_) {
    root_ = &root;
    structure_ = scene->structureVersion();
    pieces_.clear();
    find(root);
  }
  // In a scene a node is active in the hierarchy only when all its ancestors are.
  for (const Piece& p : pieces_)
    if (p.node->activeInHierarchy() && p.renderer->enabled() && p.filter->mesh && Hits(*p.node, *p.filter, from, to))
      return true;
  return false;
}

void Meshes::find(const engine::Node& node) {
  // Hidden ones too: they may be shown again without the tree changing.
  const auto* renderer = node.getComponent<engine::MeshRenderer>();
  const auto* filter = renderer ? node.getComponent<engine::MeshFilter>() : nullptr;
  if (filter && !node.getComponent<engine::TextMesh>()) pieces_.push_back({&node, renderer, filter});
  for (const auto& child : node.children()) find(*child);
}

}  // namespace SightLine
