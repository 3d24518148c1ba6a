/*
 * Builds box, sphere and cylinder meshes and gives a node whatever it lacks to draw one. Round
 * shapes are generated at unit size, then scaled and moved; finished meshes are cached by shape,
 * size and offset, so equal requests share one. On creation the component adds a missing filter or
 * renderer and fills only an empty mesh or material.
 */
#include "engine/anim/primitive_mesh.h"

#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

namespace engine {
namespace {

constexpr int kSegments = 16;

// A UV sphere of unit diameter, or a cylinder of unit diameter and height.
std::shared_ptr<Mesh> roundMesh(bool sphere) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = sphere ? "sphere" : "cylinder";
  // Appends one horizontal circle and returns the index of its first vertex. With 16 segments it
  // has 17 vertices: the last repeats the first position but has u = 1 instead of 0, so the
  // texture does not run backwards across the seam.
  auto ring = [&](float y, float radius, Vec3 normalScale, float v) {
    auto base = static_cast<uint32_t>(mesh->positions.size());
    for (int i = 0; i <= kSegments; ++i) {
      float a = 2 * kPi * static_cast<float>(i) / kSegments;
      Vec3 p{radius * std::sin(a), y, radius * std::cos(a)};
      mesh->positions.push_back(p);
      // A sphere point lies 0.5 from the centre, so doubling it gives the outward unit normal;
      // normalScale matters only for the cylinder wall.
      mesh->normals.push_back(sphere ? (p * 2).normalized() : scale(Vec3{std::sin(a), 0, std::cos(a)}, normalScale));
      mesh->uvs.push_back({static_cast<float>(i) / kSegments, v});
    }
    return base;
  };
  auto stitch = [&](uint32_t lower, uint32_t upper) {
    for (uint32_t i = 0; i < kSegments; ++i) {
      // Counter-clockwise seen from outside: cross(b - a, c - a) points out.
      mesh->indices.insert(mesh->indices.end(), {lower + i, lower + i + 1, upper + i + 1});
      mesh->indices.insert(mesh->indices.end(), {lower + i, upper + i + 1, upper + i});
    }
  };
  // A cap has its own rim vertices because its normals point along y, while the wall vertices at
  // the same positions point sideways. The winding depends on ny so that both caps face outwards.
  auto cap = [&](float y, float ny) {
    auto centre = static_cast<uint32_t>(mesh->positions.size());
    mesh->positions.push_back({0, y, 0});
    mesh->normals.push_back({0, ny, 0});
    mesh->uvs.push_back({0.5f, 0.5f});
    uint32_t first = centre + 1;
    for (int i = 0; i <= kSegments; ++i) {
      float a = 2 * kPi * static_cast<float>(i) / kSegments;
      mesh->positions.push_back({0.5f * std::sin(a), y, 0.5f * std::cos(a)});
      mesh->normals.push_back({0, ny, 0});
      mesh->uvs.push_back({0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    for (uint32_t i = 0; i < kSegments; ++i) {
      if (ny > 0)
        mesh->indices.insert(mesh->indices.end(), {centre, first + i, first + i + 1});
      else
        mesh->indices.insert(mesh->indices.end(), {centre, first + i + 1, first + i});
    }
  };
  if (sphere) {
    const int rings = kSegments / 2;
    uint32_t previous = 0;
    for (int r = 0; r <= rings; ++r) {
      // With 8 rings, r = 0 gives y = -0.5 and radius 0, r = 4 gives y = 0 and radius 0.5, and r =
      // 8 gives the top pole.
      float phi = kPi * static_cast<float>(r) / rings;  // 0 at the bottom
      uint32_t current = ring(-0.5f * std::cos(phi), 0.5f * std::sin(phi), {}, static_cast<float>(r) / rings);
      if (r > 0) stitch(previous, current);
      previous = current;
    }
  } else {
    uint32_t lower = ring(-0.5f, 0.5f, {1, 1, 1}, 0);
    uint32_t upper = ring(0.5f, 0.5f, {1, 1, 1}, 1);
    stitch(lower, upper);
    cap(-0.5f, -1);
    cap(0.5f, 1);
  }
  return mesh;
}

// Changes the given mesh in place, so it must be one nobody else shares yet. With size {2, 1, 1} a
// normal of (0.71, 0.71, 0) becomes (0.35, 0.71, 0), then (0.45, 0.89, 0) once normalized. An axis
// of size 0 uses 0 to avoid a division by zero.
std::shared_ptr<Mesh> transformed(std::shared_ptr<Mesh> unit, Vec3 size, Vec3 offset) {
  for (Vec3& p : unit->positions) p = scale(p, size) + offset;
  // Normals of a stretched shape follow the inverse scale.
  Vec3 inv{size.x != 0 ? 1 / size.x : 0, size.y != 0 ? 1 / size.y : 0, size.z != 0 ? 1 / size.z : 0};
  for (Vec3& n : unit->normals) n = scale(n, inv).normalized();
  return unit;
}

}  // namespace

std::shared_ptr<const Mesh> PrimitiveMesh::meshFor(const std::string& shape, Vec3 size, Vec3 offset) {
  using Key = std::tuple<std::string, float, float, float, float, float, float>;
  static std::map<Key, std::shared_ptr<const Mesh>> cache;
  std::string kind = shape;
  if (kind != "box" && kind != "sphere" && kind != "cylinder") {
    log::warn("PrimitiveMesh: unknown shape \"%s\" (box, sphere or cylinder); using a box", shape.c_str());
    kind = "box";
  }
  // The key uses the corrected kind, so an unknown shape shares the cache entry of the equal box.
  Key key{kind, size.x, size.y, size.z, offset.x, offset.y, offset.z};
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  std::shared_ptr<Mesh> mesh;
  if (kind == "box") {
    mesh = Mesh::box(size);
    for (Vec3& p : mesh->positions) p += offset;
  } else {
    mesh = transformed(roundMesh(kind == "sphere"), size, offset);
  }
  return cache[key] = mesh;
}

void PrimitiveMesh::onCreate() {
  MeshFilter* filter = node().getComponent<MeshFilter>();
  if (!filter) filter = node().addComponent<MeshFilter>();
  if (!filter->mesh) filter->mesh = meshFor(shape, size, offset);
  MeshRenderer* renderer = node().getComponent<MeshRenderer>();
  if (!renderer) renderer = node().addComponent<MeshRenderer>();
  if (!renderer->sharedMaterial()) {
    // One material per colour, shared until a renderer writes to its own.
    static std::map<std::tuple<float, float, float, float>, std::shared_ptr<Material>> materials;
    // Looking up a new colour inserts a null pointer; the reference lets the block below fill that
    // map entry directly.
    auto& material = materials[{color.r, color.g, color.b, color.a}];
    if (!material) {
      material = std::make_shared<Material>();
      material->name = "primitive";
      material->color = color;
      material->transparent = color.a < 1;
    }
    renderer->setSharedMaterial(material);
  }
}

}  // namespace engine
