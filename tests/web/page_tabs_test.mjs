// One game at a time across tabs, in chromium: a tab opened while another plays waits with
// one warning and says why its load link does nothing, and offers to play once that game
// has ended or its tab has closed; a click on "Play again" while another tab plays starts
// by itself when that game ends. Without Web Locks and BroadcastChannel the page starts
// with the rule off, said once.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Usage: node page_tabs_test.mjs PAGE_DIR SERVER_JS NATIVE_VORN DATA_DIR WORK_DIR NPM_DIR
import fs from 'node:fs';
import {
  fail, openPageTests, runCases, watchConsole, overlayText, playToMenu, phaseCount,
  waitForPhase, timeout,
} from './page_kit.mjs';

const tests = await openPageTests(process.argv);
const { url } = tests;
const tenPlayers = fs.readFileSync(new URL('../../fuzz/corpus/hsc/ten-players.hsc',
                                           import.meta.url));

async function endGame(page) {
  await page.bringToFront();
  await page.keyboard.press('F4');
  await page.waitForSelector('#overlay.again', { timeout });
}

async function waitingTab(context) {
  const first = await context.newPage();
  await playToMenu(first, url);
  const second = await context.newPage();
  const lines = watchConsole(second);
  await second.goto(url);
  const text = await overlayText(second, 'error');
  if (!text.includes('already open in another tab')) {
    fail(`the second tab says "${text}"`);
  }
  await second.setInputFiles('#load-hsc', { name: 'vorn.hsc', mimeType: 'application/octet-stream',
                                            buffer: tenPlayers });
  await second.waitForSelector('#notice:not([hidden])', { timeout });
  const notice = await second.textContent('#notice');
  if (!notice.includes('open in another tab')) {
    fail(`the waiting tab's load link says "${notice}"`);
  }
  await endGame(first);
  await second.waitForSelector('#overlay.start', { timeout });
  const warnings = lines.filter((line) => line.includes('already open'));
  if (warnings.length !== 1) {
    fail(`the waiting tab warned ${warnings.length} times`);
  }

  // Now the second tab plays; "Play again" in the first waits for it and then starts.
  await second.bringToFront();
  await second.click('#overlay');
  await waitForPhase(second, 'Menu');
  await first.bringToFront();
  const before = await phaseCount(first);
  await first.click('#overlay');
  await overlayText(first, 'error');
  await endGame(second);
  await first.bringToFront();
  await waitForPhase(first, 'Title', before);
}

async function closedTab(context) {
  const first = await context.newPage();
  await playToMenu(first, url);
  const second = await context.newPage();
  await second.goto(url);
  await overlayText(second, 'error');
  await first.close();
  await second.waitForSelector('#overlay.start', { timeout });
}

// Without Web Locks the tabs ask each other on a BroadcastChannel.
async function channelOnly(context) {
  await context.addInitScript(() => {
    Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined });
  });
  const first = await context.newPage();
  await playToMenu(first, url);
  const second = await context.newPage();
  await second.goto(url);
  const text = await overlayText(second, 'error');
  if (!text.includes('already open in another tab')) {
    fail(`the second tab says "${text}"`);
  }
  await endGame(first);
  await second.waitForSelector('#overlay.start', { timeout });
}

async function noTabRule(context) {
  const page = await context.newPage();
  const lines = watchConsole(page);
  await page.addInitScript(() => {
    Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined });
    delete window.BroadcastChannel;
  });
  await playToMenu(page, url);
  const notice = await page.textContent('#notice');
  if (!notice.includes('play in one tab only')) {
    fail(`without Web Locks and BroadcastChannel the page says "${notice}"`);
  }
  await page.keyboard.press('F4');
  await page.click('#overlay.again');
  await waitForPhase(page, 'Menu', 1);
  if (lines.length !== 1) {
    fail(`without Web Locks the console shows ${lines.length} lines: ${lines.join(' | ')}`);
  }
}

await runCases(tests, [
  ['waiting tab', waitingTab],
  ['closed tab', closedTab],
  ['BroadcastChannel only', channelOnly],
  ['neither Web Locks nor BroadcastChannel', noTabRule],
]);
