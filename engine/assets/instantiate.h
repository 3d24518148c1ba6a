// Cloning object trees: from a template, or from a live object. Components are
// copied field by field through the registry (unregistered components are not
// copied), and every reference that pointed inside the source tree is rewired
// to the copy.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/math.h"
#include "engine/core/node.h"

namespace engine {

class Scene;
class Template;

struct InstantiateOptions {
  // false: the copy's root starts inactive, so no hook runs until it is activated.
  bool active = true;
  // World pose of the copy's root; when unset, its local pose is the source's.
  std::optional<Vec3> position;
  std::optional<Quat> rotation;

  // Shorthand for the common case of building a copy before showing it.
  static InstantiateOptions inactive() {
    InstantiateOptions options;
    options.active = false;
    return options;
  }
};

// A detached copy of `source`, outside any scene (a prototype tree).
std::unique_ptr<Node> cloneDetached(const Node& source);

// A copy of the template placed under `parent` (nullptr: a root of `scene`).
// Creation and activation hooks run inside this call. nullptr for no template.
Node* instantiate(Scene& scene, const Template* source, Node* parent = nullptr, const InstantiateOptions& options = {});
// A copy of a live object (or of any tree) placed under `parent`.
Node* instantiate(Scene& scene, const Node& source, Node* parent = nullptr, const InstantiateOptions& options = {});

}  // namespace engine
