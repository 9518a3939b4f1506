// The page's fsync: a save waits until the browser's storage holds it, and fails when the
// storage refuses it, so the game's own failure path reports it.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Linked with --js-library in place of emscripten's own fd_sync, which hands its error to
// Asyncify as a function that reaches the game as 0 (success).
mergeInto(LibraryManager.library, {
  fd_sync__deps: ['$FS'],
  fd_sync__sig: 'ii',
  fd_sync: function (fd) {
    if (!FS.getStream(fd)) {
      return 8;  // EBADF
    }
    return Asyncify.handleSleep((wakeUp) => {
      Module.vornStorage.store().then(() => wakeUp(0), () => wakeUp(29 /* EIO */));
    });
  },
});
