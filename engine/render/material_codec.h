// How templates write a material: inline as an object
//   {"color": [1, 0.8, 0.2, 1], "texture": "Sprites/Track/track_01",
//    "textureScale": [1, 12], "transparent": true, "unlit": false, ...}
// or as the path of a material file holding that object
// ("Materials/Glass" is assets/Materials/Glass.json). A material by path is
// shared by every renderer that names it, until one writes to its own copy.
#pragma once

#include <memory>

#include "engine/assets/fields.h"

namespace engine {

struct Material;

// Reads a material object (not a path) into `out`; errors go to ctx.
bool decodeMaterialObject(Material& out, const Json& j, LoadContext& ctx);

template <>
struct FieldCodec<std::shared_ptr<Material>> {
  static bool decode(std::shared_ptr<Material>& v, const Json& j, LoadContext& ctx);
  static void encode(const std::shared_ptr<Material>& v, Json& j, const SaveContext& ctx);
  static void remap(std::shared_ptr<Material>&, const CloneMap&) {}
};

// The Resources loader for material files.
void registerMaterialLoader();

}  // namespace engine
