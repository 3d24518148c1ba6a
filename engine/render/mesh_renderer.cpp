/*
 * Implements copy-on-write for materials: a private copy is reused until setSharedMaterial()
 * installs another pointer, after which material() copies again.
 */
#include "engine/render/mesh_renderer.h"

namespace engine {

Material& MeshRenderer::material() {
  if (!ownsMaterial_) {
    material_ = material_ ? material_->copy() : std::make_shared<Material>();
    ownsMaterial_ = true;
  }
  return *material_;
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
  material_ = std::move(material);
  ownsMaterial_ = false;
}

}  // namespace engine
