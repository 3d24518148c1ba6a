// Registers the render module: its components with the component registry
// (MeshFilter, MeshRenderer, SpriteRenderer, Camera, DirectionalLight) and its
// loaders with Resources (pictures as Texture and Sprite, materials, meshes).
// Call once at start-up, before loading templates.
#pragma once

namespace engine {

void registerRenderComponents();

}  // namespace engine
