/*
 * Turns a template into a live node, passing the active flag and the optional position on as
 * instantiate options; the result is nullptr when there is no template, so callers must allow for
 * that.
 */
#include "match/level_piece.h"

#include "engine/assets/instantiate.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"

namespace LevelPiece {

engine::Node* Spawn(engine::Scene& scene, const std::shared_ptr<const engine::Template>& source, engine::Node* parent,
                    const char* what, bool active, std::optional<engine::Vec3> at) {
  if (!source) {
    engine::log::warn("level: no %s template; the level is built without it", what);
    return nullptr;
  }
  engine::InstantiateOptions options;
  options.active = active;
  options.position = at;
  return engine::instantiate(scene, source.get(), parent, options);
}

}  // namespace LevelPiece
