// The page's side of the browser backend: canvas, input queue, audio, storage, the screens.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Built into vorn.js ahead of the compiled game (--pre-js), so it shares the module's scope
// (FS, the heap). The game reaches it as `Module.vornPage`; the page calls the game's
// exports `_vorn_play`, `_vorn_render_audio` and friends.
'use strict';

(function () {
  const canvas = document.getElementById('screen');
  const overlay = document.getElementById('overlay');
  const keyboard = document.getElementById('keyboard');

  let running = false;
  let events = [];
  let wakeUp = null;
  const status = { lock: null, storage: null, runtime: false };  // lock: 'free' or 'taken'
  // Figures for the tests and the bench: when the compiled game was ready and the run
  // started (vorn-audio.js adds its own).
  const figures = Module.vornFigures;
  figures.runtimeReadyMs = null;
  figures.playStartMs = null;
  Module.vornPhases = [];

  // --- Screens over the canvas: loading, start, play again, errors --------------------
  function showOverlay(text, kind, onClick) {
    overlay.textContent = text;
    overlay.title = text;
    overlay.className = kind;
    overlay.hidden = false;
    overlay.onclick = onClick || null;
    overlay.disabled = !onClick;
    if (onClick) {
      overlay.focus();
    }
  }

  // A message shown already is not logged again.
  function showError(message, log = console.warn) {
    running = false;
    if (overlay.className === 'error' && overlay.textContent === message && !overlay.hidden) {
      return;
    }
    log('vorn: ' + message);
    showOverlay(message, 'error', null);
  }
  Module.vornShowError = showError;

  // Reported here once, as an error, and not again by the browser; after an abort the
  // exception it throws says nothing new.
  let aborted = false;
  function showUncaught(event, what) {
    event.preventDefault();
    if (!aborted) {
      showError(Module.vornFailure.plainFailure(String(what)), console.error);
    }
  }
  window.addEventListener('error', (event) => showUncaught(event, event.message));
  window.addEventListener('unhandledrejection', (event) => showUncaught(event, event.reason));
  Module.printErr = (text) => console.warn(text);
  Module.onAbort = (what) => {
    showError('the game stopped: ' + what);
    aborted = true;
  };

  // --- Input: queued for the game, which takes it at its next poll -----------------------
  function push(event) {
    if (!running) {
      return;
    }
    Module.vornAudio.wake();
    events.push(event);
    wakeGame();
  }

  // A turn of the browser with no time added: a message the page posts to itself comes
  // after what is pending (input, drawing), while a chain of zero timers is held to 4 ms a
  // link.
  const turns = new MessageChannel();
  const turnsDue = [];
  turns.port1.onmessage = () => turnsDue.shift()();
  function nextTurn(callback) {
    turnsDue.push(callback);
    turns.port2.postMessage(null);
  }

  // How often the browser resumed the game and how long it ran each time, for the bench.
  figures.gameResumes = 0;
  figures.gameRunMs = 0;
  let resumedAtMs = null;
  function noteGameResumed() {
    ++figures.gameResumes;
    resumedAtMs = performance.now();
  }
  function noteGameSuspended() {
    if (resumedAtMs !== null) {
      figures.gameRunMs += performance.now() - resumedAtMs;
      resumedAtMs = null;
    }
  }

  function wakeGame() {
    if (wakeUp) {
      const wake = wakeUp;
      wakeUp = null;
      wake();
    }
  }

  // The picture, the mouse, touch and the keys have scripts of their own (vorn-screen.js,
  // vorn-mouse.js, vorn-touch.js, vorn-keys.js), built in ahead of this one.
  const phaseListeners = [];
  const screen = Module.vornParts.screen(canvas, document.getElementById('stage'));
  const input = {
    canvas,
    keyboard,
    screen,
    push,
    isRunning: () => running,
    phase: () => Module.vornPhases[Module.vornPhases.length - 1],
    onPhase: (listener) => phaseListeners.push(listener),
  };
  Module.vornParts.mouse(input);
  Module.vornParts.touch(input);
  Module.vornParts.keys(input);

  // --- What the game calls -------------------------------------------------------------
  Module.vornPage = {
    present: screen.present,
    takeEvent: () => events.shift(),
    wakeGame,
    // Resolves after `ms` (with a negative `ms`, never: only an event ends the wait), or at
    // once when an event arrives; while the page is hidden and the game's clock held, only
    // when it shows again (vorn-clock.js).
    wait: (ms) => new Promise((resolve) => {
      const resume = () => {
        noteGameResumed();
        resolve();
      };
      noteGameSuspended();
      const held = Module.vornClock.held();
      if (events.length > 0 || (ms === 0 && !held)) {
        nextTurn(resume);
        return;
      }
      const timer = ms < 0 || held ? null : setTimeout(() => {
        wakeUp = null;
        resume();
      }, ms);
      wakeUp = () => {
        clearTimeout(timer);
        resume();
      };
    }),
    // Every phase entered, for tests and figures that wait for one.
    notePhase: (name) => {
      Module.vornPhases.push(name);
      Module.vornAudio.wake();
      phaseListeners.forEach((listener) => listener(name));
    },
    // The game's trace, when a test or the bench set `Module.vornTrace` to a list.
    noteTrace: (seconds, line) => Module.vornTrace.push({ ms: performance.now(), seconds, line }),
    // The rate the game renders its sound at, 0 without audio (vorn-audio.js).
    startAudio: () => Module.vornAudio.start(() => running),
    outputLatencyMs: () => Module.vornAudio.outputLatencyMs(),
    download: (path, name, type) => {
      offerDownload(FS.readFile(path), name, type);
      Module.vornScreenshots.noteOffered(name);
    },
    offerDownload,
  };

  // --- Files: the strips come with the page, vorn.hsc lives in IndexedDB -----------------
  function offerDownload(bytes, name, type) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  // The strips' package adds its own step to preRun before this one.
  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    addRunDependency('vorn-storage');
    Module.vornStorage.start().then((fault) => {
      status.storage = fault || 'ok';
      removeRunDependency('vorn-storage');
      offerStart();
    });
  });
  Module.onRuntimeInitialized = () => {
    figures.runtimeReadyMs = performance.now();
    status.runtime = true;
    offerStart();
  };

  // --- One game at a time (vorn-tabs.js): a tab that finds another one playing waits
  // for it to end.
  const alreadyOpen = 'vorn is already open in another tab: this tab goes on once the ' +
                      'game there has ended';
  async function watchTheLock() {
    Module.vornTabs.start();
    status.lock = (await Module.vornTabs.isTaken()) ? 'taken' : 'free';
    offerStart();
    if (status.lock === 'taken') {
      Module.vornTabs.waitForFree(() => {
        status.lock = 'free';
        offerStart();
      });
    }
  }

  // A click on the start or play-again screen: the game starts now, or as soon as the game
  // of another tab has ended.
  async function startWhenFree() {
    overlay.onclick = null;  // one click, one start
    overlay.disabled = true;
    if (await Module.vornTabs.take()) {
      play();
      return;
    }
    showError(alreadyOpen);
    Module.vornTabs.waitForFree(startWhenFree);
  }

  // --- The start screen and the runs ---------------------------------------------------
  function offerStart() {
    if (status.lock === 'taken') {
      showError(alreadyOpen);
      return;
    }
    if (status.storage && status.storage !== 'ok') {
      showError(status.storage);
      return;
    }
    if (status.lock !== 'free' || status.storage !== 'ok' || !status.runtime) {
      return;
    }
    showOverlay('Click to play', 'start', () => {
      Module.vornAudio.open();
      startWhenFree();
    });
  }

  // One run with the lock held: the rankings as the storage holds them now, since another
  // tab may have played since this one loaded them.
  async function play() {
    try {
      await Module.vornStorage.load();
    } catch (error) {
      Module.vornTabs.release();
      showError('cannot read vorn.hsc from the browser storage: ' + error);
      return;
    }
    overlay.hidden = true;
    canvas.focus();
    events = [];
    running = true;
    figures.playStartMs = performance.now();
    Module.vornStorage.clearFault();
    noteGameResumed();
    const exitStatus = await ccall('vorn_play', 'number', [], [], { async: true });
    noteGameSuspended();
    running = false;
    Module.vornTabs.release();
    keyboard.blur();
    if (exitStatus !== 0) {
      const refused = Module.vornStorage.lastFault();
      showError((UTF8ToString(Module._vorn_last_error()) ||
                 'the game ended with status ' + exitStatus) +
                (refused ? ' (the browser storage refused it: ' + refused + ')' : ''));
      return;
    }
    showOverlay('Play again', 'again', startWhenFree);
  }

  showOverlay('Loading…', 'loading', null);
  watchTheLock();
})();
