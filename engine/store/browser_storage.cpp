#include "engine/store/browser_storage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

namespace {

// Module.aaStorage.pending() tells the page (and the browser test) whether a
// write is still on its way to IndexedDB.
EM_JS(void, aa_sync_browser_storage, (), {
  var s = Module.aaStorage || (Module.aaStorage = {busy: false, again: false, failures: 0});
  s.pending = function() { return s.busy || s.again; };
  function run() {
    s.busy = true;
    FS.syncfs(false, function(err) {
      if (err) {
        s.failures++;
        console.error("settings store: saving to the browser's storage failed: " + err);
      }
      s.busy = false;
      if (s.again) {
        s.again = false;
        run();
      }
    });
  }
  if (s.busy) s.again = true; else run();
});

}  // namespace

namespace engine {
void syncBrowserStorage() { aa_sync_browser_storage(); }
}  // namespace engine

#else

namespace engine {
void syncBrowserStorage() {}
}  // namespace engine

#endif
