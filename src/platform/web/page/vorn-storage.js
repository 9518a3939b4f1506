// The page's storage: the save folder kept in IndexedDB, and the links that move vorn.hsc
// between the browser and the desktop game.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// The folder lives in memory while the game runs. It is read from IndexedDB before every
// run (another tab may have played since) and written back whole, in one transaction, at
// every fsync; a transaction the browser aborts (a full quota) or refuses is answered as a
// failed save or load, never left waiting. Without IndexedDB (a private window that refuses
// it) the game plays on with the folder in memory only, and the page says so.
'use strict';

(function () {
  const saveDir = '/save';
  const savePath = saveDir + '/vorn.hsc';
  // The database that emscripten's IDBFS kept the same folder in, so that the rankings of
  // earlier versions of the page are found: one store, files by path.
  const databaseName = saveDir;
  const databaseVersion = 21;
  const storeName = 'FILE_DATA';
  const notKept = 'This browser gives the page no storage: results will not be kept after ' +
                  'the page is closed.';

  let database = null;
  let lastFault = null;

  function openDatabase() {
    return new Promise((resolve, reject) => {
      let request;
      try {
        request = window.indexedDB.open(databaseName, databaseVersion);
      } catch (error) {
        reject(error);
        return;
      }
      request.onupgradeneeded = () => {
        const db = request.result;
        if (!db.objectStoreNames.contains(storeName)) {
          db.createObjectStore(storeName).createIndex('timestamp', 'timestamp', { unique: false });
        }
      };
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
      request.onblocked = () => reject(new Error('the storage is held by an older page'));
    });
  }

  // Settles when the transaction is done: an error, or an abort that follows none (a full
  // quota), rejects.
  function finished(transaction) {
    return new Promise((resolve, reject) => {
      let failure = null;
      transaction.oncomplete = () => resolve();
      transaction.onerror = (event) => {
        failure = failure || event.target.error;
      };
      transaction.onabort = () => reject(failure || transaction.error ||
                                         new Error('the browser aborted the transaction'));
    });
  }

  function describe(error) {
    return error && error.name ? error.name + (error.message ? ': ' + error.message : '')
                               : String(error);
  }

  function savedFiles() {
    return FS.readdir(saveDir).map((name) => saveDir + '/' + name)
        .filter((path) => !path.endsWith('/.') && !path.endsWith('/..') &&
                          FS.isFile(FS.stat(path).mode));
  }

  // Replaces the folder by what the storage holds.
  async function load() {
    if (!database) {
      return;
    }
    const transaction = database.transaction([storeName], 'readonly');
    const store = transaction.objectStore(storeName);
    const keys = store.getAllKeys();
    const values = store.getAll();
    await finished(transaction);
    for (const path of savedFiles()) {
      FS.unlink(path);
    }
    keys.result.forEach((key, i) => {
      const entry = values.result[i];
      const inFolder = typeof key === 'string' && key.startsWith(saveDir + '/') &&
                       !key.slice(saveDir.length + 1).includes('/');
      if (inFolder && entry && entry.contents) {
        FS.writeFile(key, entry.contents);
        const time = entry.timestamp instanceof Date ? entry.timestamp.getTime() : Date.now();
        FS.utime(key, time, time);
      }
    });
  }

  // Writes the whole folder to the storage in one transaction, and forgets what is gone.
  function writeFolder() {
    const transaction = database.transaction([storeName], 'readwrite');
    const store = transaction.objectStore(storeName);
    const paths = savedFiles();
    for (const path of paths) {
      const stat = FS.stat(path);
      store.put({ timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path) }, path);
    }
    const keys = store.getAllKeys();
    keys.onsuccess = () => {
      for (const key of keys.result) {
        if (typeof key === 'string' && key.startsWith(saveDir + '/') && !paths.includes(key)) {
          store.delete(key);
        }
      }
    };
    return finished(transaction);
  }

  async function store() {
    if (!database) {
      return;
    }
    try {
      await writeFolder();
    } catch (error) {
      lastFault = describe(error);
      throw error;
    }
  }

  // Opens the storage and loads the folder; resolves to null, or to the message of a load
  // that failed. Without IndexedDB the folder stays in memory, and the page says so once.
  async function start() {
    FS.mkdir(saveDir);
    try {
      database = await openDatabase();
    } catch (error) {
      database = null;
      Module.vornNotice(notKept);
      return null;
    }
    try {
      await load();
      return null;
    } catch (error) {
      return 'cannot read vorn.hsc from the browser storage: ' + describe(error);
    }
  }

  // The game's own check, for a file the player offers: "" for a table it would load.
  function tableFault(bytes) {
    const at = Module._malloc(Math.max(bytes.length, 1));
    HEAPU8.set(bytes, at);
    const fault = UTF8ToString(Module._vorn_score_table_fault(at, bytes.length));
    Module._free(at);
    return fault;
  }

  function offerTable(bytes, name) {
    Module.vornPage.offerDownload(bytes, name, 'application/octet-stream');
  }

  // A file from the desktop game replaces the stored one once it has passed the game's
  // check; the old table is offered for download first, and the page starts afresh.
  async function importTable(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    const fault = tableFault(bytes);
    if (fault) {
      Module.vornNotice(file.name + ' was not loaded: ' + fault +
                        ': not a vorn score table. The stored rankings are kept.');
      return;
    }
    if (!Module.vornTabs.holding() && !(await Module.vornTabs.take())) {
      Module.vornNotice('vorn is open in another tab: load the rankings there.');
      return;
    }
    await load();
    const old = FS.analyzePath(savePath).exists ? FS.readFile(savePath) : null;
    if (old) {
      offerTable(old, 'vorn-before-import.hsc');
    }
    FS.writeFile(savePath, bytes);
    try {
      await store();
    } catch (error) {
      if (old) {
        FS.writeFile(savePath, old);
      }
      Module.vornNotice('vorn.hsc was not loaded: the browser storage refused it (' + lastFault +
                        '). The stored rankings are kept.');
      return;
    }
    location.reload();
  }

  async function exportTable() {
    if (!Module.vornTabs.holding()) {
      await load().catch(() => {});
    }
    if (!FS.analyzePath(savePath).exists) {
      Module.vornNotice('There is no vorn.hsc yet: play a match first.');
      return;
    }
    offerTable(FS.readFile(savePath), 'vorn.hsc');
  }

  function watchLinks() {
    const stillLoading = () => {
      if (!Module.calledRun) {
        Module.vornNotice('The game is still loading: try the rankings link again once it has ' +
                          'started.');
      }
      return !Module.calledRun;
    };
    document.getElementById('download-hsc').addEventListener('click', (event) => {
      event.preventDefault();
      if (!stillLoading()) {
        exportTable();
      }
    });
    const input = document.getElementById('load-hsc');
    input.addEventListener('change', () => {
      const file = input.files[0];
      input.value = '';
      if (!file || stillLoading()) {
        return;
      }
      importTable(file).catch((error) => {
        Module.vornNotice(file.name + ' was not loaded: ' + describe(error) +
                          '. The stored rankings are kept.');
      });
    });
  }

  // F12's numbers go on from the screenshots this page offered before, across reloads.
  const screenshotKey = 'vorn-last-screenshot';
  function lastScreenshot() {
    try {
      return Number(window.localStorage.getItem(screenshotKey)) || 0;
    } catch (error) {
      return 0;  // no storage: each load counts from 1
    }
  }
  Module.vornScreenshots = {
    nextNumber: () => lastScreenshot() + 1,
    noteOffered: (name) => {
      const found = /^vorn-(\d+)\.png$/.exec(name);
      if (found && Number(found[1]) > lastScreenshot()) {
        try {
          window.localStorage.setItem(screenshotKey, found[1]);
        } catch (error) {
          // kept for this load only, by the files in the screenshot folder
        }
      }
    },
  };

  Module.vornStorage = {
    start,
    load,
    store,
    // What the browser said when it last refused a save, or null.
    lastFault: () => lastFault,
    clearFault: () => {
      lastFault = null;
    },
  };
  watchLinks();
})();
