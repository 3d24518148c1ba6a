// Draws the mesh of the object's MeshFilter with a material.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  // The material to change: on first call it replaces a shared material with
  // this renderer's own copy, so writes stay on this renderer.
  Material& material();
  // The material as it is drawn, possibly shared with other renderers.
  const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
  void setSharedMaterial(std::shared_ptr<Material> material);

  bool castShadows = true;
  bool receiveShadows = true;

  template <class Table>
  static void describeFields(Table& t) {
    t.field("material", &MeshRenderer::material_);
    t.field("castShadows", &MeshRenderer::castShadows);
    t.field("receiveShadows", &MeshRenderer::receiveShadows);
  }

 private:
  // A clone copies the pointer (it shares the look of its source) but not
  // ownsMaterial_, so its own first write copies again.
  std::shared_ptr<Material> material_;
  bool ownsMaterial_ = false;
};

}  // namespace engine
