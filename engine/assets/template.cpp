/*
 * Turns template JSON into a tree of nodes and writes such a tree back out. Loading goes from
 * loadTemplate through the Resources cache to the registered loader, then to parse, fromJson and a
 * TemplateBuilder, which works in two passes: first it builds every node and component while
 * queuing their field values, then it decodes the queue against the finished tree. A nested
 * template takes the same route again and is cloned into the outer tree. The first error stops the
 * build, and no partial tree is returned. Saving is a plain recursion that needs no second pass.
 */
#include "engine/assets/template.h"

#include <nlohmann/json.hpp>

#include "engine/assets/component_registry.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/json_text.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Field values wait until every object of the template exists, so that a
// reference may name an object further down the file.
struct PendingFields {
  // Points into the tree being built, whose nodes own the component; moving a node's unique_ptr
  // into its parent does not change this address.
  Component* component;
  const ComponentType* type;
  // Points into the JSON document handed to build(), not to a copy, so that document must outlive
  // the second pass.
  const Json* fields;
  std::string objectPath;
};

// Serves a single build: pending_ and the error context are not reset between runs, so each
// template gets its own builder.
class TemplateBuilder {
 public:
  TemplateBuilder(Resources& resources, std::string file) : ctx_{resources, std::move(file), nullptr, {}, {}, {}, false, {}, {}} {}

  // Gives the finished tree or nullptr, with the reason in error(). If A's field refers to its
  // sibling B listed after it, B does not exist when A is read; by the time the queue is decoded
  // here, both do.
  std::unique_ptr<Node> build(const Json& json) {
    std::unique_ptr<Node> root = buildNode(json, "");
    if (!root) return nullptr;
    ctx_.root = root.get();
    // Runs in queue order: an object's nested overrides come first, then the fields of its own
    // components, then those of its children. The context is set before each decode so that an
    // error names the exact object, component and field.
    for (const PendingFields& p : pending_) {
      ctx_.objectPath = p.objectPath;
      ctx_.component = p.type->name;
      for (const auto& [name, value] : p.fields->items()) {
        ctx_.field = name;
        const FieldBase* field = p.type->field(name);
        if (!field) {
          ctx_.fail("no such field");
          return nullptr;
        }
        if (!field->decode(*p.component, value, ctx_)) return nullptr;
      }
    }
    return root;
  }

  const std::string& error() const { return ctx_.error; }

 private:
  // Clears the component and field left from earlier work, so that an error about the object as a
  // whole is not pinned on one of them. The constant false lets bool callers return the call
  // directly.
  bool fail(const std::string& objectPath, const std::string& message) {
    ctx_.objectPath = objectPath;
    ctx_.component.clear();
    ctx_.field.clear();
    ctx_.fail(message);
    return false;
  }

  // Starts from the values the node already has, so an entry for a nested template changes just
  // the members it names and keeps the rest of the clone's transform, layer and active state.
  bool readTransform(Node& node, const Json& json, const std::string& path) {
    ctx_.objectPath = path;
    ctx_.component.clear();
    // An absent key counts as success and leaves the output as it was; false means that a value
    // was present but could not be decoded.
    auto vec = [&](const char* key, Vec3& out) {
      if (!json.contains(key)) return true;
      ctx_.field = key;
      return fieldcodec::decode(out, json[key], ctx_);
    };
    Vec3 position = node.localPosition(), euler, scale = node.localScale();
    bool hasRotation = json.contains("rotation");
    if (!vec("position", position) || !vec("rotation", euler) || !vec("scale", scale)) return false;
    ctx_.field.clear();
    node.setLocalPosition(position);
    // Position and scale were seeded from the node, but euler was not. Setting it without a
    // "rotation" member would wipe the rotation of a cloned template that the entry only meant to
    // move.
    if (hasRotation) node.setLocalEulerAngles(euler);
    node.setLocalScale(scale);
    if (json.contains("layer")) {
      const Json& layer = json["layer"];
      // Takes a name or a whole number; anything else, such as 2.5 or true, becomes -1 and fails
      // the range check below.
      int index = layer.is_string() ? Layers::index(layer.get<std::string>()) : (layer.is_number_integer() ? layer.get<int>() : -1);
      if (index < 0 || index >= Layers::kMaxLayers) return fail(path, "layer must be a layer name, found " + jsonExcerpt(layer));
      node.setLayer(index);
    }
    if (json.contains("active")) {
      if (!json["active"].is_boolean()) return fail(path, "\"active\" must be true or false");
      node.setActive(json["active"].get<bool>());
    }
    return true;
  }

