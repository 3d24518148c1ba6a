// Shared checks for the shatter tests: whether a mesh is a closed, consistently
// wound surface, judged by vertex position (pieces are flat shaded, so faces
// do not share vertex indices).
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "engine/render/mesh.h"

namespace shatter_test {

// Empty when the mesh is closed and consistently wound; otherwise what is wrong.
inline std::string closedSurfaceProblem(const engine::Mesh& mesh) {
  using Key = std::tuple<float, float, float>;
  std::map<Key, int> ids;
  auto id = [&](uint32_t index) {
    const engine::Vec3& p = mesh.positions[index];
    return ids.try_emplace(Key{p.x, p.y, p.z}, static_cast<int>(ids.size())).first->second;
  };
  std::map<std::pair<int, int>, int> directed;
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    int v[3] = {id(mesh.indices[t]), id(mesh.indices[t + 1]), id(mesh.indices[t + 2])};
    for (int k = 0; k < 3; ++k) ++directed[{v[k], v[(k + 1) % 3]}];
  }
  for (const auto& [edge, count] : directed) {
    if (edge.first == edge.second) continue;  // a collapsed corner of a sliver triangle
    auto reverse = directed.find({edge.second, edge.first});
    if (count != 1) return "an edge is walked " + std::to_string(count) + " times in one direction";
    if (reverse == directed.end()) return "an edge has no opposite triangle";
  }
  if (!(mesh.volume() > 0)) return "volume is not positive";
  if (mesh.normals.size() != mesh.positions.size() || mesh.uvs.size() != mesh.positions.size())
    return "normals or uvs missing";
  return {};
}

}  // namespace shatter_test
