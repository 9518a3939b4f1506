// Waiting for input alone: a loop of the game that reads no clock sets no timer on the page,
// so the browser does not resume the game until input comes, and the input is then taken.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Usage: node page_idle_test.mjs PAGE_DIR SERVER_JS NATIVE_VORN DATA_DIR WORK_DIR NPM_DIR
// The menu after its tune waits for a key and the board for a click: in both the game must
// stay suspended for two seconds without input, then answer the next key or click.
import {
  fail, playToMenu, waitForPhase, phaseCount, clickScreen, canvasPixels, sameOutsideCorner,
  openPageTests, runCases,
} from './page_kit.mjs';

const tests = await openPageTests(process.argv);
const stillMs = 2000;

async function resumes(page) {
  return page.evaluate(() => Module.vornFigures.gameResumes);
}

// The game is not resumed while nothing happens on the page.
async function staysAsleep(page, where) {
  const before = await resumes(page);
  await page.waitForTimeout(stillMs);
  const woken = (await resumes(page)) - before;
  if (woken !== 0) {
    fail(`${where}, the game was resumed ${woken} times in ${stillMs} ms without input`);
  }
}

async function menuWaitsForAKey(context) {
  const page = await context.newPage();
  await playToMenu(page, tests.url);
  await page.waitForTimeout(800);
  await page.mouse.move(5, 5);
  await page.waitForTimeout(500);
  await staysAsleep(page, 'at the menu after its tune');
  const before = await canvasPixels(page);
  await page.keyboard.type('V');
  await page.waitForTimeout(300);
  if (sameOutsideCorner(before, await canvasPixels(page)) === null) {
    fail('the key typed after the wait did not reach the name field');
  }
}

async function boardWaitsForAClick(context) {
  const page = await context.newPage();
  await playToMenu(page, tests.url);
  await page.waitForTimeout(800);
  await page.keyboard.type('Idle', { delay: 100 });
  await page.keyboard.press('Enter');
  await waitForPhase(page, 'HumanInput');
  await page.mouse.move(5, 5);
  await page.waitForTimeout(500);
  await staysAsleep(page, 'on the board waiting for a click');
  const count = await phaseCount(page);
  await clickScreen(page, 20 * 5 - 9, 20 * 5 - 10);
  await waitForPhase(page, 'MoveShown', count);
}

await runCases(tests, [
  ['the menu after its tune waits for a key with no timer', menuWaitsForAKey],
  ['the board waits for a click with no timer', boardWaitsForAClick],
]);
