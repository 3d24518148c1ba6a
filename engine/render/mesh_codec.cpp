/*
 * Maps mesh fields in templates to shared meshes and back. A description object is checked,
 * completed with defaults and turned into a canonical form whose text is the key of a cache, so
 * equal primitives resolve to one mesh. A second map leads from that mesh to its canonical form,
 * which is what saving writes. Everything else, a path or null, is left to the general field codec
 * in both directions.
 */
#include "engine/render/mesh_codec.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/assets/json_text.h"

#include "engine/render/mesh.h"

namespace engine {

namespace {

// Primitives by their canonical description, and back, for saving.
std::map<std::string, std::shared_ptr<const Mesh>>& primitiveCache() {
  // Allocated once and never freed, so it outlives static objects destroyed at exit. It also keeps
  // each primitive alive, which the map below depends on: its keys are bare addresses, and a freed
  // mesh's address could be reused by another.
  static auto* cache = new std::map<std::string, std::shared_ptr<const Mesh>>();
  return *cache;
}
std::map<const Mesh*, Json>& primitiveDescriptions() {
  static auto* descriptions = new std::map<const Mesh*, Json>();
  return *descriptions;
}

// A missing key counts as success and leaves out as it was, so callers set the default first. Both
// limits are allowed, and a NaN fails the negated test.
bool number(const Json& d, const char* key, float& out, float lo, float hi, LoadContext& ctx) {
  auto it = d.find(key);
  if (it == d.end()) return true;
  if (!it->is_number() || !(it->get<double>() >= lo && it->get<double>() <= hi)) {
    ctx.fail(std::string("primitive \"") + key + "\" must be a number from " + std::to_string(lo) + " to " +
             std::to_string(hi) + ", found " + jsonExcerpt(*it));
    return false;
  }
  out = it->get<float>();
  return true;
}

bool count(const Json& d, const char* key, int& out, int lo, int hi, LoadContext& ctx) {
  float v = static_cast<float>(out);
  if (!number(d, key, v, static_cast<float>(lo), static_cast<float>(hi), ctx)) return false;
  // A fraction is cut off: 24.9 segments become 24, and since the key is made from the result,
  // both share one mesh. The limits used are at most 256, which a float holds exactly.
  out = static_cast<int>(v);
  return true;
}

// Only the shape of the value is checked, by the codec for V; unlike the numbers, sizes have no
// range here.
template <class V>
bool vec(const Json& d, const char* key, V& out, LoadContext& ctx) {
  auto it = d.find(key);
  if (it == d.end()) return true;
  return fieldcodec::decode(out, *it, ctx);
}

}  // namespace

std::shared_ptr<const Mesh> primitiveMesh(const Json& d, LoadContext& ctx) {
  auto kind = d.find("primitive");
  if (kind == d.end() || !kind->is_string()) {
    ctx.fail(
        "a mesh must be a mesh path or {\"primitive\": \"box\" | \"sphere\" | \"capsule\" | \"cylinder\" | "
        "\"plane\" | \"quad\", ...}, found " +
        jsonExcerpt(d));
    return nullptr;
  }
  std::string name = kind->get<std::string>();
  std::shared_ptr<Mesh> mesh;
  // Filled with the values in use, not those written: {"primitive": "sphere"} and the same with
  // "radius": 0.5 give one key. Keys a primitive does not read are left out and so do not split
  // the cache.
  Json canonical = {{"primitive", name}};
  const float kMax = 1e4f;
  if (name == "box") {
    Vec3 size{1, 1, 1};
    if (!vec(d, "size", size, ctx)) return nullptr;
    canonical["size"] = {size.x, size.y, size.z};
    mesh = Mesh::box(size);
  } else if (name == "sphere") {
    float radius = 0.5f;
    int segments = 24, rings = 16;
    if (!number(d, "radius", radius, 0, kMax, ctx) || !count(d, "segments", segments, 3, 256, ctx) ||
        !count(d, "rings", rings, 2, 256, ctx))
      return nullptr;
    canonical.update({{"radius", radius}, {"segments", segments}, {"rings", rings}});
    mesh = Mesh::sphere(radius, segments, rings);
  } else if (name == "capsule") {
    float radius = 0.5f, height = 2;
    int segments = 24, rings = 8;
    if (!number(d, "radius", radius, 0, kMax, ctx) || !number(d, "height", height, 0, kMax, ctx) ||
        !count(d, "segments", segments, 3, 256, ctx) || !count(d, "rings", rings, 1, 128, ctx))
      return nullptr;
    // Holds the height as given, before Mesh::capsule raises it. Heights 0.5 and 1 at radius 0.5
    // are thus two cached meshes of one shape, each saved with its own number.
    canonical.update({{"radius", radius}, {"height", height}, {"segments", segments}, {"rings", rings}});
    mesh = Mesh::capsule(radius, height, segments, rings);
  } else if (name == "cylinder") {
    float radius = 0.5f, height = 2;
    int segments = 24;
    if (!number(d, "radius", radius, 0, kMax, ctx) || !number(d, "height", height, 0, kMax, ctx) ||
        !count(d, "segments", segments, 3, 256, ctx))
      return nullptr;
    canonical.update({{"radius", radius}, {"height", height}, {"segments", segments}});
    mesh = Mesh::cylinder(radius, height, segments);
  } else if (name == "plane") {
    Vec2 size{10, 10};
    int subdivisions = 1;
    if (!vec(d, "size", size, ctx) || !count(d, "subdivisions", subdivisions, 1, 256, ctx)) return nullptr;
    canonical.update({{"size", {size.x, size.y}}, {"subdivisions", subdivisions}});
    mesh = Mesh::plane(size, subdivisions);
  } else if (name == "quad") {
    Vec2 size{1, 1};
    if (!vec(d, "size", size, ctx)) return nullptr;
    canonical["size"] = {size.x, size.y};
    mesh = Mesh::quad(size);
  } else {
    ctx.fail("unknown primitive \"" + name + "\" (box, sphere, capsule, cylinder, plane, quad)");
    return nullptr;
  }
  std::string key = canonical.dump();
  auto& cache = primitiveCache();
  // On a hit the mesh just built is dropped in favour of the first one, whose address is the one
  // the descriptions know.
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  cache[key] = mesh;
  primitiveDescriptions()[mesh.get()] = canonical;
  return mesh;
}

bool FieldCodec<std::shared_ptr<const Mesh>>::decode(std::shared_ptr<const Mesh>& v, const Json& j, LoadContext& ctx) {
  if (j.is_object()) {
    // Held aside so that v keeps its old mesh when the description fails.
    auto mesh = primitiveMesh(j, ctx);
    if (!mesh) return false;
    v = std::move(mesh);
    return true;
  }
  return fieldcodec::decode(v, j, ctx);  // a path, or null
}

void FieldCodec<std::shared_ptr<const Mesh>>::encode(const std::shared_ptr<const Mesh>& v, Json& j,
                                                     const SaveContext& ctx) {
  auto& descriptions = primitiveDescriptions();
  // Found by address, not by shape: a box made directly with Mesh::box has no description and goes
  // the general way. A primitive is written with all its sizes, including defaults the template
  // left out.
  if (auto it = descriptions.find(v.get()); v && it != descriptions.end()) {
    j = it->second;
    return;
  }
  fieldcodec::encode(v, j, ctx);
}

}  // namespace engine
