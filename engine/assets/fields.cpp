/*
 * Converts field values between JSON and C++ types. Each decode overload returns false after
 * reporting the problem to the LoadContext, which adds where in the file it happened; each encode
 * overload writes a form that its decode counterpart accepts. Nodes are stored as paths from the
 * template root and resources as resource paths, with null for none.
 */
#include "engine/assets/fields.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/assets/json_text.h"
#include "engine/assets/resources.h"

namespace engine {

void LoadContext::fail(const std::string& message) {
  // Only the first failure is kept, so follow-up errors cannot hide the cause. For file "a.json",
  // object "Arm", component "Mover" and field "speed", the text starts: a.json: object "Arm",
  // component "Mover", field "speed": and the message follows.
  if (failed) return;
  failed = true;
  error = file;
  if (!objectPath.empty()) error += ": object \"" + objectPath + "\"";
  if (!record.empty()) error += ": record " + record;
  if (!component.empty()) error += ", component \"" + component + "\"";
  if (!field.empty()) error += ", field \"" + field + "\"";
  error += ": " + message;
}

namespace fieldcodec {
namespace {

bool number(double& out, const Json& j, LoadContext& ctx) {
  if (!j.is_number()) {
    ctx.fail("expected a number, found " + jsonExcerpt(j));
    return false;
  }
  out = j.get<double>();
  if (!std::isfinite(out)) {
    ctx.fail("expected a finite number");
    return false;
  }
  return true;
}

template <class I>
bool integer(I& v, const Json& j, LoadContext& ctx) {
  double d;
  if (!number(d, j, ctx)) return false;
  // The test is on the value, not on how it is written: 3.0 is accepted, 3.5 is refused, and -1 is
  // refused for uint32_t.
  if (d != std::floor(d) || d < static_cast<double>(std::numeric_limits<I>::min()) ||
      d > static_cast<double>(std::numeric_limits<I>::max())) {
    ctx.fail("expected a whole number in range, found " + jsonExcerpt(j));
    return false;
  }
  v = static_cast<I>(d);
  return true;
}

// Writes n consecutive floats from out. Callers pass the address of a first member, so the members
// must lie next to each other in JSON order. If an element is bad, those before it have already
// been written.
bool floats(float* out, size_t n, const Json& j, LoadContext& ctx) {
  if (!j.is_array() || j.size() != n) {
    ctx.fail("expected an array of " + std::to_string(n) + " numbers, found " + jsonExcerpt(j));
    return false;
  }
  for (size_t i = 0; i < n; ++i) {
    double d;
    if (!number(d, j[i], ctx)) return false;
    out[i] = static_cast<float>(d);
  }
  return true;
}

}  // namespace

bool decode(bool& v, const Json& j, LoadContext& ctx) {
  if (!j.is_boolean()) {
    ctx.fail("expected true or false, found " + jsonExcerpt(j));
    return false;
  }
  v = j.get<bool>();
  return true;
}
bool decode(int32_t& v, const Json& j, LoadContext& ctx) { return integer(v, j, ctx); }
bool decode(uint32_t& v, const Json& j, LoadContext& ctx) { return integer(v, j, ctx); }
bool decode(int64_t& v, const Json& j, LoadContext& ctx) { return integer(v, j, ctx); }
bool decode(float& v, const Json& j, LoadContext& ctx) {
  double d;
  if (!number(d, j, ctx)) return false;
  v = static_cast<float>(d);
  return true;
}
bool decode(double& v, const Json& j, LoadContext& ctx) { return number(v, j, ctx); }
bool decode(std::string& v, const Json& j, LoadContext& ctx) {
  if (!j.is_string()) {
    ctx.fail("expected a string, found " + jsonExcerpt(j));
    return false;
  }
  v = j.get<std::string>();
  return true;
}
bool decode(Vec2& v, const Json& j, LoadContext& ctx) { return floats(&v.x, 2, j, ctx); }
bool decode(Vec2i& v, const Json& j, LoadContext& ctx) {
  if (!j.is_array() || j.size() != 2) {
    ctx.fail("expected an array of 2 whole numbers, found " + jsonExcerpt(j));
    return false;
  }
  return integer(v.x, j[0], ctx) && integer(v.y, j[1], ctx);
}
bool decode(Vec3& v, const Json& j, LoadContext& ctx) { return floats(&v.x, 3, j, ctx); }
bool decode(Quat& v, const Json& j, LoadContext& ctx) {
  Vec3 euler;
  if (!floats(&euler.x, 3, j, ctx)) return false;
  v = Quat::euler(euler);
  return true;
}
bool decode(Rgba& v, const Json& j, LoadContext& ctx) {
  // [r, g, b] or [r, g, b, a], each 0 to 1 (kept unclamped), or "#rrggbb(aa)".
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    auto hex = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float parts[4] = {1, 1, 1, 1};
      // Each pass reads two digits: "#ff8000" gives 1, 128 / 255 = 0.502 and 0, and alpha keeps
      // its preset 1. The colour is assigned only after the last pair, so a bad digit leaves v
      // untouched and falls through to the error.
      for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        int hi = hex(s[1 + i * 2]), lo = hex(s[2 + i * 2]);
        if (hi < 0 || lo < 0) break;
        parts[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        if (i == 3 || (s.size() == 7 && i == 2)) {
          v = {parts[0], parts[1], parts[2], parts[3]};
          return true;
        }
      }
    }
    ctx.fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", found " + jsonExcerpt(j));
    return false;
  }
  if (j.is_array() && j.size() == 3) {
    // Only three floats are read here, so alpha has to be set separately.
    v.a = 1;
    return floats(&v.r, 3, j, ctx);
  }
  // Whatever is left, including values that are not arrays, is reported by floats as needing 4
  // numbers.
  return floats(&v.r, 4, j, ctx);
}
bool decode(Handle<Node>& v, const Json& j, LoadContext& ctx) {
  // Decoding into a local pointer leaves the handle unchanged on failure.
  Node* node = nullptr;
  if (!detail::decodeNodeRef(node, j, ctx)) return false;
  v = node;
  return true;
}