  // Builds one object and, by recursion, everything under it. On nullptr the error is already
  // recorded, so callers just pass the failure up.
  std::unique_ptr<Node> buildNode(const Json& json, const std::string& parentPath) {
    static const char* known[] = {"name", "layer", "active", "position", "rotation", "scale",
                                  "components", "children", "template", "fields", "format"};
    if (!json.is_object()) {
      fail(parentPath, "an object entry must be a JSON object");
      return nullptr;
    }
    std::string name = json.contains("name") && json["name"].is_string() ? json["name"].get<std::string>() : "";
    // A root "Door" with a child "Handle" gives "Door" and "Door/Handle", while a root without a
    // name shows as "(root)". A name that is not a string is treated as absent.
    std::string path = parentPath.empty() ? (name.empty() ? "(root)" : name) : parentPath + "/" + name;
    for (const auto& [key, value] : json.items()) {
      bool ok = false;
      // Unknown members are refused rather than skipped, so a misspelt key such as "postion" stops
      // the load instead of silently leaving a default.
      for (const char* k : known) ok = ok || key == k;
      if (!ok) {
        fail(path, "unknown member \"" + key + "\"");
        return nullptr;
      }
    }

    std::unique_ptr<Node> node;
    // A nested entry may omit its name and then keeps the one from the template's root; a plain
    // object has no such fallback and must be named.
    if (json.contains("template")) {
      node = buildNested(json, path);
      if (!node) return nullptr;
      if (!name.empty()) node->setName(name);
    } else {
      if (name.empty()) {
        fail(path, "every object needs a \"name\"");
        return nullptr;
      }
      node = std::make_unique<Node>(name);
    }
    // Has to follow the cloning above, so that the entry's values win over those of the nested
    // template.
    if (!readTransform(*node, json, path)) return nullptr;

    if (json.contains("components")) {
      const Json& list = json["components"];
      if (!list.is_array()) {
        fail(path, "\"components\" must be an array");
        return nullptr;
      }
      for (const Json& entry : list) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
          fail(path, "each component needs a \"type\" name");
          return nullptr;
        }
        std::string typeName = entry["type"].get<std::string>();
        const ComponentType* type = ComponentRegistry::global().find(typeName);
        if (!type) {
          fail(path, "unknown component type \"" + typeName + "\"");
          return nullptr;
        }
        // The node takes ownership and the raw pointer is kept for the queue. For a nested entry
        // these components are added to the cloned ones.
        Component* component = node->attach(type->create());
        if (entry.contains("enabled")) {
          if (!entry["enabled"].is_boolean()) {
            fail(path, "\"enabled\" of " + typeName + " must be true or false");
            return nullptr;
          }
          component->setEnabled(entry["enabled"].get<bool>());
        }
        if (entry.contains("fields")) {
          if (!entry["fields"].is_object()) {
            fail(path, "\"fields\" of " + typeName + " must be an object");
            return nullptr;
          }
          pending_.push_back({component, type, &entry["fields"], path});
        }
      }
    }

    if (json.contains("children")) {
      const Json& list = json["children"];
      if (!list.is_array()) {
        fail(path, "\"children\" must be an array");
        return nullptr;
      }
      for (const Json& entry : list) {
        std::unique_ptr<Node> child = buildNode(entry, path);
        if (!child) return nullptr;
        node->addChild(std::move(child));
      }
    }
    return node;
  }

  // {"template": "Prefabs/Door", "fields": {"Door": {"angle": 90}}}: a copy of
  // another template, with field overrides on the components of its root.
  std::unique_ptr<Node> buildNested(const Json& json, const std::string& path) {
    if (!json["template"].is_string()) {
      fail(path, "\"template\" must be a resource path");
      return nullptr;
    }
    std::string nestedPath = json["template"].get<std::string>();
    // The nested template comes back complete, its own fields already decoded by another builder.
    // If it is broken, its loader reports its fault before this outer error is reported, and since
    // Resources keeps the first fault, the more precise message survives.
    auto nested = loadTemplate(nestedPath, ctx_.resources);
    if (!nested) {
      fail(path, "nested template \"" + nestedPath + "\" could not be loaded");
      return nullptr;
    }
    // The cached template is shared and const, so overrides must go to a private copy.
    std::unique_ptr<Node> node = cloneDetached(nested->root());
    if (json.contains("fields")) {
      const Json& overrides = json["fields"];
      if (!overrides.is_object()) {
        fail(path, "\"fields\" of a nested template must map component types to fields");
        return nullptr;
      }
      for (const auto& [typeName, fields] : overrides.items()) {
        const ComponentType* type = ComponentRegistry::global().find(typeName);
        Component* target = nullptr;
        // The loop does not stop at a match: if the root has two components of the type, the later
        // one receives the override. An unregistered type name leaves target null and ends in the
        // error below.
        for (const auto& c : node->components())
          if (type && ComponentRegistry::global().typeOf(*c) == type) target = c.get();
        if (!target || !fields.is_object()) {
          fail(path, "nested template has no component \"" + typeName + "\" on its root to override");
          return nullptr;
        }
        // Queued rather than decoded at once, so that override values may refer to objects
        // anywhere in the outer tree.
        pending_.push_back({target, type, &fields, path});
      }
    }
    return node;
  }

  LoadContext ctx_;
  std::vector<PendingFields> pending_;
};

