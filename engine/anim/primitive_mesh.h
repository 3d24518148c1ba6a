// A simple shape (box, sphere, cylinder) that fills the object's MeshFilter
// and gives its MeshRenderer a plain colour, adding either when missing. It
// lets templates build characters from parts without mesh files. It only
// fills an empty MeshFilter, so a copy that already carries another mesh (a
// shattered piece) keeps it.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace engine {

class PrimitiveMesh : public Component {
 public:
  std::string shape = "box";  // "box", "sphere" or "cylinder" (along y)
  Vec3 size{1, 1, 1};
  Vec3 offset;  // centre of the shape in the object's space (a limb hangs below its joint)
  Rgba color = Rgba::white();

  template <class Table>
  static void describeFields(Table& t) {
    t.field("shape", &PrimitiveMesh::shape);
    t.field("size", &PrimitiveMesh::size);
    t.field("offset", &PrimitiveMesh::offset);
    t.field("color", &PrimitiveMesh::color);
  }

  // The shared mesh for a shape; an unknown shape logs and falls back to a box.
  static std::shared_ptr<const Mesh> meshFor(const std::string& shape, Vec3 size, Vec3 offset);

 protected:
  void onCreate() override;
};

}  // namespace engine
