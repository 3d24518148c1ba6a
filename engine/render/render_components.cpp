/*
 * Ties each render component class to a string name in the one global registry, then calls the
 * separate registration functions for pictures, materials and meshes.
 */
#include "engine/render/render_components.h"

#include "engine/assets/component_registry.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/material_codec.h"
#include "engine/render/mesh_file.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/picture_loader.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

void registerRenderComponents() {
  auto& registry = ComponentRegistry::global();
  // The name is given apart from the class, so renaming the C++ type leaves it unchanged.
  registry.add<MeshFilter>("MeshFilter");
  registry.add<MeshRenderer>("MeshRenderer");
  registry.add<SpriteRenderer>("SpriteRenderer");
  registry.add<Camera>("Camera");
  registry.add<DirectionalLight>("DirectionalLight");
  registerPictureLoaders();
  registerMaterialLoader();
  registerMeshLoader();
}

}  // namespace engine
