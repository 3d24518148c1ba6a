// Component fields that templates fill by name. A component lists its fields
// once, in a static template function:
//
//   template <class Table> static void describeFields(Table& t) {
//     Base::describeFields(t);          // a base's fields come first
//     t.field("speed", &Mover::speed);
//     t.field("m_Target_Obj", &Mover::m_Target_Obj);
//   }
//
// Each field knows how to read itself from JSON, copy itself to a clone, rewire
// the references it holds to the clone's own objects, and write itself back.
// Supported kinds: bool, ints, float, double, enums, std::string, Vec2, Vec2i,
// Vec3, Quat (as Euler angles), Rgba, Handle<Node>, Handle<SomeComponent>,
// std::shared_ptr<const R> for any resource type R with a loader, and
// std::vector of any of these.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/resources.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/node.h"

namespace engine {

using Json = nlohmann::json;

// Where a field's value comes from, for error messages and reference lookups.
struct LoadContext {
  Resources& resources;
  std::string file;        // the template's resource path
  const Node* root = nullptr;  // references are paths from the template root
  std::string objectPath;
  std::string component;
  std::string field;
  bool failed = false;
  std::string error;
  std::string record;  // for plain records: which entry of which list, e.g. "traps[3] (id 1004)"

  // Records the first error, naming file, object, component and field.
  void fail(const std::string& message);
};

// Where a field is written to: references become paths from `root`.
struct SaveContext {
  Resources& resources;
  const Node* root = nullptr;
};

// Old object to new object, filled while a tree is cloned.
class CloneMap {
 public:
  void add(const Tracked* from, Tracked* to) { map_[from] = to; }
  template <class T>
  T* find(T* from) const {
    auto it = map_.find(from);
    return it == map_.end() ? nullptr : static_cast<T*>(it->second);
  }

