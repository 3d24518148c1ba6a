/*
 * Reads the text of an .obj file into a Mesh, line by line in one pass. Positions, uvs and normals
 * are gathered in separate lists, and each face corner picks from them by index; every distinct
 * combination becomes one mesh vertex. A face can therefore name only what stands above it in the
 * file. The first error is logged with its line number and gives a null mesh, never a partial one.
 * The loader registered at the end feeds files to the parser.
 */
#include "engine/render/mesh_file.h"

#include <charconv>
#include <map>
#include <tuple>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/log.h"

namespace engine {

namespace {

constexpr size_t kMaxVertices = 1u << 20;  // far above any piece we author

// Takes the token off the front of line, so repeated calls walk through it; an empty result means
// the end. Counting \r as a blank lets files with Windows line ends parse.
std::string_view nextToken(std::string_view& line) {
  size_t start = line.find_first_not_of(" \t\r");
  if (start == std::string_view::npos) {
    line = {};
    return {};
  }
  size_t end = line.find_first_of(" \t\r", start);
  std::string_view token = line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
  line = end == std::string_view::npos ? std::string_view{} : line.substr(end);
  return token;
}

bool parseFloat(std::string_view s, float& out) {
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole token must be used up, so "1.5x" fails, as does the empty token of a missing
  // coordinate. from_chars accepts "inf" and "nan", hence the finite test.
  return ec == std::errc() && ptr == s.data() + s.size() && std::isfinite(out);
}

// One "a/b/c" corner: indices resolved to 0-based, -1 when absent.
bool parseCorner(std::string_view s, const size_t counts[3], int64_t out[3]) {
  for (int k = 0; k < 3; ++k) out[k] = -1;
  for (int k = 0; k < 3 && !s.empty(); ++k) {
    size_t slash = s.find('/');
    std::string_view part = s.substr(0, slash);
    s = slash == std::string_view::npos ? std::string_view{} : s.substr(slash + 1);
    if (part.empty()) {
      if (k == 0) return false;
      continue;
    }
    int64_t index = 0;
    auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
    if (ec != std::errc() || ptr != part.data() + part.size() || index == 0) return false;
    // Positive indices start at 1; negative ones count back from the latest entry, so with 8
    // positions -1 is 7. The range test below covers both.
    int64_t resolved = index > 0 ? index - 1 : static_cast<int64_t>(counts[k]) + index;
    if (resolved < 0 || resolved >= static_cast<int64_t>(counts[k])) return false;
    out[k] = resolved;
  }
  return true;
}

}  // namespace

std::shared_ptr<Mesh> parseMeshFile(std::string_view text, const std::string& name) {
  std::vector<Vec3> positions, normals;
  std::vector<Vec2> uvs;
  auto mesh = std::make_shared<Mesh>();
  mesh->name = name;
  std::map<std::tuple<int64_t, int64_t, int64_t>, uint32_t> corners;
  bool anyNormal = false, anyUv = false;
  size_t lineNo = 0;
  auto fail = [&](const char* what) -> std::shared_ptr<Mesh> {
    log::error("mesh \"%s\", line %zu: %s", name.c_str(), lineNo, what);
    return nullptr;
  };
  while (!text.empty()) {
    ++lineNo;
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    std::string_view tag = nextToken(line);
    if (tag == "v" || tag == "vn" || tag == "vt") {
      int n = tag == "vt" ? 2 : 3;
      float f[3] = {0, 0, 0};
      for (int i = 0; i < n; ++i)
        if (!parseFloat(nextToken(line), f[i])) return fail("expected numbers");
      if (tag == "v")
        positions.push_back({f[0], f[1], f[2]});
      else if (tag == "vn")
        normals.push_back(Vec3{f[0], f[1], f[2]}.normalized());
      else
        uvs.push_back({f[0], f[1]});
      // The limit is on the three lists together, 3145728 entries; the vertices of the finished
      // mesh have their own limit at the faces.
      if (positions.size() + normals.size() + uvs.size() > 3 * kMaxVertices) return fail("too many vertices");
    } else if (tag == "f") {
      const size_t counts[3] = {positions.size(), uvs.size(), normals.size()};
      std::vector<uint32_t> face;
      for (std::string_view c = nextToken(line); !c.empty(); c = nextToken(line)) {
        int64_t idx[3];
        if (!parseCorner(c, counts, idx)) return fail("a face names a vertex that does not exist");
        auto key = std::make_tuple(idx[0], idx[1], idx[2]);
        auto it = corners.find(key);
        // Corners that agree in all three indices share a vertex, and a different normal or uv
        // splits it: a cube with 8 positions and 6 face normals gets 24.
        if (it == corners.end()) {
          if (mesh->positions.size() >= kMaxVertices) return fail("too many vertices");
          it = corners.emplace(key, static_cast<uint32_t>(mesh->positions.size())).first;
          mesh->positions.push_back(positions[static_cast<size_t>(idx[0])]);
          // A missing uv or normal gets a zero entry, since the arrays must stay parallel to
          // positions.
          mesh->uvs.push_back(idx[1] >= 0 ? uvs[static_cast<size_t>(idx[1])] : Vec2{});
          mesh->normals.push_back(idx[2] >= 0 ? normals[static_cast<size_t>(idx[2])] : Vec3{});
          anyUv |= idx[1] >= 0;
          anyNormal |= idx[2] >= 0;
        }
        face.push_back(it->second);
      }
      if (face.size() < 3) return fail("a face needs three corners or more");
      // Fans out from the first corner: four corners give (0, 1, 2) and (0, 2, 3). This covers
      // convex faces, and the file's winding is kept.
      for (size_t i = 1; i + 1 < face.size(); ++i)
        mesh->indices.insert(mesh->indices.end(), {face[0], face[i], face[i + 1]});
    }
  }
  if (mesh->indices.empty()) return fail("no faces");
  // If no corner named a normal the zeros are only filler, and an empty array tells the renderer
  // to compute flat ones.
  if (!anyNormal) mesh->normals.clear();
  if (!anyUv) mesh->uvs.clear();
  return mesh;
}

void registerMeshLoader() {
  Resources::registerLoader<Mesh>([](Resources& r, std::string_view path) -> std::shared_ptr<Mesh> {
    auto bytes = r.readBytes(path, {".obj"});
    if (!bytes) return nullptr;
    // The view borrows the bytes only while parsing; the mesh keeps copies.
    return parseMeshFile(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                         std::string(path));
  });
}

}  // namespace engine
