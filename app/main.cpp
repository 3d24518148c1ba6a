// answer-arena: the game's executable. In the browser its options come from
// the page address's query (?autoplay=1&levels=3&seed=5) instead.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"
#include "app/query_options.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

EM_JS(char*, aa_page_query, (), {
  var query = location.search || "";
  var size = lengthBytesUTF8(query) + 1;
  var out = _malloc(size);
  stringToUTF8(query, out, size);
  return out;
});
#endif

int main(int argc, char** argv) {
#ifndef __EMSCRIPTEN__
  // Mesa (the desktop's usual GL, and its software rasteriser) can run its own
  // work for our GL calls (state checks, vertex processing, triangle binning)
  // on a thread of its own, leaving the frame thread to the game: most of a
  // frame's CPU on that thread otherwise. Set before any thread or context
  // starts; a value the user set wins, and other drivers ignore it.
  setenv("mesa_glthread", "true", 0);
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
#ifdef __EMSCRIPTEN__
  char* query = aa_page_query();
  args = app::argumentsFromQuery(query);
  std::free(query);
#endif
  app::ParseResult parsed = app::parseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "answer-arena: %s\n\n%s", parsed.error.c_str(), app::usage().c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::printf("%s", app::usage().c_str());
    return 0;
  }
  return app::run(parsed.options);
}