 private:
  std::unordered_map<const Tracked*, Tracked*> map_;
};

template <class M, class Enable = void>
struct FieldCodec;

namespace fieldcodec {

bool decode(bool& v, const Json& j, LoadContext& ctx);
bool decode(int32_t& v, const Json& j, LoadContext& ctx);
bool decode(uint32_t& v, const Json& j, LoadContext& ctx);
bool decode(int64_t& v, const Json& j, LoadContext& ctx);
bool decode(float& v, const Json& j, LoadContext& ctx);
bool decode(double& v, const Json& j, LoadContext& ctx);
bool decode(std::string& v, const Json& j, LoadContext& ctx);
bool decode(Vec2& v, const Json& j, LoadContext& ctx);
bool decode(Vec2i& v, const Json& j, LoadContext& ctx);
bool decode(Vec3& v, const Json& j, LoadContext& ctx);
bool decode(Quat& v, const Json& j, LoadContext& ctx);
bool decode(Rgba& v, const Json& j, LoadContext& ctx);
bool decode(Handle<Node>& v, const Json& j, LoadContext& ctx);

void encode(const bool& v, Json& j, const SaveContext& ctx);
void encode(const int32_t& v, Json& j, const SaveContext& ctx);
void encode(const uint32_t& v, Json& j, const SaveContext& ctx);
void encode(const int64_t& v, Json& j, const SaveContext& ctx);
void encode(const float& v, Json& j, const SaveContext& ctx);
void encode(const double& v, Json& j, const SaveContext& ctx);
void encode(const std::string& v, Json& j, const SaveContext& ctx);
void encode(const Vec2& v, Json& j, const SaveContext& ctx);
void encode(const Vec2i& v, Json& j, const SaveContext& ctx);
void encode(const Vec3& v, Json& j, const SaveContext& ctx);
void encode(const Quat& v, Json& j, const SaveContext& ctx);
void encode(const Rgba& v, Json& j, const SaveContext& ctx);
void encode(const Handle<Node>& v, Json& j, const SaveContext& ctx);

namespace detail {
size_t arraySize(const Json& j, LoadContext& ctx, bool& ok);
const Json& arrayAt(const Json& j, size_t i);
Json& makeArray(Json& j);
Json& append(Json& array);
bool decodeNodeRef(Node*& node, const Json& j, LoadContext& ctx);
// Loads the resource named by `j` (a path string; null means none).
bool resourcePath(std::string& path, const Json& j, LoadContext& ctx);
std::shared_ptr<const void> loadResource(LoadContext& ctx, const std::string& path,
                                         std::shared_ptr<const void> (*load)(Resources&, const std::string&));
void encodeResource(const void* resource, Json& j, const SaveContext& ctx);
void encodeNull(Json& j);
}  // namespace detail

template <class E>
  requires std::is_enum_v<E>
bool decode(E& v, const Json& j, LoadContext& ctx) {
  int32_t raw = 0;
  if (!decode(raw, j, ctx)) return false;
  v = static_cast<E>(raw);
  return true;
}
template <class E>
  requires std::is_enum_v<E>
void encode(const E& v, Json& j, const SaveContext& ctx) {
  encode(static_cast<int32_t>(v), j, ctx);
}

template <class T>
  requires std::is_base_of_v<Component, T>
bool decode(Handle<T>& v, const Json& j, LoadContext& ctx) {
  Node* node = nullptr;
  if (!detail::decodeNodeRef(node, j, ctx)) return false;
  if (!node) {
    v = {};
    return true;
  }
  T* component = node->getComponent<T>();
  if (!component) {
    ctx.fail("object \"" + node->path() + "\" has no component of the referenced type");
    return false;
  }
  v = component;
  return true;
}
template <class T>
  requires std::is_base_of_v<Component, T>
void encode(const Handle<T>& v, Json& j, const SaveContext& ctx) {
  T* c = v.get();
  encode(Handle<Node>(c ? &c->node() : nullptr), j, ctx);
}

template <class R>
bool decode(std::shared_ptr<const R>& v, const Json& j, LoadContext& ctx) {
  std::string path;
  if (!detail::resourcePath(path, j, ctx)) return false;
  if (path.empty()) {
    v.reset();
    return true;
  }
  auto load = [](Resources& r, const std::string& p) -> std::shared_ptr<const void> {
    return std::static_pointer_cast<const void>(r.load<R>(p));
  };
  auto loaded = detail::loadResource(ctx, path, load);
  if (!loaded) return false;
  v = std::static_pointer_cast<const R>(loaded);
  return true;
}
template <class R>
void encode(const std::shared_ptr<const R>& v, Json& j, const SaveContext& ctx) {
  detail::encodeResource(v.get(), j, ctx);
}

template <class E>
bool decode(std::vector<E>& v, const Json& j, LoadContext& ctx) {
  bool ok = true;
  size_t n = detail::arraySize(j, ctx, ok);
  if (!ok) return false;
  std::vector<E> out(n);
  for (size_t i = 0; i < n; ++i)
    if (!FieldCodec<E>::decode(out[i], detail::arrayAt(j, i), ctx)) return false;
  v = std::move(out);
  return true;
}
template <class E>
void encode(const std::vector<E>& v, Json& j, const SaveContext& ctx) {
  detail::makeArray(j);
  for (const E& e : v) FieldCodec<E>::encode(e, detail::append(j), ctx);
}

// Rewiring: only handles and lists of them hold references to rewire.
template <class T>
void remap(T&, const CloneMap&) {}
template <class T>
void remap(Handle<T>& v, const CloneMap& map) {
  if (T* target = v.get())
    if (T* replacement = map.find(target)) v = replacement;
}
template <class E>
void remap(std::vector<E>& v, const CloneMap& map) {
  for (E& e : v) FieldCodec<E>::remap(e, map);
}

}  // namespace fieldcodec

// How a field kind reads, writes and rewires itself. The default uses the
// fieldcodec overloads above; a module with a kind of its own (an inline
// material, say) specialises FieldCodec for it before components use it.
template <class M, class Enable>
struct FieldCodec {
  static bool decode(M& v, const Json& j, LoadContext& ctx) { return fieldcodec::decode(v, j, ctx); }
  static void encode(const M& v, Json& j, const SaveContext& ctx) { fieldcodec::encode(v, j, ctx); }
  static void remap(M& v, const CloneMap& map) { fieldcodec::remap(v, map); }
};

class FieldBase {
 public:
  explicit FieldBase(std::string name) : name_(std::move(name)) {}
  virtual ~FieldBase() = default;
  const std::string& name() const { return name_; }
  virtual bool decode(Component& c, const Json& j, LoadContext& ctx) const = 0;
  virtual void encode(const Component& c, Json& j, const SaveContext& ctx) const = 0;
  virtual void copy(Component& to, const Component& from) const = 0;
  virtual void remap(Component& c, const CloneMap& map) const = 0;

 private:
  std::string name_;
};

template <class T, class M>
class Field final : public FieldBase {
 public:
  Field(std::string name, M T::*member) : FieldBase(std::move(name)), member_(member) {}
  bool decode(Component& c, const Json& j, LoadContext& ctx) const override {
    return FieldCodec<M>::decode(static_cast<T&>(c).*member_, j, ctx);
  }
  void encode(const Component& c, Json& j, const SaveContext& ctx) const override {
    FieldCodec<M>::encode(static_cast<const T&>(c).*member_, j, ctx);
  }
  void copy(Component& to, const Component& from) const override {
    static_cast<T&>(to).*member_ = static_cast<const T&>(from).*member_;
  }
  void remap(Component& c, const CloneMap& map) const override {
    FieldCodec<M>::remap(static_cast<T&>(c).*member_, map);
  }

 private:
  M T::*member_;
};

template <class T>
class FieldTable {
 public:
  explicit FieldTable(std::vector<std::unique_ptr<FieldBase>>& out) : out_(out) {}
  // `member` may belong to T or to one of its bases.
  template <class M, class C>
  void field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the field must belong to the component or one of its bases");
    M T::*own = member;
    out_.push_back(std::make_unique<Field<T, M>>(std::move(name), own));
  }

 private:
  std::vector<std::unique_ptr<FieldBase>>& out_;
};

}  // namespace engine
