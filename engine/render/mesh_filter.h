// Holds the mesh of an object: the mesh renderer draws it, a mesh volume
// collides with it, the shatter tool replaces it with a piece.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshFilter : public Component {
 public:
  std::shared_ptr<const Mesh> mesh;

  template <class Table>
  static void describeFields(Table& t) {
    t.field("mesh", &MeshFilter::mesh);
  }
};

}  // namespace engine
