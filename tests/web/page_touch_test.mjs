// Touch on a phone-sized screen: aiming with the cursor above the finger, cancelled and
// abandoned touches, and the page's hint.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Usage: node page_touch_test.mjs PAGE_DIR SERVER_JS NATIVE_VORN DATA_DIR WORK_DIR NPM_DIR
// In a 390 x 844 window at pixel ratio 3 with touch, through chromium's own touch events:
// the menu must say on the page to tap the name field. A touch on the level field that the
// browser cancels, or a finger that slides off the picture, must give the game no press at
// all (a press left down kept stepping the level). On the board a finger held down must put
// the game's cursor above it with a magnified view of the cells there, follow the finger,
// and place the stone where the cursor is when the finger lifts, the game taking only moves
// and then one press and release. With VORN_SCREENSHOT_DIR set, the aiming is saved there
// as phone.png.
import path from 'node:path';
import { createRequire } from 'node:module';
import { startServer } from './serve_page.mjs';
import {
  launchChromium, fail, canvasPixels, changedCells, currentPhase, openMenu, phaseCount,
  pixelAt, recordGameInput, takenInput, waitForPhase,
} from './page_kit.mjs';

const [pageDir, serverJs, , , , npmDir] = process.argv.slice(2);
const { chromium } = createRequire(path.resolve(npmDir, 'package.json'))('playwright-core');

async function pageAt(page, x, y) {
  return page.evaluate(([sx, sy]) => {
    const rect = Module.vornPictureRect();
    return { x: rect.left + (sx + 0.5) * rect.width / 640, y: rect.top + (sy + 0.5) * rect.height / 480 };
  }, [x, y]);
}

function touchEvent(cdp, type, point) {
  return cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: point ? [{ x: point.x, y: point.y, id: 1 }] : [],
  });
}

const buttons = (events) => events.filter((event) => event.kind === 4);

// The foot of the level field's three bars, which light up to the level chosen.
async function levelBars(page) {
  const pixels = await canvasPixels(page);
  return [497, 541, 586].map((x) => Object.values(pixelAt(pixels, x, 195)).join()).join(' ');
}

// The level field steps while the game sees its button down.
async function checkReleases(page, cdp) {
  const level = await pageAt(page, 540, 160);
  const above = { x: level.x, y: (await page.evaluate(() => Module.vornPictureRect().top)) - 30 };
  const endings = [
    ['a touch the browser cancels at once', async () => touchEvent(cdp, 'touchCancel')],
    ['a held touch the browser cancels', async () => {
      await page.waitForTimeout(400);
      await touchEvent(cdp, 'touchCancel');
    }],
    ['a finger that slides off the picture and lifts', async () => {
      await touchEvent(cdp, 'touchMove', { x: level.x, y: level.y - 20 });
      await touchEvent(cdp, 'touchMove', above);
      await touchEvent(cdp, 'touchEnd');
    }],
  ];
  for (const [what, end] of endings) {
    await recordGameInput(page);
    const before = await levelBars(page);
    await touchEvent(cdp, 'touchStart', level);
    await end();
    await page.waitForTimeout(1500);
    const pressed = buttons(await takenInput(page));
    const after = await levelBars(page);
    if (pressed.length > 0 || after !== before) {
      fail(`${what} on the level field gave the game ${pressed.length} button events, ` +
           `the level bars went from ${before} to ${after}`);
    }
    if (!(await page.evaluate(() => document.getElementById('magnifier').hidden))) {
      fail(`the magnifier stays after ${what}`);
    }
  }
  console.log('touch: cancelled and abandoned touches press nothing');
}

async function checkHint(page) {
  const hint = await page.evaluate(() => {
    const element = document.getElementById('touch-hint');
    const box = element.getBoundingClientRect();
    return { text: element.textContent, shown: !element.hidden && box.height > 0,
             top: box.top, below: Module.vornPictureRect().bottom };
  });
  if (!hint.shown || !/tap the name field/i.test(hint.text) || hint.top < hint.below - 1) {
    fail(`the menu's hint for a touch screen is ${JSON.stringify(hint)}`);
  }
}

