// Making one piece of a level (a gate, a track, a finish) from its template,
// as both kinds of level builder do.
#pragma once
#include <memory>
#include <optional>

#include "engine/core/math.h"

namespace engine {
class Node;
class Scene;
class Template;
}  // namespace engine

namespace LevelPiece {

// A copy of `source` under `parent`; nothing, with a log line naming `what`,
// when the template is missing. `at`: the world position the copy is made at,
// so that its physics bodies start there instead of sweeping in from the
// template's pose.
engine::Node* Spawn(engine::Scene& scene, const std::shared_ptr<const engine::Template>& source, engine::Node* parent,
                    const char* what, bool active = true, std::optional<engine::Vec3> at = std::nullopt);

}  // namespace LevelPiece
