// Runs inside the game's module, before main: the progress folder lives in the
// browser's IndexedDB (IDBFS) and is read back before the game opens its
// store, so the game starts from what the last visit saved.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.XDG_DATA_HOME = "/persistent";
  FS.mkdir("/persistent");
  FS.mount(IDBFS, {}, "/persistent");
  addRunDependency("aa-storage");
  FS.syncfs(true, function (err) {
    if (err) console.error("settings store: the browser's storage cannot be read (" + err + "); progress lasts for this visit only");
    removeRunDependency("aa-storage");
  });
});