// Aims at cell (12, 10) with a finger well below it: held, moved from a cell to the left,
// lifted.
async function checkAiming(page, cdp) {
  await page.keyboard.type('Tapper', { delay: 150 });
  await page.keyboard.press('Enter');
  await waitForPhase(page, 'HumanInput');
  await page.waitForTimeout(400);
  const empty = await canvasPixels(page);
  const target = { x: 20 * 12 - 9, y: 20 * 10 - 10 };
  const aimed = await pageAt(page, target.x, target.y);
  const start = await pageAt(page, target.x - 40, target.y);
  const liftPx = 44;
  await recordGameInput(page);
  await touchEvent(cdp, 'touchStart', { x: start.x, y: start.y + liftPx });
  await page.waitForTimeout(400);
  for (let step = 1; step <= 4; ++step) {
    await touchEvent(cdp, 'touchMove', {
      x: start.x + (aimed.x - start.x) * step / 4, y: aimed.y + liftPx,
    });
  }
  await page.waitForTimeout(300);
  const view = await page.evaluate(([x, y]) => {
    const magnifier = document.getElementById('magnifier');
    const box = magnifier.getBoundingClientRect();
    const centre = magnifier.width * 20.5 / 40;
    const shown = magnifier.getContext('2d').getImageData(centre, centre, 1, 1).data;
    const frame = Module.vornScreenPixels().slice((y * 640 + x) * 4, (y * 640 + x) * 4 + 3);
    return { hidden: magnifier.hidden, bottom: box.bottom, shown: Array.from(shown.slice(0, 3)),
             frame: Array.from(frame) };
  }, [target.x, target.y]);
  if (view.hidden || view.bottom > aimed.y || view.shown.join() !== view.frame.join()) {
    fail(`while aiming, the magnifier is ${JSON.stringify(view)} for the cursor at ${aimed.y}`);
  }
  if (process.env.VORN_SCREENSHOT_DIR) {
    await page.screenshot({ path: path.join(process.env.VORN_SCREENSHOT_DIR, 'phone.png'),
                            scale: 'css' });
  }
  const whileHeld = await takenInput(page);
  const last = whileHeld[whileHeld.length - 1];
  if (buttons(whileHeld).length > 0 || !last || last.a !== target.x || last.b !== target.y) {
    fail(`while aiming the game took ${JSON.stringify(whileHeld)}`);
  }
  const count = await phaseCount(page);
  await touchEvent(cdp, 'touchEnd');
  await waitForPhase(page, 'HumanInput', count);
  const taken = (await takenInput(page)).slice(whileHeld.length);
  const expected = [{ kind: 3, a: target.x, b: target.y }, { kind: 4, a: 1, b: 1 },
                    { kind: 4, a: 1, b: 0 }];
  const lifted = taken.slice(0, 3).map(({ kind, a, b }) => ({ kind, a, b }));
  if (JSON.stringify(lifted) !== JSON.stringify(expected)) {
    fail(`lifting the finger gave the game ${JSON.stringify(taken)}`);
  }
  await page.waitForTimeout(300);
  const human = changedCells(empty, await canvasPixels(page)).find(
      (c) => c.colour.b > 100 && c.colour.b > c.colour.r + 40);
  if (!human || human.x !== 12 || human.y !== 10) {
    fail(`the aimed stone is at ${JSON.stringify(human)}, not on cell (12, 10)`);
  }
  if (!(await page.evaluate(() => document.getElementById('magnifier').hidden))) {
    fail('the magnifier stays after the finger lifted');
  }
  console.log('touch: a held finger aimed, moved the cursor and placed the stone on (12, 10)');
}

const { server, url } = await startServer(serverJs, pageDir);
const browser = await launchChromium(chromium);
let status = 0;
let page = null;
try {
  const opened = await openMenu(browser, url, {
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
  }, true);
  page = opened.page;
  const cdp = await opened.context.newCDPSession(page);
  await checkHint(page);
  await checkReleases(page, cdp);
  await checkAiming(page, cdp);
} catch (error) {
  const phase = page ? await currentPhase(page).catch(() => '?') : '?';
  console.error(`page touch test failed in phase ${phase}: ${error.message}`);
  status = 1;
} finally {
  await browser.close();
  server.kill();
}
process.exit(status);
