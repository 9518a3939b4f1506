// The music at its pitch and speed when the browser will not open an audio context at the
// FM chip's rate: the page converts to the context's rate.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Usage: node page_rate_test.mjs PAGE_DIR SERVER_JS NATIVE_VORN DATA_DIR WORK_DIR NPM_DIR
// An init script makes every audio context run at 44,100 Hz and refuse any other rate, as a
// browser on such a device does, and keeps a copy of every buffer the page hands it. The
// first 2.5 s of the title tune as the page played them must follow the native game's
// recording of the same tune (49,716 Hz): frame by frame (46 ms frames, 20 ms apart, from
// the first note on) the strongest frequency must be one the recording has within 60 ms of
// the same moment (a clock tick: the notes' boundaries fall on ticks), within 2 %, in
// most frames (a frame holding two notes may show either), and the median ratio must be 1
// within 1 %. Played unconverted, every frequency is 11 % low and the notes drift out of step.
import fs from 'node:fs';
import path from 'node:path';
import { fail, waitForPhase, startGame, runNative, openPageTests, runCases } from './page_kit.mjs';

const tests = await openPageTests(process.argv);
const contextRateHz = 44100;
const comparedSeconds = 2.5;
const frameSamples = 2048;

function fixContextRate(rateHz) {
  const BrowserContext = window.AudioContext;
  window.vornHeard = [];
  window.AudioContext = class extends BrowserContext {
    constructor(options = {}) {
      if (options.sampleRate !== undefined && options.sampleRate !== rateHz) {
        throw new DOMException(`${options.sampleRate} Hz is not supported`, 'NotSupportedError');
      }
      super({ ...options, sampleRate: rateHz });
    }

    createScriptProcessor(...sizes) {
      const node = super.createScriptProcessor(...sizes);
      let handler = null;
      node.addEventListener('audioprocess', (event) => {
        if (handler) {
          handler(event);
          window.vornHeard.push(Float32Array.from(event.outputBuffer.getChannelData(0)));
        }
      });
      Object.defineProperty(node, 'onaudioprocess', {
        get: () => handler,
        set: (newHandler) => {
          handler = newHandler;
        },
      });
      return node;
    }
  };
}

function readWav(file) {
  const bytes = fs.readFileSync(file);
  const dataAt = bytes.indexOf('data') + 8;
  const samples = new Int16Array(bytes.buffer.slice(bytes.byteOffset + dataAt,
                                                    bytes.byteOffset + bytes.length));
  return { rateHz: bytes.readUInt32LE(24), samples };
}

// The magnitudes of a real frame's spectrum, radix-2 in place.
function spectrum(frame) {
  const n = frame.length;
  const re = Float64Array.from(frame);
  const im = new Float64Array(n);
  for (let i = 1, j = 0; i < n; ++i) {
    let bit = n >> 1;
    for (; j & bit; bit >>= 1) {
      j ^= bit;
    }
    j ^= bit;
    if (i < j) {
      [re[i], re[j]] = [re[j], re[i]];
    }
  }
  for (let size = 2; size <= n; size <<= 1) {
    const step = -2 * Math.PI / size;
    for (let start = 0; start < n; start += size) {
      for (let k = 0; k < size / 2; ++k) {
        const cos = Math.cos(step * k);
        const sin = Math.sin(step * k);
        const a = start + k;
        const b = a + size / 2;
        const tr = re[b] * cos - im[b] * sin;
        const ti = re[b] * sin + im[b] * cos;
        re[b] = re[a] - tr;
        im[b] = im[a] - ti;
        re[a] += tr;
        im[a] += ti;
      }
    }
  }
  return Array.from({ length: n / 2 }, (_, k) => Math.hypot(re[k], im[k]));
}

// The strongest frequency in Hz of the frame starting at `from`, between bins by a parabola.
function strongestHz(samples, from, rateHz) {
  const hann = (i) => 0.5 - 0.5 * Math.cos(2 * Math.PI * i / frameSamples);
  const frame = Array.from({ length: frameSamples }, (_, i) => samples[from + i] * hann(i));
  const magnitudes = spectrum(frame);
  let peak = Math.ceil(60 * frameSamples / rateHz);
  for (let k = peak; k < magnitudes.length - 1; ++k) {
    if (magnitudes[k] > magnitudes[peak]) {
      peak = k;
    }
  }
  const [a, b, c] = [magnitudes[peak - 1], magnitudes[peak], magnitudes[peak + 1]];
  const offset = (a - c) / (2 * (a - 2 * b + c)) || 0;
  return (peak + offset) * rateHz / frameSamples;
}

// The strongest frequency every `stepSeconds` from the first note on, to `untilSeconds`.
function pitchTrack(samples, rateHz, stepSeconds, untilSeconds) {
  const first = samples.findIndex((sample) => Math.abs(sample) > 500);
  if (first < 0) {
    fail('no sound at all');
  }
  const track = [];
  for (let n = 0; n * stepSeconds < untilSeconds; ++n) {
    const from = first + Math.round(n * stepSeconds * rateHz);
    if (from + frameSamples > samples.length) {
      fail(`the sound ends ${(n * stepSeconds).toFixed(2)} s after the first note`);
    }
    track.push(strongestHz(samples, from, rateHz));
  }
  return track;
}

async function tuneAtAnotherRate(context) {
  const native = runNative(tests.nativeVorn, tests.dataDir, path.join(tests.workDir, 'native'),
                           'wav fm.wav\nuntil Menu\nwait 4\n');
  const recording = readWav(path.join(native.dir, 'fm.wav'));

  await context.addInitScript(fixContextRate, contextRateHz);
  const page = await context.newPage();
  await startGame(page, tests.url);
  await waitForPhase(page, 'Menu');
  await page.waitForTimeout((comparedSeconds + 1) * 1000);
  const heard = await page.evaluate(() => {
    const all = [];
    for (const buffer of window.vornHeard) {
      for (const value of buffer) {
        all.push(Math.round(value * 32768));
      }
    }
    return { samples: all };
  });
  if (heard.samples.length === 0) {
    fail('the page handed no samples to the audio context');
  }

  // Each note lasts whole clock ticks from a tick boundary, which falls elsewhere on the
  // page: a frame agrees when the recording has its frequency within a tick of its time.
  const step = 0.01;
  const slack = Math.ceil(0.06 / step);
  const played = pitchTrack(heard.samples, contextRateHz, 2 * step, comparedSeconds);
  const expected = pitchTrack(recording.samples, recording.rateHz, step, comparedSeconds + 0.1);
  const ratios = played.map((hz, i) => {
    const near = expected.slice(Math.max(2 * i - slack, 0), 2 * i + slack + 1).map((e) => hz / e);
    return near.reduce((best, ratio) => (Math.abs(ratio - 1) < Math.abs(best - 1) ? ratio : best));
  });
  const agreeing = ratios.filter((ratio) => Math.abs(ratio - 1) < 0.02).length;
  const median = [...ratios].sort((a, b) => a - b)[Math.floor(ratios.length / 2)];
  const summary = `${agreeing} of ${ratios.length} frames within 2 % of a frequency of the ` +
                  `native recording within 60 ms, median ratio ${median.toFixed(3)}`;
  if (agreeing < 0.7 * ratios.length || Math.abs(median - 1) > 0.01) {
    fail(`at ${contextRateHz} Hz the title tune does not play as natively: ${summary}`);
  }
  console.log(`audio at ${contextRateHz} Hz: ${summary}`);
}

await runCases(tests, [[`the title tune at ${contextRateHz} Hz`, tuneAtAnotherRate]]);
