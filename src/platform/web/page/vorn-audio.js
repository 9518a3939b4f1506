// The page's audio: the Web Audio context and the callback that pulls the game's samples.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Built into vorn.js with the page's script (--pre-js), so it shares the module's scope; the
// page reaches it as `Module.vornAudio`. The game renders its samples at the context's rate
// (converting from the FM chip's own rate when the browser will not run a context at it).
'use strict';

(function () {
  // About 10 ms at the FM chip's rate; the browser plays it through two such buffers.
  const audioBufferSamples = 512;
  // A running audio stream costs the browser a few per cent of a core even when silent, so
  // after this much silence it is suspended; input and phase changes, which come before
  // every sound the game makes, wake it again.
  const silenceBeforeSuspendMs = 2000;
  // Silence is an output that stays within a few steps of 16 bits (-78 dB): a resting chip
  // gives a small constant, and the last of a release flickers by one step.
  const silentSpread = 4;
  const keptFigures = 2000;
  // For the figures, a sound starts where the output leaves a stretch this long within
  // -50 dB: the last of a release lingers for seconds above the silence threshold.
  const onsetSpread = 200;
  const quietBeforeOnsetMs = 100;

  // { context, processor, buffer, silentMs, quietMs, suspended, held, lastLevel }
  let audio = null;
  // Figures for the tests and the bench: when the run first sounded, how far behind the
  // clock each buffer plays, and when each sound after a silence reached the speakers.
  const figures = Module.vornFigures = Module.vornFigures || {};
  Object.assign(figures, { firstSoundMs: null, audioLagMs: [], soundOnsetsMs: [] });

  // Opened by the start screen's click, which browsers require before anything sounds.
  function open() {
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

  // The game pulls the samples: each buffer is rendered up to the clock's present. Returns
  // the rate the game is to render at, 0 without audio.
  function start(playing) {
    if (!audio) {
      return 0;
    }
    if (audio.processor) {
      return audio.context.sampleRate;
    }
    const processor = audio.context.createScriptProcessor(audioBufferSamples, 0, 1);
    audio.buffer = Module._malloc(audioBufferSamples * 2);
    audio.silentMs = 0;
    audio.quietMs = 0;
    processor.onaudioprocess = (event) => {
      const out = event.outputBuffer.getChannelData(0);
      // While the page is hidden the game's clock stands still: nothing to render.
      if (!playing() || audio.held) {
        out.fill(0);
        return;
      }
      Module._vorn_render_audio(audio.buffer, out.length);
      const samples = HEAP16.subarray(audio.buffer >> 1, (audio.buffer >> 1) + out.length);
      for (let i = 0; i < out.length; ++i) {
        out[i] = samples[i] / 32768;
      }
      noteSound(samples, event.playbackTime, event.outputBuffer.duration * 1000);
      noteAudioLag(event.playbackTime);
    };
    processor.connect(audio.context.destination);
    audio.processor = processor;
    return audio.context.sampleRate;
  }

  function noteSound(samples, playbackTime, durationMs) {
    const rest = audio.lastLevel === undefined ? samples[0] : audio.lastLevel;
    audio.lastLevel = samples[samples.length - 1];
    let low = rest;
    let high = rest;
    for (const sample of samples) {
      low = Math.min(low, sample);
      high = Math.max(high, sample);
    }
    noteOnsets(samples, rest, high - low, playbackTime, durationMs);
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

  // A sound that starts after a quiet stretch: when its first sample reaches the speakers.
  function noteOnsets(samples, rest, spread, playbackTime, durationMs) {
    if (spread <= onsetSpread) {
      audio.quietMs += durationMs;
      return;
    }
    // A spread that wide has a sample at least half of it away from the level before.
    const onset = samples.findIndex((sample) => Math.abs(sample - rest) >= onsetSpread / 2);
    if (audio.quietMs >= quietBeforeOnsetMs && onset >= 0) {
      const playsAtMs = figures.soundOnsetsMs.length < keptFigures
          ? speakerTimeMs(playbackTime + onset / audio.context.sampleRate) : null;
      if (playsAtMs !== null) {
        figures.soundOnsetsMs.push(playsAtMs);
      }
    }
    audio.quietMs = 0;
  }

  // Every input and phase change counts the silence afresh, so the stream is never
  // suspended just after the input that leads to a sound; a suspended one resumes at once.
  function wake() {
    if (!audio || audio.held) {
      return;
    }
    audio.silentMs = 0;
    if (audio.suspended) {
      audio.suspended = false;
      restart();
      audio.context.resume().then(restart);
    }
  }

  // The page is hidden: the stream stops until it shows again.
  function hold() {
    if (!audio) {
      return;
    }
    audio.held = true;
    if (!audio.suspended) {
      audio.suspended = true;
      audio.context.suspend();
    }
  }

  function release() {
    if (audio) {
      audio.held = false;
      wake();
    }
  }

  // The game's player takes up the present when the stream plays again; until the context
  // runs, a callback may still come from before the pause.
  function restart() {
    Module._vorn_audio_restarted();
  }

  // The page's clock time at which a moment of the context's time reaches the speakers: the
  // output timestamp pairs the context time now at the speakers with the page's clock.
  function speakerTimeMs(contextTime) {
    if (!audio.context.getOutputTimestamp) {
      return null;
    }
    const stamp = audio.context.getOutputTimestamp();
    if (!stamp.performanceTime) {
      return null;
    }
    return stamp.performanceTime + (contextTime - stamp.contextTime) * 1000;
  }

  // How long after the clock time of its newest sample a buffer reaches the speakers.
  function noteAudioLag(playbackTime) {
    const playsAtMs = figures.audioLagMs.length < keptFigures ? speakerTimeMs(playbackTime) : null;
    if (playsAtMs !== null) {
      figures.audioLagMs.push(playsAtMs - performance.now());
    }
  }

  Module.vornAudio = {
    open,
    start,
    wake,
    hold,
    release,
    // Whether the stream is suspended after a silence (for the tests and the bench).
    suspended: () => Boolean(audio && audio.suspended),
    rateHz: () => (audio ? audio.context.sampleRate : 0),
    outputLatencyMs: () => (audio && audio.context.outputLatency || 0) * 1000,
  };
})();
