// Fills plain records (content tables, server replies) from JSON by member
// name. A record lists its fields once, as components do:
//
//   struct TrapData {
//     int32_t id = 0;
//     std::string problem;
//     template <class Table> static void describeFields(Table& t) {
//       t.field("id", &TrapData::id);
//       t.field("problem", &TrapData::problem);
//     }
//   };
//   auto traps = readJson<TrapConfig>(resources, "Config/TrapConfig", &error);
//
// Members the record does not list are ignored, and a listed member that is
// absent keeps the field's start value, so older and newer files both read. A
// member of the wrong kind is an error naming the file, the record and the
// field; the caller then gets nothing rather than a half-filled table.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/fields.h"
#include "engine/assets/json_text.h"
#include "engine/assets/resources.h"

namespace engine {

template <class T>
class RecordTable {
 public:
  struct Entry {
    std::string name;
    std::function<bool(T&, const Json&, LoadContext&)> decode;
    std::function<void(const T&, Json&, const SaveContext&)> encode;
  };

  template <class M, class C>
  void field(const char* name, M C::*member) {
    entries_.push_back({name,
                        [member](T& r, const Json& j, LoadContext& ctx) { return FieldCodec<M>::decode(r.*member, j, ctx); },
                        [member](const T& r, Json& j, const SaveContext& ctx) { FieldCodec<M>::encode(r.*member, j, ctx); }});
  }
  const std::vector<Entry>& entries() const { return entries_; }

  static const RecordTable& get() {
    static const RecordTable table = [] {
      RecordTable t;
      T::describeFields(t);
      return t;
    }();
    return table;
  }

 private:
  std::vector<Entry> entries_;
};

template <class T>
concept JsonRecord = !std::is_base_of_v<Component, T> && requires(RecordTable<T>& t) { T::describeFields(t); };

namespace detail {
// "traps[3] (id 1004)": where an entry of a list sits, for error messages.
std::string recordLabel(const std::string& list, size_t index, const Json& entry);
}  // namespace detail

template <JsonRecord T>
struct FieldCodec<T> {
  static bool decode(T& v, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) {
      ctx.fail("expected a JSON object, found " + jsonExcerpt(j));
      return false;
    }
    std::string outerField = ctx.field;
    for (const auto& entry : RecordTable<T>::get().entries()) {
      auto it = j.find(entry.name);
      if (it == j.end()) continue;
      ctx.field = entry.name;
      if (!entry.decode(v, *it, ctx)) return false;
    }
    ctx.field = outerField;
    return true;
  }
  static void encode(const T& v, Json& j, const SaveContext& ctx) {
    j = Json::object();
    for (const auto& entry : RecordTable<T>::get().entries()) entry.encode(v, j[entry.name], ctx);
  }
  static void remap(T&, const CloneMap&) {}
};

template <JsonRecord T>
struct FieldCodec<std::vector<T>> {
  static bool decode(std::vector<T>& v, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) {
      ctx.fail("expected a JSON array, found " + jsonExcerpt(j));
      return false;
    }
    std::string list = ctx.field, outerRecord = ctx.record;
    std::vector<T> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      ctx.record = detail::recordLabel(list, i, j[i]);
      ctx.field.clear();
      if (!FieldCodec<T>::decode(out[i], j[i], ctx)) return false;
    }
    ctx.record = outerRecord;
    ctx.field = list;
    v = std::move(out);
    return true;
  }
  static void encode(const std::vector<T>& v, Json& j, const SaveContext& ctx) {
    j = Json::array();
    for (const T& e : v) FieldCodec<T>::encode(e, j.emplace_back(), ctx);
  }
  static void remap(std::vector<T>&, const CloneMap&) {}
};

// Fills a record from parsed JSON; `file` names the source in errors.
template <JsonRecord T>
std::optional<T> readJsonValue(const Json& json, Resources& resources, const std::string& file, std::string* error) {
  LoadContext ctx{resources, file, nullptr, {}, {}, {}, false, {}, {}};
  T out{};
  if (!FieldCodec<T>::decode(out, json, ctx)) {
    if (error) *error = ctx.error;
    return std::nullopt;
  }
  return out;
}

// Fills a record from JSON text.
template <JsonRecord T>
std::optional<T> readJsonText(std::string_view text, Resources& resources, const std::string& file, std::string* error) {
  auto json = parseJsonText(text, file, error);
  if (!json) return std::nullopt;
  return readJsonValue<T>(*json, resources, file, error);
}

// Fills a record from the JSON text resource at `path` (no extension).
template <JsonRecord T>
std::optional<T> readJson(Resources& resources, std::string_view path, std::string* error) {
  auto text = resources.readText(path);
  if (!text) {
    if (error) *error = std::string(path) + ": no such text resource";
    return std::nullopt;
  }
  return readJsonText<T>(*text, resources, std::string(path), error);
}

// The JSON form of a record (for tools and tests).
template <JsonRecord T>
Json writeJson(const T& record, Resources& resources) {
  Json j;
  FieldCodec<T>::encode(record, j, SaveContext{resources, nullptr});
  return j;
}

}  // namespace engine
