// A triangle-mesh volume. Without a mesh of its own it takes the mesh of the
// node's MeshFilter. Static volumes collide with the triangles themselves; a
// volume on a body uses the convex hull of the vertices (Bullet moves only
// convex shapes). The mesh is read when the volume is built: after changing
// it in place, call setMesh again.
#pragma once

#include <memory>

#include "engine/physics/collider.h"
#include "engine/render/mesh.h"

class btTriangleMesh;
class btBvhTriangleMeshShape;

namespace engine {

class MeshCollider : public Collider {
 public:
  MeshCollider();
  ~MeshCollider() override;

  // The mesh given, or nullptr when the MeshFilter's is used.
  const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
  void setMesh(std::shared_ptr<const Mesh> mesh);

  template <class Table>
  static void describeFields(Table& t) {
    Collider::describeFields(t);
    t.field("mesh", &MeshCollider::mesh_);
  }

 protected:
  std::unique_ptr<btCollisionShape> createShape(Vec3 scale, bool forBody) override;

 private:
  std::shared_ptr<const Mesh> sourceMesh() const;

  std::shared_ptr<const Mesh> mesh_;
  // Built once per mesh version and shared by every scale of it.
  std::shared_ptr<const Mesh> builtFrom_;
  uint64_t builtVersion_ = 0;
  std::unique_ptr<btTriangleMesh> triangles_;
  std::unique_ptr<btBvhTriangleMeshShape> bvh_;
};

}  // namespace engine