void encode(const bool& v, Json& j, const SaveContext&) { j = v; }
void encode(const int32_t& v, Json& j, const SaveContext&) { j = v; }
void encode(const uint32_t& v, Json& j, const SaveContext&) { j = v; }
void encode(const int64_t& v, Json& j, const SaveContext&) { j = v; }
void encode(const float& v, Json& j, const SaveContext&) { j = v; }
void encode(const double& v, Json& j, const SaveContext&) { j = v; }
void encode(const std::string& v, Json& j, const SaveContext&) { j = v; }
void encode(const Vec2& v, Json& j, const SaveContext&) { j = Json::array({v.x, v.y}); }
void encode(const Vec2i& v, Json& j, const SaveContext&) { j = Json::array({v.x, v.y}); }
void encode(const Vec3& v, Json& j, const SaveContext&) { j = Json::array({v.x, v.y, v.z}); }
void encode(const Quat& v, Json& j, const SaveContext&) {
  // Angles are written to a ten-thousandth of a degree so that the float noise
  // of a quaternion round trip never changes a saved file.
  auto tidy = [](float degrees) {
    float rounded = std::round(degrees * 1e4f) / 1e4f;
    // Rounding can turn 359.99999 into 360, which is written as 0 so that one angle has one
    // spelling.
    if (rounded >= 360.0f) rounded -= 360.0f;
    return rounded == 0.0f ? 0.0f : rounded;  // no "-0"
  };
  Vec3 e = v.eulerAngles();
  j = Json::array({tidy(e.x), tidy(e.y), tidy(e.z)});
}
void encode(const Rgba& v, Json& j, const SaveContext&) { j = Json::array({v.r, v.g, v.b, v.a}); }
void encode(const Handle<Node>& v, Json& j, const SaveContext& ctx) {
  Node* node = v.get();
  if (!node || !ctx.root || !node->isDescendantOf(ctx.root)) {
    j = nullptr;  // outside the saved tree: it cannot be written as a path
    return;
  }
  std::string path;
  // Climbs from the node and puts each parent's name in front: "Hand", then "Arm/Hand". The root's
  // own name is left out, because decodeNodeRef searches from the root. The descendant check above
  // ensures that the climb meets the root.
  for (const Node* n = node; n != ctx.root; n = n->parent()) path = n->name() + (path.empty() ? "" : "/" + path);
  j = Json{{"ref", path}};
}

namespace detail {

// An empty array also returns 0, so ok is what tells failure apart. It is only ever set to false
// here; the caller must start it as true.
size_t arraySize(const Json& j, LoadContext& ctx, bool& ok) {
  if (!j.is_array()) {
    ctx.fail("expected an array, found " + jsonExcerpt(j));
    ok = false;
    return 0;
  }
  return j.size();
}
const Json& arrayAt(const Json& j, size_t i) { return j[i]; }
Json& makeArray(Json& j) { return j = Json::array(); }
// The returned reference is to be filled before the next append, which may reallocate the array
// and leave it dangling.
Json& append(Json& array) {
  array.push_back(nullptr);
  return array.back();
}

bool decodeNodeRef(Node*& node, const Json& j, LoadContext& ctx) {
  // null, or {"ref": "Child/Path"} from the template root ("" is the root).
  if (j.is_null()) {
    node = nullptr;
    return true;
  }
  // The order matters: indexing a const object with a key it lacks is undefined, so contains must
  // come first.
  if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) {
    ctx.fail("expected a reference {\"ref\": \"Path/From/Root\"} or null, found " + jsonExcerpt(j));
    return false;
  }
  std::string path = j["ref"].get<std::string>();
  // Without a root, every non-null reference fails.
  node = ctx.root ? ctx.root->find(path) : nullptr;
  if (!node) {
    ctx.fail("reference \"" + path + "\" names no object of this template");
    return false;
  }
  return true;
}

// Null succeeds with an empty path, so callers must treat an empty path as no resource.
bool resourcePath(std::string& path, const Json& j, LoadContext& ctx) {
  if (j.is_null()) {
    path.clear();
    return true;
  }
  if (!j.is_string()) {
    ctx.fail("expected a resource path string or null, found " + jsonExcerpt(j));
    return false;
  }
  path = j.get<std::string>();
  return true;
}

// The pointer type is erased, so the caller's load function determines what it really points to. A
// nullptr result means the context has been marked as failed.
std::shared_ptr<const void> loadResource(LoadContext& ctx, const std::string& path,
                                         std::shared_ptr<const void> (*load)(Resources&, const std::string&)) {
  if (!Resources::isSafePath(path)) {
    ctx.fail("resource path \"" + path + "\" must be relative and stay inside the assets folder");
    return nullptr;
  }
  auto loaded = load(ctx.resources, path);
  if (!loaded) ctx.fail("resource \"" + path + "\" could not be loaded");
  return loaded;
}

void encodeResource(const void* resource, Json& j, const SaveContext& ctx) {
  std::string path = ctx.resources.pathOf(resource);
  // A resource without a known path is saved as null, which resourcePath reads back as none.
  if (path.empty()) {
    j = nullptr;
  } else {
    j = path;
  }
}

void encodeNull(Json& j) { j = nullptr; }

}  // namespace detail
}  // namespace fieldcodec
}  // namespace engine
