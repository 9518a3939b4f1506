// The first sound after a silence on time: once the page has suspended its audio stream, the
// next stone sound reaches the speakers as soon after its key-on as with the stream running.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Usage: node page_onset_test.mjs PAGE_DIR SERVER_JS NATIVE_VORN DATA_DIR WORK_DIR NPM_DIR
// Plays the first moves of a match with the game's trace on. Twice the test waits until the
// page has suspended its audio after the silence: once it then clicks a cell 150 ms later
// (the stream stopped only briefly), once 1.5 s later. Each time Vedez's stone sound must
// reach the speakers (from Web Audio's output timestamps) no more than 20 ms later after its
// key-on write than the same sound does on the next move, with the stream running.
import {
  timeout, fail, startTracedGame, enterMatch, stoneSoundLagMs, openPageTests, runCases,
} from './page_kit.mjs';

const tests = await openPageTests(process.argv);
const marginMs = 20;

async function afterSuspension(page, waitMs, x, y) {
  await page.waitForFunction(() => Module.vornAudio.suspended(), null, { timeout, polling: 10 });
  await page.waitForTimeout(waitMs);
  return stoneSoundLagMs(page, x, y);
}

async function stoneSoundsAfterSilence(context) {
  const page = await context.newPage();
  await startTracedGame(page, tests.url);
  await enterMatch(page, 'Onset');
  const lags = [await afterSuspension(page, 150, 3, 3), await afterSuspension(page, 1500, 9, 3)];
  await page.waitForTimeout(300);
  const runningMs = await stoneSoundLagMs(page, 15, 3);
  if (runningMs === null) {
    fail('the stone sound with the stream running was not heard');
  }
  const shown = lags.map((ms) => (ms === null ? 'not heard' : `${ms.toFixed(1)} ms`)).join(', ');
  if (lags.some((ms) => ms === null || ms > runningMs + marginMs)) {
    fail(`after a suspended stream the stone sound came ${shown} after its key-on; with the ` +
         `stream running ${runningMs.toFixed(1)} ms`);
  }
  console.log(`first sound after silence: ${shown} after its key-on (running stream: ` +
              `${runningMs.toFixed(1)} ms)`);
}

await runCases(tests, [['the first sound after a silence', stoneSoundsAfterSilence]]);
