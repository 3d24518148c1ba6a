// Registers the text module's components (TextMesh) for templates and the
// Font resource loader (assets/Fonts/<name>.ttf). Safe to call more than once.
#pragma once

namespace engine {

void registerTextComponents();

}  // namespace engine
