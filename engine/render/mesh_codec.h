// How templates name a mesh: a built-in primitive by name with its sizes,
//   {"primitive": "box", "size": [1, 1, 1]}     {"primitive": "sphere", "radius": 0.5}
//   {"primitive": "capsule", "radius": 0.5, "height": 2}   {"primitive": "cylinder", ...}
//   {"primitive": "plane", "size": [10, 10]}    {"primitive": "quad", "size": [1, 1]}
// or the path of a mesh file ("Meshes/Door" is assets/Meshes/Door.obj, see
// mesh_file.h). The same primitive with the same sizes is one shared mesh, so
// that the renderer can draw all its copies together.
#pragma once

#include <memory>

#include "engine/assets/fields.h"

namespace engine {

struct Mesh;

// The shared primitive a description names; nullptr (and ctx.fail) when it names none.
std::shared_ptr<const Mesh> primitiveMesh(const Json& description, LoadContext& ctx);

template <>
struct FieldCodec<std::shared_ptr<const Mesh>> {
  static bool decode(std::shared_ptr<const Mesh>& v, const Json& j, LoadContext& ctx);
  static void encode(const std::shared_ptr<const Mesh>& v, Json& j, const SaveContext& ctx);
  static void remap(std::shared_ptr<const Mesh>&, const CloneMap&) {}
};

}  // namespace engine
