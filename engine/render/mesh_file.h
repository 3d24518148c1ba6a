// Authored meshes as text: a subset of Wavefront OBJ ("v x y z", "vt u v",
// "vn x y z", "f a/b/c ..." with 1-based or negative indices; polygons become
// fans; other lines are ignored). Faces wind so that cross(b - a, c - a)
// points outward, as OBJ exporters write counter-clockwise faces. Without
// normals the renderer shades faces flat.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/mesh.h"

namespace engine {

// nullptr, with a log line naming `name` and the line, on bad input.
std::shared_ptr<Mesh> parseMeshFile(std::string_view text, const std::string& name);

// The Resources loader: "Meshes/Door" reads assets/Meshes/Door.obj.
void registerMeshLoader();

}  // namespace engine
