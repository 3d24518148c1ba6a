/*
 * Parses JSON text into a value through nlohmann's SAX interface, and renders values as short
 * excerpts for messages. The parser calls the builder for each event: scalars go through put and
 * containers through open, and both ask slot where the value belongs. A stack of the containers
 * still open replaces recursion, and its height is what the depth limit tests. A callback that
 * returns false ends the parse, and parseJsonText then puts the source name before the builder's
 * error.
 */
#include "engine/assets/json_text.h"

#include <vector>

namespace engine {
namespace {

using Json = nlohmann::json;

// Builds the value like nlohmann's own DOM parser, with an explicit stack (no
// recursion), a depth limit, and the member path kept for error messages.
class BoundedBuilder {
 public:
  Json root;
  std::string error;

  bool null() { return put(nullptr); }
  bool boolean(bool v) { return put(v); }
  bool number_integer(Json::number_integer_t v) { return put(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return put(v); }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return put(v); }
  bool string(Json::string_t& v) { return put(std::move(v)); }
  bool binary(Json::binary_t& v) { return put(Json::binary(std::move(v))); }
  bool start_object(std::size_t) { return open(Json::object()); }
  bool start_array(std::size_t) { return open(Json::array()); }
  bool key(Json::string_t& k) {
    // The key is only remembered here; slot() creates the member when its value arrives. A
    // repeated key therefore overwrites the earlier value.
    stack_.back().key = std::move(k);
    return true;
  }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
    std::string where = path();
    // nlohmann gives this id to a number too large for a double, which is well-formed text and so
    // gets its own message.
    if (e.id == 406) {
      error = "number out of range (" + cut(token) + ") at byte " + std::to_string(position);
    } else {
      error = "JSON syntax error at byte " + std::to_string(position);
    }
    if (!where.empty()) error += ", in " + where;
    return false;
  }


 private:
  struct Frame {
    // Points into the tree under root. It stays valid because a container takes no further element
    // while one of its children is open, so no array reallocates beneath a frame in use.
    Json* value;
    std::string key;  // the member being read, for objects
  };

  // Short and on one line: keys and tokens come from the text itself.
  static std::string cut(const std::string& s) {
    std::string out = s.substr(0, 40);
    for (char& c : out)
      if (static_cast<unsigned char>(c) < 0x20) c = '?';
    return s.size() <= 40 ? out : out + "…";
  }

  Json* slot() {
    if (stack_.empty()) return &root;
    Frame& top = stack_.back();
    if (top.value->is_array()) {
      // The null is a placeholder that the caller overwrites at once. From here on the array's
      // size includes the element being read, which path() allows for.
      top.value->push_back(nullptr);
      return &top.value->back();
    }
    return &(*top.value)[top.key];
  }
  bool put(Json v) {
    *slot() = std::move(v);
    return true;
  }
  bool open(Json container) {
    // The stack counts containers already open, so with a limit of 64 the 64th level opens and the
    // 65th is refused. Testing before slot() keeps the refused element out of the array, so path()
    // reports the right index.
    if (static_cast<int>(stack_.size()) >= kMaxJsonDepth) {
      error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
      std::string where = path();
      if (!where.empty()) error += ", in " + where;
      return false;
    }
    // The slot must be taken before the push, while the parent is still on top of the stack.
    Json* target = slot();
    *target = std::move(container);
    stack_.push_back({target, {}});
    return true;
  }
  bool close() {
    stack_.pop_back();
    return true;
  }
  // "traps[3].id": where the reader stood, cut to stay short. The innermost
  // array has not yet taken the element being read; outer ones have.
  std::string path() const {
    std::string out;
    for (size_t i = 0; i < stack_.size(); ++i) {
      if (out.size() > 120) return out + "…";
      const Frame& f = stack_[i];
      if (f.value->is_array()) {
        size_t n = f.value->size();
        // If the text breaks inside the third entry of traps, that array already holds three
        // elements and the index is 3 - 1 = 2. If it breaks at a plain third element, the array is
        // innermost, holds two, and the index is 2 again.
        size_t index = i + 1 == stack_.size() ? n : (n == 0 ? 0 : n - 1);
        out += '[';
        out += std::to_string(index);
        out += ']';
      } else if (!f.key.empty()) {
        out += (out.empty() ? "" : ".") + cut(f.key);
      }
    }
    return out;
  }

  std::vector<Frame> stack_;
};

void excerpt(const Json& v, std::string& out, size_t limit) {
  // Output may run somewhat past the limit, and an early return leaves brackets unclosed;
  // jsonExcerpt cuts the text afterwards, so neither shows.
  if (out.size() > limit) return;
  switch (v.type()) {
    case Json::value_t::string: {
      const auto& s = v.get_ref<const std::string&>();
      // Cutting by bytes can split a UTF-8 character, and the replace handler keeps dump from
      // throwing on the broken piece. With limit 80, a 200-byte string yields at least 80 bytes
      // plus quotes, so jsonExcerpt still sees an overlong text and marks the cut.
      Json shown = s.size() <= limit ? s : s.substr(0, limit);
      out += shown.dump(-1, ' ', false, Json::error_handler_t::replace);
      return;
    }
    case Json::value_t::array: {
      out += '[';
      bool first = true;
      for (const Json& e : v) {
        if (out.size() > limit) return;
        if (!first) out += ',';
        first = false;
        excerpt(e, out, limit);
      }
      out += ']';
      return;
    }
    case Json::value_t::object: {
      out += '{';
      bool first = true;
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (out.size() > limit) return;
        if (!first) out += ',';
        first = false;
        excerpt(Json(it.key()), out, limit);
        out += ':';
        excerpt(it.value(), out, limit);
      }
      out += '}';
      return;
    }
    default:
      out += v.dump();
  }
}

}  // namespace

std::optional<Json> parseJsonText(std::string_view text, const std::string& file, std::string* error) {
  BoundedBuilder builder;
  bool ok = false;
  try {
    // sax_parse is strict by default, so anything but whitespace after the first value is an error
    // too.
    ok = Json::sax_parse(text, &builder);
  } catch (const Json::exception&) {
    // The SAX reader reports through parse_error; this is a last guard.
    builder.error = "not valid JSON";
  }
  if (ok) return std::move(builder.root);
  if (error) *error = file + ": " + (builder.error.empty() ? std::string("not valid JSON") : builder.error);
  return std::nullopt;
}

std::string jsonExcerpt(const Json& value, size_t limit) {
  std::string out;
  excerpt(value, out, limit);
  if (out.size() > limit) {
    // If byte 80 continues a character that began at byte 79, end steps back to 79 and the whole
    // character is dropped.
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(out[end]) & 0xC0) == 0x80) --end;  // whole UTF-8 characters
    out.resize(end);
    out += "…";
  }
  return out;
}

}  // namespace engine
