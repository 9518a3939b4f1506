// The keyboard on the page: which keys the game takes and which the browser keeps, and the
// text of an on-screen keyboard that composes its words.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Usage: node page_keys_test.mjs PAGE_DIR SERVER_JS NATIVE_VORN DATA_DIR WORK_DIR NPM_DIR
// A table of key presses in the menu, in the choice after the rankings (a wait that any key
// ends) and on the board: each must be held back from the browser and given to the game, or
// left to the browser and kept from the game. Then the hidden field behind a touch device's
// keyboard: 16 px or more (iOS zooms in on a smaller one), and a word composed letter by
// letter, a Backspace that only the field sees, and a suggestion committed at once must
// reach the game as the keys typed, one by one.
import path from 'node:path';
import { createRequire } from 'node:module';
import { startServer } from './serve_page.mjs';
import {
  launchChromium, fail, clickScreen, currentPhase, openMenu, phaseCount, recordGameInput,
  takenInput, waitForPhase, waitForTakenInput,
} from './page_kit.mjs';

const [pageDir, serverJs, , , , npmDir] = process.argv.slice(2);
const { chromium } = createRequire(path.resolve(npmDir, 'package.json'))('playwright-core');

// [key, modifiers, whose: the game's, the browser's, or the page's own (held back from both)]
const menuKeys = [
  ['x', '', 'game'], ['X', 'shift', 'game'], ['é', '', 'game'], ['Backspace', '', 'game'],
  ['ArrowUp', '', 'game'], ['ArrowLeft', '', 'game'], ['Tab', '', 'game'],
  ['Tab', 'shift', 'game'], ['Escape', '', 'game'], ['Enter', 'alt', 'page'],
  ['F5', '', 'browser'], ['F5', 'ctrl', 'browser'], ['F11', '', 'browser'],
  ['ArrowLeft', 'alt', 'browser'], ['Home', '', 'browser'], ['End', '', 'browser'],
  ['PageUp', '', 'browser'], ['PageDown', '', 'browser'], ['Delete', '', 'browser'],
  ['Insert', '', 'browser'], ['F1', '', 'browser'], ['F3', '', 'browser'],
  ['F10', '', 'browser'], ['r', 'ctrl', 'browser'], ['l', 'meta', 'browser'],
  ['t', 'ctrl', 'browser'], ['I', 'ctrl shift', 'browser'], ['Dead', '', 'browser'],
];
const choiceKeys = [['F5', '', 'browser'], ['Home', '', 'browser'], ['F2', '', 'game']];
const boardKeys = [
  ['Tab', '', 'browser'], ['F2', '', 'browser'], ['F7', '', 'browser'],
  ['Delete', '', 'browser'], ['z', '', 'game'],
];

// Presses each key as a keydown event of the page; returns the keys whose default was
// prevented, and the keys the game then took.
async function pressKeys(page, keys) {
  await recordGameInput(page);
  const prevented = await page.evaluate((table) => table.map(([key, modifiers]) => {
    const event = new KeyboardEvent('keydown', {
      key, bubbles: true, cancelable: true, shiftKey: modifiers.includes('shift'),
      ctrlKey: modifiers.includes('ctrl'), altKey: modifiers.includes('alt'),
      metaKey: modifiers.includes('meta'),
    });
    document.body.dispatchEvent(event);
    return event.defaultPrevented;
  }), keys);
  await page.waitForTimeout(500);
  const taken = (await takenInput(page)).filter((event) => event.kind === 1).map((e) => e.text);
  return { prevented, taken };
}

function checkKeys(where, keys, { prevented, taken }) {
  const wrong = [];
  const expectedTaken = keys.filter(([, , whose]) => whose === 'game').map(([key]) => key);
  keys.forEach(([key, modifiers, whose], i) => {
    if (prevented[i] !== (whose !== 'browser')) {
      wrong.push(`${modifiers ? modifiers + '+' : ''}${key} ` +
                 (prevented[i] ? 'was held back from the browser' : 'went to the browser'));
    }
  });
  if (taken.join(' ') !== expectedTaken.join(' ')) {
    wrong.push(`the game took ${taken.join(' ')}, not ${expectedTaken.join(' ')}`);
  }
  if (wrong.length > 0) {
    fail(`keys ${where}: ${wrong.join('; ')}`);
  }
  const browsers = keys.filter(([, , whose]) => whose === 'browser').length;
  console.log(`keys ${where}: ${expectedTaken.length} to the game, ${browsers} to the browser`);
}

// What the game took from the hidden field: typed characters, and Backspace as '<'.
async function typedSince(page) {
  return (await takenInput(page)).filter((e) => e.kind === 2 || e.text === 'Backspace');
}

async function checkOnScreenKeyboard(page, cdp) {
  const fontPx = await page.evaluate(
      () => parseFloat(getComputedStyle(document.getElementById('keyboard')).fontSize));
  if (fontPx < 16) {
    fail(`the hidden text field is ${fontPx} px, and iOS zooms in on a field under 16 px`);
  }
  await page.focus('#keyboard');
  await recordGameInput(page);
  for (const text of ['m', 'mo', 'mob']) {
    await cdp.send('Input.imeSetComposition', { text, selectionStart: text.length,
                                                selectionEnd: text.length });
    await page.waitForTimeout(100);
  }
  await cdp.send('Input.insertText', { text: 'mob' });
  await page.waitForTimeout(100);
  await page.evaluate(() => document.execCommand('delete'));
  await page.waitForTimeout(100);
  await cdp.send('Input.insertText', { text: 'by' });
  await waitForTakenInput(page, 6, 2000);
  await page.waitForTimeout(200);
  const typed = await typedSince(page);
  const shown = typed.map((e) => (e.kind === 2 ? e.text : '<')).join('');
  if (shown !== 'mob<by') {
    fail(`composing "mob", a Backspace and a suggested "by" gave the game "${shown}"`);
  }
  const gapMs = typed[5].atMs - typed[4].atMs;
  if (gapMs < 30) {
    fail(`the suggestion's two letters reached the game ${gapMs.toFixed(0)} ms apart`);
  }
  console.log('keys: a composing keyboard typed "mob", Backspace and "by" letter by letter');
}

const { server, url } = await startServer(serverJs, pageDir);
const browser = await launchChromium(chromium);
let status = 0;
let page = null;
try {
  const opened = await openMenu(browser, url, { viewport: { width: 680, height: 520 } });
  page = opened.page;
  const cdp = await opened.context.newCDPSession(page);
  checkKeys('in the menu', menuKeys, await pressKeys(page, menuKeys));

  await clickScreen(page, 95, 95);  // the table field
  await waitForPhase(page, 'NextChoice');
  await page.waitForTimeout(300);
  const count = await phaseCount(page);
  checkKeys('after the rankings', choiceKeys, await pressKeys(page, choiceKeys));
  await waitForPhase(page, 'Title', count);
  await waitForPhase(page, 'Menu', count);
  await page.keyboard.press('Escape');  // ends the title tune
  await page.waitForTimeout(800);

  await checkOnScreenKeyboard(page, cdp);
  await page.keyboard.press('Enter');
  await waitForPhase(page, 'HumanInput');
  checkKeys('on the board', boardKeys, await pressKeys(page, boardKeys));
} catch (error) {
  const phase = page ? await currentPhase(page).catch(() => '?') : '?';
  console.error(`page keys test failed in phase ${phase}: ${error.message}`);
  status = 1;
} finally {
  await browser.close();
  server.kill();
}
process.exit(status);
