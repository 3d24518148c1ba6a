// Registration of the text module's components and the Font loader.
#include "engine/text/text_components.h"

#include "engine/assets/component_registry.h"
#include "engine/assets/resources.h"
#include "engine/text/font.h"
#include "engine/text/text_mesh.h"

namespace engine {

// Registers TextMesh by name and a Font loader that locates a path with one of three font
// extensions, giving null when none is found; a static flag makes repeated calls return at once.
void registerTextComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentRegistry::global().add<TextMesh>("TextMesh");
  Resources::registerLoader<Font>([](Resources& r, std::string_view path) -> std::shared_ptr<Font> {
    auto file = r.locate(path, {".ttf", ".ttc", ".otf"});
    if (!file) return nullptr;
    return Font::fromFile(*file);
  });
}

}  // namespace engine
