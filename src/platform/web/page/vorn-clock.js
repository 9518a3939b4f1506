// The game's clock on the page: the page's own clock, held while the page is hidden.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Built into vorn.js with the page's script (--pre-js); the game reads it as
// `Module.vornClock.nowMs()`. A hidden tab gets a timer once a second at best, which would
// stretch every wait and note of the game by up to a second. So while the page is hidden
// the game's time stands still: its waits hold where they were and the sound pauses, and
// when the page shows again both go on from there, as after a pause button.
'use strict';

(function () {
  let heldMs = 0;  // how long the page has been hidden, in all
  let hiddenSinceMs = null;

  function isHidden() {
    return document.visibilityState === 'hidden';
  }

  function hide() {
    if (hiddenSinceMs !== null) {
      return;
    }
    hiddenSinceMs = performance.now();
    Module.vornAudio.hold();
  }

  function show() {
    if (hiddenSinceMs === null) {
      return;
    }
    heldMs += performance.now() - hiddenSinceMs;
    hiddenSinceMs = null;
    Module.vornAudio.release();
    Module.vornPage.wakeGame();
  }

  document.addEventListener('visibilitychange', () => (isHidden() ? hide() : show()));
  if (isHidden()) {
    hiddenSinceMs = performance.now();
  }

  Module.vornClock = {
    nowMs: () => (hiddenSinceMs === null ? performance.now() : hiddenSinceMs) - heldMs,
    held: () => hiddenSinceMs !== null,
  };
})();
