// Shared by the text tests: the game's fonts from assets/Fonts, loaded once,
// and a fresh atlas over them (so one test's glyphs never leak into another).
#pragma once

#include <memory>

#include "engine/assets/resources.h"
#include "engine/text/font_atlas.h"

namespace engine::testing {

inline Resources& gameResources() {
  static Resources resources(std::filesystem::path(AA_SOURCE_DIR) / "assets");
  return resources;
}

inline const std::vector<std::shared_ptr<const Font>>& gameFontChain() {
  static auto fonts = FontAtlas::gameFonts(gameResources());
  return fonts;
}

inline std::unique_ptr<FontAtlas> makeAtlas(FontAtlas::Settings settings = {}) {
  return std::make_unique<FontAtlas>(gameFontChain(), settings);
}

inline std::filesystem::path fixturePath(const char* name) {
  return std::filesystem::path(AA_SOURCE_DIR) / "tests/fixtures/text" / name;
}

}  // namespace engine::testing
