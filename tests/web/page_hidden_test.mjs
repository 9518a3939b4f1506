// A hidden tab: the game's clock holds while the page is hidden, so the title tune pauses
// there and goes on with every note as long as the native game plays it.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Usage: node page_hidden_test.mjs PAGE_DIR SERVER_JS NATIVE_VORN DATA_DIR WORK_DIR NPM_DIR
// Headless chromium never hides a page, so an init script does what a hidden tab gets: the
// document says it is hidden (with its visibilitychange event) and timers fire at most once
// a second, on whole seconds, as chromium throttles a hidden page that plays no sound. The
// page is hidden for 3 s in the middle of the title tune. The game's trace must then hold
// the tune's notes at the native game's times, to within a clock tick each (not one note
// stretched or cut by the hidden time), and the tune must have taken the hidden time longer
// on the page's clock.
import path from 'node:path';
import {
  timeout, fail, waitForPhase, startTracedGame, runNative, openPageTests, runCases,
} from './page_kit.mjs';

const tests = await openPageTests(process.argv);
const hiddenMs = 3000;
const tickSeconds = 65536 / 1193182;

function emulateHiddenTab() {
  let hidden = false;
  Object.defineProperty(Document.prototype, 'visibilityState',
                        { get: () => (hidden ? 'hidden' : 'visible'), configurable: true });
  Object.defineProperty(Document.prototype, 'hidden', { get: () => hidden, configurable: true });
  const setTimeoutAsIs = window.setTimeout.bind(window);
  window.setTimeout = (callback, ms = 0, ...rest) => {
    if (!hidden) {
      return setTimeoutAsIs(callback, ms, ...rest);
    }
    const dueMs = performance.now() + ms;
    return setTimeoutAsIs(callback, Math.ceil(dueMs / 1000) * 1000 - performance.now(), ...rest);
  };
  window.vornTestSetHidden = (on) => {
    hidden = on;
    document.dispatchEvent(new Event('visibilitychange'));
  };
}

// The moments the tune's notes start (their key-on writes), in the trace's clock.
function noteStarts(trace, clock) {
  const starts = [];
  for (const entry of trace) {
    if (/^fm 17[678] [1-9]/.test(entry.line)) {
      const at = entry[clock];
      if (starts.length === 0 || at - starts[starts.length - 1] > (clock === 'ms' ? 5 : 0.005)) {
        starts.push(at);
      }
    }
  }
  return starts;
}

async function tunePausesWhileHidden(context) {
  const native = runNative(tests.nativeVorn, tests.dataDir, path.join(tests.workDir, 'native'),
                           'until Menu\nwait 13\n');
  const nativeNotes = noteStarts(native.trace, 'seconds');

  await context.addInitScript(emulateHiddenTab);
  const page = await context.newPage();
  await startTracedGame(page, tests.url);
  await waitForPhase(page, 'Menu');
  await page.waitForTimeout(1500);
  await page.evaluate(() => window.vornTestSetHidden(true));
  await page.waitForTimeout(hiddenMs);
  await page.evaluate(() => window.vornTestSetHidden(false));
  await page.waitForFunction(() => Module.vornTrace.some((entry) => entry.line === 'menu ready'),
                             null, { timeout });
  const trace = await page.evaluate(() => Module.vornTrace);
  const pageNotes = noteStarts(trace, 'seconds');
  const pageNotesMs = noteStarts(trace, 'ms');

  if (pageNotes.length !== nativeNotes.length) {
    fail(`the page played ${pageNotes.length} notes of the tune, the native game ` +
         `${nativeNotes.length}`);
  }
  // Each note lasts whole ticks from a tick boundary, which falls elsewhere on the page.
  for (let i = 1; i < nativeNotes.length; ++i) {
    const pageSeconds = pageNotes[i] - pageNotes[i - 1];
    const nativeSeconds = nativeNotes[i] - nativeNotes[i - 1];
    if (Math.abs(pageSeconds - nativeSeconds) > tickSeconds + 0.01) {
      fail(`note ${i} lasted ${pageSeconds.toFixed(3)} s on the game's clock, natively ` +
           `${nativeSeconds.toFixed(3)} s`);
    }
  }
  const tuneMs = pageNotesMs[pageNotesMs.length - 1] - pageNotesMs[0];
  const nativeMs = (nativeNotes[nativeNotes.length - 1] - nativeNotes[0]) * 1000;
  if (tuneMs < nativeMs + hiddenMs - 300) {
    fail(`the tune took ${tuneMs.toFixed(0)} ms on the page's clock with ${hiddenMs} ms hidden, ` +
         `${nativeMs.toFixed(0)} ms natively: it did not pause`);
  }
  console.log(`hidden tab: ${pageNotes.length} notes at the native game's times, the tune ` +
              `${(tuneMs / 1000).toFixed(2)} s long on the page with ${hiddenMs / 1000} s hidden ` +
              `(${(nativeMs / 1000).toFixed(2)} s natively)`);
}

await runCases(tests, [['the title tune in a hidden tab', tunePausesWhileHidden]]);
