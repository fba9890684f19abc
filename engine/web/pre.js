// Runs before the program: the save folder on the browser's IndexedDB, loaded
// before main() reads the saves, and the site's ranking server, read from
// backend.json beside the page (the same keys as the data folder's backend.json)
// into the variables the game reads. The keys are the site's, never the program's.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var dir = '/home/web_user/.local/share/ballpusher';
  FS.mkdirTree(dir);
  FS.mount(IDBFS, {}, dir);
  ENV.BALLPUSHER_DATA_DIR = dir;
  Module.ballpusherStorage = { busy: false, again: false, stored: 0, dir: dir };
  addRunDependency('ballpusher-saves');
  FS.syncfs(true, function (error) {
    if (error) console.warn('ballpusher: no saved games could be read: ' + error);
    removeRunDependency('ballpusher-saves');
  });

  var variables = { serverURL: 'BALLPUSHER_BACKEND_URL', applicationId: 'BALLPUSHER_BACKEND_APP_ID',
                    clientKey: 'BALLPUSHER_BACKEND_CLIENT_KEY' };
  addRunDependency('ballpusher-backend');
  fetch('backend.json', { cache: 'no-cache', credentials: 'same-origin' })
    .then(function (r) { return r.ok ? r.json() : {}; })
    .then(function (settings) {
      for (var key in variables)
        if (settings && typeof settings[key] === 'string' && settings[key]) ENV[variables[key]] = settings[key];
    })
    .catch(function (error) { console.warn('ballpusher: backend.json beside the page is unreadable: ' + error); })
    .finally(function () { removeRunDependency('ballpusher-backend'); });
});
