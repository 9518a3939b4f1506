// One game at a time across the page's tabs: like two desktop copies in one folder, two
// running games would save over each other's results.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// A tab holds the lock only while its game runs (from the click that starts it to F4 or the
// quit field), so a tab whose game has ended, or that is closed, lets the next one play.
// Web Locks where the browser has them; else a BroadcastChannel on which the playing tab
// answers; a browser with neither (Safari before 15.4) plays without the rule.
'use strict';

(function () {
  const lockName = 'vorn-save';
  const answerWaitMs = 300;

  let releaseHeld = null;  // ends the hold of the lock, while this tab holds it
  let whenFreed = [];      // callbacks waiting for the lock to be let go

  function byWebLocks() {
    return {
      // A look that takes nothing where the browser offers one, so that a click in another
      // tab at the same moment is not refused.
      isTaken: () => (navigator.locks.query
          ? navigator.locks.query().then((state) => state.held.some((l) => l.name === lockName))
          : navigator.locks.request(lockName, { ifAvailable: true }, (lock) => !lock)),
      take: () => new Promise((resolve) => {
        navigator.locks.request(lockName, { ifAvailable: true }, (lock) => {
          resolve(Boolean(lock));
          return lock ? new Promise((release) => {
            releaseHeld = release;
          }) : null;
        });
      }),
      // Called once the lock was granted and let go again, so that the callback may take it.
      waitForFree: (callback) => {
        navigator.locks.request(lockName, () => {}).then(callback);
      },
      release: () => {
        if (releaseHeld) {
          releaseHeld();
          releaseHeld = null;
        }
      },
    };
  }

  // The tab that plays answers 'here' to 'anyone?' and says 'free' when its game ends.
  function byChannel() {
    const channel = new BroadcastChannel(lockName);
    let answered = false;
    channel.onmessage = (message) => {
      if (message.data === 'anyone?' && releaseHeld) {
        channel.postMessage('here');
      } else if (message.data === 'here') {
        answered = true;
      } else if (message.data === 'free') {
        const waiting = whenFreed;
        whenFreed = [];
        waiting.forEach((callback) => callback());
      }
    };
    const isTaken = () => new Promise((resolve) => {
      answered = false;
      channel.postMessage('anyone?');
      setTimeout(() => resolve(answered), answerWaitMs);
    });
    return {
      isTaken,
      take: async () => {
        if (await isTaken()) {
          return false;
        }
        releaseHeld = () => channel.postMessage('free');
        return true;
      },
      waitForFree: (callback) => whenFreed.push(callback),
      release: () => {
        if (releaseHeld) {
          releaseHeld();
          releaseHeld = null;
        }
      },
    };
  }

  function withoutRule() {
    return {
      isTaken: async () => false,
      take: async () => {
        releaseHeld = () => {};
        return true;
      },
      waitForFree: () => {},
      release: () => {
        releaseHeld = null;
      },
    };
  }

  function choose() {
    if (navigator.locks && navigator.locks.request) {
      return byWebLocks();
    }
    if (typeof BroadcastChannel === 'function') {
      return byChannel();
    }
    Module.vornNotice('This browser cannot tell its tabs apart: play in one tab only, or ' +
                      'two games will save over each other\'s results.');
    return withoutRule();
  }

  let tabs = null;
  Module.vornTabs = {
    // Whether another tab's game runs now.
    isTaken: () => tabs.isTaken(),
    // Takes the lock for a run of this tab: false when another tab's game holds it.
    take: () => tabs.take(),
    // Calls `callback` once no game runs in any tab.
    waitForFree: (callback) => tabs.waitForFree(callback),
    release: () => tabs.release(),
    holding: () => releaseHeld !== null,
    start: () => {
      tabs = choose();
    },
  };
})();
