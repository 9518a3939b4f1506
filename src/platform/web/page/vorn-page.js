// The page's side of the browser backend: canvas, input queue, audio, storage, the screens.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Built into vorn.js ahead of the compiled game (--pre-js), so it shares the module's scope
// (FS, IDBFS, the heap). The game reaches it as `Module.vornPage`; the page calls the game's
// exports `_vorn_play`, `_vorn_render_audio` and friends.
'use strict';

(function () {
  const screenWidth = 640;
  const screenHeight = 480;
  const saveDir = '/save';
  const savePath = saveDir + '/vorn.hsc';

  const canvas = document.getElementById('screen');
  const context2d = canvas.getContext('2d', { alpha: false });
  const image = context2d.createImageData(screenWidth, screenHeight);
  const overlay = document.getElementById('overlay');
  const keyboard = document.getElementById('keyboard');

  let running = false;
  let events = [];
  let wakeUp = null;
  const status = { lock: null, storage: null, runtime: false };
  // Figures for the tests and the bench: when the run started (vorn-audio.js adds its own).
  const figures = { playStartMs: null };
  Module.vornFigures = figures;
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

  function showError(message) {
    console.warn('vorn: ' + message);
    running = false;
    showOverlay(message, 'error', null);
  }
  Module.vornShowError = showError;

  window.addEventListener('error', (event) => showError(String(event.message)));
  window.addEventListener('unhandledrejection', (event) => showError(String(event.reason)));
  Module.printErr = (text) => console.warn(text);
  Module.onAbort = (what) => showError('the game stopped: ' + what);

  // --- Drawing -------------------------------------------------------------------------
  function present(rgba) {
    image.data.set(rgba);
    context2d.putImageData(image, 0, 0);
  }

  // The largest whole number of device pixels per screen pixel that fits, centred; below
  // one, the largest size that fits, smoothed.
  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const room = document.getElementById('stage').getBoundingClientRect();
    const fits = Math.min(room.width * ratio / screenWidth, room.height * ratio / screenHeight);
    const scale = fits >= 1 ? Math.floor(fits) : fits;
    canvas.style.width = (screenWidth * scale / ratio) + 'px';
    canvas.style.height = (screenHeight * scale / ratio) + 'px';
    canvas.style.imageRendering = fits >= 1 ? 'pixelated' : 'auto';
  }
  window.addEventListener('resize', fitCanvas);
  fitCanvas();

  // --- Input: queued for the game, which takes it at its next poll -----------------------
  function push(event) {
    if (!running) {
      return;
    }
    Module.vornAudio.wake();
    events.push(event);
    wakeGame();
  }

  function wakeGame() {
    if (wakeUp) {
      const wake = wakeUp;
      wakeUp = null;
      wake();
    }
  }

  function screenPoint(clientX, clientY) {
    const box = canvas.getBoundingClientRect();
    return {
      x: Math.floor((clientX - box.left) * screenWidth / box.width),
      y: Math.floor((clientY - box.top) * screenHeight / box.height),
    };
  }

  function pushMove(clientX, clientY) {
    const point = screenPoint(clientX, clientY);
    push({ kind: 3, a: point.x, b: point.y });
    return point;
  }

  const buttonBits = [1, 4, 2];  // DOM buttons 0 left, 1 middle, 2 right
  canvas.addEventListener('mousemove', (event) => pushMove(event.clientX, event.clientY));
  canvas.addEventListener('mousedown', (event) => {
    event.preventDefault();
    canvas.focus();
    pushMove(event.clientX, event.clientY);
    push({ kind: 4, a: buttonBits[event.button] || 0, b: 1 });
  });
  window.addEventListener('mouseup', (event) => {
    pushMove(event.clientX, event.clientY);
    push({ kind: 4, a: buttonBits[event.button] || 0, b: 0 });
  });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  // A tap is a left click where the finger touched.
  canvas.addEventListener('touchstart', (event) => {
    event.preventDefault();
    const touch = event.changedTouches[0];
    pushMove(touch.clientX, touch.clientY);
    push({ kind: 4, a: 1, b: 1 });
  }, { passive: false });
  canvas.addEventListener('touchend', (event) => {
    event.preventDefault();
    const touch = event.changedTouches[0];
    const point = pushMove(touch.clientX, touch.clientY);
    push({ kind: 4, a: 1, b: 0 });
    if (running && Module._vorn_opens_keyboard(point.x, point.y)) {
      keyboard.focus();
    } else {
      keyboard.blur();
    }
  }, { passive: false });

  // The desktop's keys: printable characters as text, the named keys of the game's table.
  const namedKeys = new Set([
    'Enter', 'Backspace', 'Escape', 'Tab', 'F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8',
    'F9', 'F10', 'F11', 'F12', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Home',
    'End', 'PageUp', 'PageDown', 'Insert', 'Delete',
  ]);
  function isText(event) {
    const shortcut = event.ctrlKey || event.metaKey || event.altKey;
    return [...event.key].length === 1 && (!shortcut || event.getModifierState('AltGraph'));
  }
  window.addEventListener('keydown', (event) => {
    if (!running) {
      return;
    }
    if (event.key === 'Enter' && event.altKey) {
      event.preventDefault();
      toggleFullscreen();
      return;
    }
    if (namedKeys.has(event.key) || isText(event)) {
      event.preventDefault();
      push({ kind: 1, a: event.repeat ? 1 : 0, text: event.key });
    }
  });
  // On-screen keyboards often send no usable key events, only the text they insert.
  keyboard.addEventListener('input', () => {
    if (keyboard.value) {
      push({ kind: 2, text: keyboard.value });
      keyboard.value = '';
    }
  });

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen();
    }
  }

  // --- What the game calls -------------------------------------------------------------
  Module.vornPage = {
    present,
    takeEvent: () => events.shift(),
    wakeGame,
    // Resolves after `ms`, or at once when an event arrives; while the page is hidden and
    // the game's clock held, only when it shows again (vorn-clock.js).
    wait: (ms) => new Promise((resolve) => {
      if (events.length > 0) {
        setTimeout(resolve, 0);
        return;
      }
      const timer = Module.vornClock.held() ? null : setTimeout(() => {
        wakeUp = null;
        resolve();
      }, ms);
      wakeUp = () => {
        clearTimeout(timer);
        resolve();
      };
    }),
    // Every phase entered, for tests and figures that wait for one.
    notePhase: (name) => {
      Module.vornPhases.push(name);
      Module.vornAudio.wake();
    },
    // The game's trace, when a test or the bench set `Module.vornTrace` to a list.
    noteTrace: (seconds, line) => Module.vornTrace.push({ ms: performance.now(), seconds, line }),
    // The rate the game renders its sound at, 0 without audio.
    startAudio: () => Module.vornAudio.start(() => running),
    outputLatencyMs: () => Module.vornAudio.outputLatencyMs(),
    download: (path, name, type) => offerDownload(FS.readFile(path), name, type),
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
    FS.mkdir(saveDir);
    FS.mount(IDBFS, {}, saveDir);
    addRunDependency('vorn-storage');
    FS.syncfs(true, (error) => {
      status.storage = error ? 'cannot read vorn.hsc from the browser storage: ' + error : 'ok';
      removeRunDependency('vorn-storage');
      offerStart();
    });
  });
  Module.onRuntimeInitialized = () => {
    status.runtime = true;
    offerStart();
  };

  document.getElementById('download-hsc').addEventListener('click', (event) => {
    event.preventDefault();
    if (!status.runtime || !FS.analyzePath(savePath).exists) {
      showError('there is no vorn.hsc yet: play a match first');
      return;
    }
    offerDownload(FS.readFile(savePath), 'vorn.hsc', 'application/octet-stream');
  });
  // A file from the desktop game replaces the stored one; the page starts afresh with it.
  document.getElementById('load-hsc').addEventListener('change', async (event) => {
    const file = event.target.files[0];
    if (!file || !status.runtime || status.lock !== 'held') {
      return;
    }
    running = false;
    FS.writeFile(savePath, new Uint8Array(await file.arrayBuffer()));
    FS.syncfs(false, (error) => {
      if (error) {
        showError('cannot write vorn.hsc to the browser storage: ' + error);
        return;
      }
      location.reload();
    });
  });

  // --- One open copy: like two desktop copies in one folder, two tabs would overwrite
  // each other's results, so the second one says so and does not start.
  const alreadyOpen = 'vorn is already open in another tab';
  function holdTheLock() {
    if (navigator.locks) {
      navigator.locks.request('vorn-save', { ifAvailable: true }, (lock) => {
        status.lock = lock ? 'held' : 'taken';
        offerStart();
        // Held for the life of the tab.
        return lock ? new Promise(() => {}) : null;
      });
      return;
    }
    // Without Web Locks: ask the other tabs, and answer the later ones.
    const channel = new BroadcastChannel('vorn-save');
    channel.onmessage = (message) => {
      if (message.data === 'anyone?' && status.lock === 'held') {
        channel.postMessage('here');
      } else if (message.data === 'here' && status.lock === null) {
        status.lock = 'taken';
        offerStart();
      }
    };
    channel.postMessage('anyone?');
    setTimeout(() => {
      if (status.lock === null) {
        status.lock = 'held';
        offerStart();
      }
    }, 300);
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
    if (status.lock !== 'held' || status.storage !== 'ok' || !status.runtime) {
      return;
    }
    showOverlay('Click to play', 'start', () => {
      Module.vornAudio.open();
      play();
    });
  }

  async function play() {
    overlay.hidden = true;
    canvas.focus();
    events = [];
    running = true;
    figures.playStartMs = performance.now();
    const exitStatus = await ccall('vorn_play', 'number', [], [], { async: true });
    running = false;
    keyboard.blur();
    if (exitStatus !== 0) {
      showError(UTF8ToString(Module._vorn_last_error()) ||
                'the game ended with status ' + exitStatus);
      return;
    }
    showOverlay('Play again', 'again', play);
  }

  showOverlay('Loading…', 'loading', null);
  holdTheLock();
})();
