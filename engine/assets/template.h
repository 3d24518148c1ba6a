// Object templates: a tree of objects with components and field values, read
// from a JSON file under assets/ (see docs/templates.md for the format).
// A template is a dormant prototype tree; instantiate() clones it into a scene.
// A broken template yields no template at all, with an error that names the
// file, the object, the component and the field.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/resources.h"
#include "engine/core/node.h"

namespace engine {

class Template {
 public:
  Template(std::string path, std::unique_ptr<Node> root);
  const std::string& path() const { return path_; }
  const Node& root() const { return *root_; }

  // Parses template text; `file` names it in errors. On failure returns nullptr
  // and, when `error` is given, the message there (it is logged either way).
  static std::shared_ptr<Template> parse(std::string_view text, std::string file, Resources& resources,
                                         std::string* error = nullptr);
  static std::shared_ptr<Template> fromJson(const nlohmann::json& json, std::string file, Resources& resources,
                                         std::string* error = nullptr);

 private:
  std::string path_;
  std::unique_ptr<Node> root_;
};

// The template at a resource path ("Prefabs/Mode/Mode_1"), cached; nullptr if
// it is missing or broken.
std::shared_ptr<const Template> loadTemplate(std::string_view path, Resources& resources = Resources::shared());

// Writes a node tree (live or prototype) in the template format: its
// registered components with every field, references inside the tree as paths.
nlohmann::json saveTemplate(const Node& root, Resources& resources = Resources::shared());

}  // namespace engine
