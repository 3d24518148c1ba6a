// answer-arena: the game's executable.
#include <cstdio>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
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