// Omits what a loader would assume anyway: layer 0, active, enabled, and empty lists. Position,
// rotation and scale are written every time. Objects that came from a nested template are written
// out in full, with no "template" member.
Json saveNode(const Node& node, const SaveContext& ctx) {
  Json out = Json::object();
  out["name"] = node.name();
  if (node.layer() != 0) out["layer"] = Layers::name(node.layer());
  if (!node.activeSelf()) out["active"] = false;
  SaveContext local = ctx;
  fieldcodec::encode(node.localPosition(), out["position"], local);
  fieldcodec::encode(node.localRotation(), out["rotation"], local);
  fieldcodec::encode(node.localScale(), out["scale"], local);
  Json components = Json::array();
  for (const auto& c : node.components()) {
    const ComponentType* type = ComponentRegistry::global().typeOf(*c);
    // A component without a registered type has no name to save under, and the loader would refuse
    // it, so it is left out.
    if (!type) continue;
    Json entry = {{"type", type->name}};
    if (!c->enabled()) entry["enabled"] = false;
    Json fields = Json::object();
    // Indexing by name inserts a null member, which encode then fills in place.
    for (const auto& field : type->fields) field->encode(*c, fields[field->name()], ctx);
    if (!fields.empty()) entry["fields"] = std::move(fields);
    components.push_back(std::move(entry));
  }
  if (!components.empty()) out["components"] = std::move(components);
  Json children = Json::array();
  for (const auto& child : node.children()) children.push_back(saveNode(*child, ctx));
  if (!children.empty()) out["children"] = std::move(children);
  return out;
}

// Only a file that exists but fails to parse or build becomes a content fault; a missing one just
// yields nullptr.
std::shared_ptr<Template> loadFromResources(Resources& resources, std::string_view path) {
  auto text = resources.readText(path);
  if (!text) return nullptr;
  std::string error;
  auto loaded = Template::parse(*text, std::string(path), resources, &error);
  if (!loaded) resources.reportContentFault(error);
  return loaded;
}

// Registered when this file is linked, which every user of templates does.
const bool kLoaderRegistered = [] {
  Resources::registerLoader<Template>(loadFromResources);
  return true;
}();

}  // namespace

// The root must not be null, because root() dereferences it; fromJson gets here only with a
// finished tree.
Template::Template(std::string path, std::unique_ptr<Node> root) : path_(std::move(path)), root_(std::move(root)) {}

std::shared_ptr<Template> Template::parse(std::string_view text, std::string file, Resources& resources,
                                          std::string* error) {
  std::string message;
  auto json = parseJsonText(text, file, &message);
  if (!json) {
    log::error("%s", message.c_str());
    if (error) *error = message;
    return nullptr;
  }
  // The parsed document is a local that lives until this call returns, which is as long as the
  // builder's queue points into it.
  return fromJson(*json, std::move(file), resources, error);
}

// The file string serves twice: the builder gets a copy for its error messages, then the original
// becomes the template's path().
std::shared_ptr<Template> Template::fromJson(const Json& json, std::string file, Resources& resources,
                                          std::string* error) {
  TemplateBuilder builder(resources, file);
  std::unique_ptr<Node> root = builder.build(json);
  if (!root) {
    log::error("template %s", builder.error().c_str());
    if (error) *error = builder.error();
    return nullptr;
  }
  return std::make_shared<Template>(std::move(file), std::move(root));
}

std::shared_ptr<const Template> loadTemplate(std::string_view path, Resources& resources) {
  (void)kLoaderRegistered;
  return resources.load<Template>(path);
}

Json saveTemplate(const Node& root, Resources& resources) {
  // The root goes into the context so that references can be written relative to the tree being
  // saved.
  SaveContext ctx{resources, &root};
  return saveNode(root, ctx);
}

}  // namespace engine
