// Runs before the program: the save folder on the browser's IndexedDB, loaded
// before main() reads the saves.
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
});
