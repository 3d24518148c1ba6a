// Linked into every test program: the drivers that let tests run without a
// display or a sound card, set before any test touches SDL (and whether the
// test is started by ctest or by hand).
#include <cstdlib>

namespace {
const bool kEnvironmentSet = [] {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return true;
}();
}  // namespace
