/*
 * Makes collision shapes from a triangle mesh: a triangle tree for static volumes, a convex hull
 * for volumes on a body. The triangles and the tree are cached unscaled per mesh and version, so a
 * change of scale only needs a new thin wrapper.
 */
#include "engine/physics/mesh_collider.h"

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/physics/physics_state.h"
#include "engine/render/mesh_filter.h"

namespace engine {

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::setMesh(std::shared_ptr<const Mesh> mesh) {
  mesh_ = std::move(mesh);
  shapeChanged();
}

std::shared_ptr<const Mesh> MeshCollider::sourceMesh() const {
  if (mesh_) return mesh_;
  if (auto* filter = node().getComponent<MeshFilter>()) return filter->mesh;
  return nullptr;
}

std::unique_ptr<btCollisionShape> MeshCollider::createShape(Vec3 scale, bool forBody) {
  std::shared_ptr<const Mesh> mesh = sourceMesh();
  if (!mesh) {
    log::warn("physics: mesh volume on \"%s\" has no mesh and no MeshFilter mesh; it is left out",
              node().path().c_str());
    return nullptr;
  }
  if (mesh != builtFrom_ || mesh->version != builtVersion_ || !triangles_) {
    // The tree refers to the triangle list, so it goes before the list is replaced.
    bvh_.reset();
    triangles_ = std::make_unique<btTriangleMesh>();
    size_t skipped = 0;
    const auto& p = mesh->positions;
    // An incomplete triangle at the end is dropped: 7 indices give two triangles.
    for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
      uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
      if (a >= p.size() || b >= p.size() || c >= p.size() || !p[a].isFinite() || !p[b].isFinite() || !p[c].isFinite()) {
        ++skipped;
        continue;
      }
      triangles_->addTriangle(detail::toBt(p[a]), detail::toBt(p[b]), detail::toBt(p[c]));
    }
    if (skipped)
      log::warn("physics: mesh \"%s\" on \"%s\": %zu triangles with bad indices or positions left out",
                mesh->name.c_str(), node().path().c_str(), skipped);
    builtFrom_ = mesh;
    builtVersion_ = mesh->version;
  }
  // Asked on cached triangles too, so a mesh found empty earlier is refused again.
  if (triangles_->getNumTriangles() == 0) {
    log::warn("physics: mesh volume on \"%s\": mesh \"%s\" has no triangles; it is left out", node().path().c_str(),
              mesh->name.c_str());
    return nullptr;
  }
  if (forBody) {
    // Bodies move only convex shapes: the hull of the mesh, at world scale.
    auto hull = std::make_unique<btConvexHullShape>();
    // Only vertices named by an index count. Passing false puts off the bounding box until the
    // single recalculation after the loop.
    for (uint32_t i : mesh->indices)
      if (i < mesh->positions.size() && mesh->positions[i].isFinite())
        hull->addPoint(detail::toBt(engine::scale(mesh->positions[i], scale)), false);
    hull->recalcLocalAabb();
    hull->setMargin(0.005f);
    return hull;
  }
  // Built on first static use; a mesh used only on bodies never needs the tree.
  if (!bvh_) bvh_ = std::make_unique<btBvhTriangleMeshShape>(triangles_.get(), true);
  auto scaled = std::make_unique<btScaledBvhTriangleMeshShape>(bvh_.get(), detail::toBt(scale));
  return scaled;
}

}  // namespace engine
