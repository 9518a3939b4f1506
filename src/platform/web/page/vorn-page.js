// The page's side of the browser backend: canvas, input queue, audio, storage, the screens.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Built into vorn.js ahead of the compiled game (--pre-js), so it shares the module's scope
// (FS, the heap). The game reaches it as `Module.vornPage`; the page calls the game's
// exports `_vorn_play`, `_vorn_render_audio` and friends.
'use strict';

(function () {
  // About 10 ms at the FM chip's rate; the browser plays it through two such buffers.
  const audioBufferSamples = 512;
  // A running audio stream costs the browser a few per cent of a core even when silent, so
  // after this much silence it is suspended; input and phase changes, which come before
  // every sound the game makes, wake it again.
  const silenceBeforeSuspendMs = 2000;
  const silentSpread = 4;

  const canvas = document.getElementById('screen');
  const overlay = document.getElementById('overlay');
  const keyboard = document.getElementById('keyboard');

  let running = false;
  let events = [];
  let wakeUp = null;
  let audio = null;  // { context, processor, buffer, silentMs, suspended }
  const status = { lock: null, storage: null, runtime: false };  // lock: 'free' or 'taken'
  // Figures for the tests and the bench: when the run started and first sounded, how far
  // behind the clock each audio buffer plays.
  const figures = { playStartMs: null, firstSoundMs: null, audioLagMs: [] };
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
    wakeAudio();
    events.push(event);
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
    // Resolves after `ms`, or at once when an event arrives.
    wait: (ms) => new Promise((resolve) => {
      if (events.length > 0) {
        setTimeout(resolve, 0);
        return;
      }
      const timer = setTimeout(() => {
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
      wakeAudio();
      phaseListeners.forEach((listener) => listener(name));
    },
    startAudio,
    outputLatencyMs: () => (audio && audio.context.outputLatency || 0) * 1000,
    download: (path, name, type) => {
      offerDownload(FS.readFile(path), name, type);
      Module.vornScreenshots.noteOffered(name);
    },
    offerDownload,
  };

  // --- Audio ---------------------------------------------------------------------------
  // Opened by the start screen's click, which browsers require before anything sounds.
  function openAudio() {
    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextClass || audio) {
      return;
    }
    const rate = Module._vorn_audio_rate_hz();
    try {
      audio = { context: new AudioContextClass({ sampleRate: rate, latencyHint: 'interactive' }) };
    } catch (error) {
      audio = { context: new AudioContextClass({ latencyHint: 'interactive' }) };
    }
    audio.context.resume();
  }

  // The game pulls the samples: each buffer is rendered up to the clock's present.
  function startAudio(rateHz) {
    if (!audio || audio.processor) {
      return;
    }
    if (audio.context.sampleRate !== rateHz) {
      console.warn('vorn: the audio runs at ' + audio.context.sampleRate + ' Hz, not ' + rateHz);
    }
    const processor = audio.context.createScriptProcessor(audioBufferSamples, 0, 1);
    audio.buffer = Module._malloc(audioBufferSamples * 2);
    audio.silentMs = 0;
    processor.onaudioprocess = (event) => {
      const out = event.outputBuffer.getChannelData(0);
      if (!running) {
        out.fill(0);
        return;
      }
      Module._vorn_render_audio(audio.buffer, out.length);
      const samples = HEAP16.subarray(audio.buffer >> 1, (audio.buffer >> 1) + out.length);
      for (let i = 0; i < out.length; ++i) {
        out[i] = samples[i] / 32768;
      }
      noteSilence(samples, event.outputBuffer.duration * 1000);
      noteAudioLag(event.playbackTime);
    };
    processor.connect(audio.context.destination);
    audio.processor = processor;
  }

  // Silence is an output that stays within a few steps of 16 bits (-78 dB): a resting chip
  // gives a small constant, and the last of a release flickers by one step.
  function noteSilence(samples, durationMs) {
    let low = audio.lastLevel === undefined ? samples[0] : audio.lastLevel;
    let high = low;
    for (const sample of samples) {
      low = Math.min(low, sample);
      high = Math.max(high, sample);
    }
    audio.lastLevel = samples[samples.length - 1];
    if (high - low > silentSpread) {
      audio.silentMs = 0;
      if (figures.firstSoundMs === null) {
        figures.firstSoundMs = performance.now();
      }
      return;
    }
    audio.silentMs += durationMs;
    if (audio.silentMs >= silenceBeforeSuspendMs && !audio.suspended) {
      audio.suspended = true;
      audio.context.suspend();
    }
  }

  function wakeAudio() {
    if (audio && audio.suspended) {
      audio.suspended = false;
      audio.silentMs = 0;
      audio.context.resume();
    }
  }

  // How long after the clock time of its newest sample a buffer reaches the speakers. The
  // output timestamp pairs the context time now at the speakers with the page's clock.
  function noteAudioLag(playbackTime) {
    if (!audio.context.getOutputTimestamp || figures.audioLagMs.length >= 2000) {
      return;
    }
    const stamp = audio.context.getOutputTimestamp();
    if (!stamp.performanceTime) {
      return;
    }
    const playsAtMs = stamp.performanceTime + (playbackTime - stamp.contextTime) * 1000;
    figures.audioLagMs.push(playsAtMs - performance.now());
  }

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
      openAudio();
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
    const exitStatus = await ccall('vorn_play', 'number', [], [], { async: true });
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
