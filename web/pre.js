// Runs in the page before the game starts.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // The game's own files (saves, settings, the account token) live in the browser's IndexedDB,
  // read in before main. A write goes to memory first and is then handed to IndexedDB in one
  // transaction with every other change since the last one: IndexedDB keeps all of it or none
  // of it, so a tab closed mid-write leaves the old save whole.
  ENV.VELLUMARK_DATA_DIR = '/data';
  // Served by the game's own server (at /play), the backend is that same origin.
  if (location.pathname === '/play' || location.pathname.startsWith('/play/'))
    ENV.VELLUMARK_BACKEND_ADDRESS = location.origin;
  // ?verbose echoes the game's information messages to the console too.
  if (new URLSearchParams(location.search).has('verbose')) ENV.VELLUMARK_VERBOSE = '1';
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('vm-data');
  FS.syncfs(true, function (error) {
    if (error) console.warn('Vellumark: cannot read the saved files: ' + error);
    removeRunDependency('vm-data');
  });

  let busy = false, again = false, scheduled = false;
  Module.vmSyncs = 0;  // completed hand-overs to IndexedDB (the tests wait on it)
  function persist() {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (error) {
      busy = false;
      if (error) console.warn('Vellumark: cannot store the saved files: ' + error);
      else Module.vmSyncs++;
      if (again) { again = false; persist(); }
    });
  }
  Module.vmPersisting = function () { return busy || scheduled || again; };
  // After the frame that changed the folder (an atomic write ends in its rename) has finished.
  function changed(path) {
    if (typeof path === 'string' && path !== '/data' && !path.startsWith('/data/')) return;
    if (scheduled) return;
    scheduled = true;
    setTimeout(function () { scheduled = false; persist(); }, 0);
  }
  const wrap = function (name, pathOf) {
    const original = FS[name];
    FS[name] = function () {
      const result = original.apply(this, arguments);
      changed(pathOf.apply(null, arguments));
      return result;
    };
  };
  wrap('rename', function (from, to) { return to; });
  wrap('unlink', function (path) { return path; });
  wrap('rmdir', function (path) { return path; });
  wrap('mkdir', function (path) { return path; });
  wrap('close', function (stream) { return stream && (stream.flags & 3) ? stream.path : '/elsewhere'; });
});
