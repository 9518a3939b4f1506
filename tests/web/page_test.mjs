// The page in a real browser: Debian's chromium, driven by playwright-core, plays a match.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Usage: node page_test.mjs PAGE_DIR SERVER_JS NATIVE_VORN DATA_DIR WORK_DIR NPM_DIR
// (NPM_DIR: where `npm ci` installed playwright-core and pngjs from package-lock.json)
// Serves the page with the project's server on a free port of 127.0.0.1; clicks the start
// screen, waits for the title, types a name, presses Enter, clicks cell (16, 12) and finds
// the blue stone and Vedez's answer in the canvas pixels; F12 must download the picture the
// canvas shows, and a second tab must refuse to start. The match is then played out (a
// player enters the rankings only through a finished match, on the desktop too) and F4
// ends the run. After a reload the rankings shown must be the player's vorn.hsc, pixel for
// pixel as the native game shows the same file. No console error may appear. In fresh
// browser profiles, last: on a touch screen a tap on the name field opens the on-screen
// keyboard, whose text becomes the name, and a tap on a cell places the stone there; and a
// damaged picture strip shows the native game's message. With VORN_SCREENSHOT_DIR set, the board
// is saved there as browser.png.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { startServer } from './serve_page.mjs';
import {
  timeout, launchChromium, fail, canvasPixels, pixelAt, pagePoint, clickScreen, moveScreen,
  phaseCount, currentPhase, waitForPhase, startGame, sameOutsideCorner, changedCells,
  todayForScript, enterMatch,
} from './page_kit.mjs';

const [pageDir, serverJs, nativeArgument, dataDir, workDir, npmDir] = process.argv.slice(2);
const nativeVorn = path.resolve(nativeArgument);
const npmRequire = createRequire(path.resolve(npmDir, 'package.json'));
const { chromium } = npmRequire('playwright-core');
const { PNG } = npmRequire('pngjs');
// A PNG file's width, height and RGBA pixels (`data`; an RGB file's alpha is 255).
const readPng = (file) => PNG.sync.read(fs.readFileSync(file));
const player = 'Webby';
fs.mkdirSync(workDir, { recursive: true });

// The native game's rankings screen for the same vorn.hsc, through the table field.
function nativeRankings(hscPath) {
  const dir = path.join(workDir, 'native');
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir);
  fs.copyFileSync(hscPath, path.join(dir, 'vorn.hsc'));
  fs.writeFileSync(path.join(dir, 'tables.script'), todayForScript() +
      'until Menu\nwait 1\nkey ESC\nwait 1\nclick 95 95\nuntil NextChoice\nwait 0.5\n' +
      'shot tables.png\n');
  const run = spawnSync(nativeVorn, ['--headless', '--script', 'tables.script', '--data-dir',
                                     path.resolve(dataDir), '--save-dir', '.'],
                        { cwd: dir, encoding: 'utf8' });
  if (run.status !== 0) {
    fail(`the native rankings run failed (${run.status ?? run.signal}): ${run.stderr}`);
  }
  return readPng(path.join(dir, 'tables.png')).data;
}

async function playFirstMatch(page, url) {
  await startGame(page, url);
  await waitForPhase(page, 'Title');
  await page.waitForFunction(() => {
    const pixels = document.getElementById('screen').getContext('2d')
                       .getImageData(0, 0, 640, 480).data;
    return pixels.some((value, i) => i % 4 !== 3 && value !== 0);
  }, null, { timeout });
  await waitForPhase(page, 'Menu');
  // The click that started the game started the audio: the title tune sounds at once.
  await page.waitForFunction(() => Module.vornFigures.firstSoundMs !== null, null, { timeout });
  const soundAfterMs = await page.evaluate(
      () => Module.vornFigures.firstSoundMs - Module.vornFigures.playStartMs);
  if (soundAfterMs > 1000) {
    fail(`the title tune was first heard ${soundAfterMs} ms after the click`);
  }
  await enterMatch(page, player);
  await moveScreen(page, 635, 2);
  await page.waitForTimeout(300);
  const empty = await canvasPixels(page);
  const count = await phaseCount(page);
  await clickScreen(page, 311, 230);  // cell (16, 12)
  await moveScreen(page, 635, 2);
  await waitForPhase(page, 'HumanInput', count);
  await page.waitForTimeout(300);
  const board = await canvasPixels(page);
  const cells = changedCells(empty, board);
  const human = cells.find((c) => c.x === 16 && c.y === 12);
  const others = cells.filter((c) => c !== human);
  if (!human || !(human.colour.b > 100 && human.colour.b > human.colour.r + 40)) {
    fail(`no blue stone on cell (16, 12): ${JSON.stringify(cells)}`);
  }
  const red = (c) => c.colour.r > 100 && c.colour.g < 90 && c.colour.b < 90;
  if (others.length !== 1 || !red(others[0])) {
    fail(`not exactly one red answer of Vedez: ${JSON.stringify(cells)}`);
  }
  console.log(`board: blue stone at (16, 12), Vedez answered at (${others[0].x}, ${others[0].y})`);
  if (process.env.VORN_SCREENSHOT_DIR) {
    await page.screenshot({ path: path.join(process.env.VORN_SCREENSHOT_DIR, 'browser.png') });
  }
  return board;
}

async function checkScreenshotKey(page, board) {
  const downloading = page.waitForEvent('download', { timeout });
  await page.keyboard.press('F12');
  const download = await downloading;
  if (download.suggestedFilename() !== 'vorn-0001.png') {
    fail(`F12 offered ${download.suggestedFilename()}`);
  }
  const file = path.join(workDir, 'f12.png');
  await download.saveAs(file);
  const shot = readPng(file);
  const difference = sameOutsideCorner(shot.data, board);
  if (shot.width !== 640 || shot.height !== 480 || difference) {
    fail(`F12's picture is not the canvas (${shot.width} x ${shot.height}, differs at ${difference})`);
  }
}

// Clicks spread-out cells until the match ends, then takes the result screen to the choice.
async function playOut(page) {
  const waiting = ['HumanInput', 'MatchEnd', 'WinnerShown', 'LostMessage', 'Draw', 'Scoring'];
  for (let y = 2; y <= 23 && (await currentPhase(page)) === 'HumanInput'; y += 3) {
    for (let x = 2; x <= 31 && (await currentPhase(page)) === 'HumanInput'; x += 3) {
      // As a player would: the game reads the mouse a moment after it enters the phase.
      await page.waitForTimeout(400);
      const count = await phaseCount(page);
      await clickScreen(page, 20 * x - 9, 20 * y - 10);
      // A taken cell leaves the game waiting where it was.
      const taken = await waitForPhase(page, 'ComputerTurn', count, 500).then(() => true,
                                                                               () => false);
      if (taken) {
        await waitForPhase(page, waiting, count + 1);
      }
    }
  }
  const ending = await currentPhase(page);
  const count = await phaseCount(page) - 1;
  await waitForPhase(page, ['MatchEnd', 'Scoring'], count);
  await page.waitForTimeout(1000);
  if (!(await page.evaluate((n) => Module.vornPhases.slice(n).includes('Scoring'), count))) {
    // The blink of Vedez's five goes on until a click.
    await moveScreen(page, 400, 300);
    await page.mouse.down();
    await waitForPhase(page, 'Scoring', count);
    await page.mouse.up();
  }
  // After a win the result waits for a key.
  if (!(await waitForPhase(page, 'NextChoice', count, 4000).then(() => true, () => false))) {
    await page.keyboard.press('Space');
    await waitForPhase(page, 'NextChoice', count);
  }
  console.log(`match: played out (${ending})`);
}

async function checkSecondTab(context, page, url) {
  const second = await context.newPage();
  await second.goto(url);
  await second.waitForSelector('#overlay.error', { timeout });
  const text = await second.textContent('#overlay');
  if (!text.includes('already open in another tab')) {
    fail(`the second tab says "${text}"`);
  }
  await second.close();
  // A tab in the background gets its timers slowed down; the game's tab is the front one.
  await page.bringToFront();
}

async function checkRankingsAfterReload(page) {
  await page.reload();
  await page.waitForSelector('#overlay.start', { timeout });
  await page.click('#overlay');
  await waitForPhase(page, 'Menu');
  await page.keyboard.press('Escape');
  await page.waitForTimeout(1000);
  await clickScreen(page, 95, 95);  // the table field
  await waitForPhase(page, 'NextChoice');
  await page.waitForTimeout(500);
  const shown = await canvasPixels(page);

  const downloading = page.waitForEvent('download', { timeout });
  await page.click('#download-hsc');
  const hscPath = path.join(workDir, 'vorn.hsc');
  await (await downloading).saveAs(hscPath);
  // The menu keeps names in capitals.
  if (!fs.readFileSync(hscPath).includes(Buffer.from(player.toUpperCase()))) {
    fail(`the stored vorn.hsc does not hold ${player}`);
  }
  const difference = sameOutsideCorner(shown, nativeRankings(hscPath));
  if (difference) {
    fail(`the rankings shown differ from the native game's at ${difference}`);
  }
}

// The native game's one-line message for a strip file holding `bytes`, its folder left out.
function nativeStripMessage(name, bytes) {
  const dir = path.join(workDir, 'damaged');
  fs.rmSync(dir, { recursive: true, force: true });
  fs.cpSync(dataDir, path.join(dir, 'data'), { recursive: true });
  fs.writeFileSync(path.join(dir, 'data', name), bytes);
  fs.writeFileSync(path.join(dir, 'start.script'), 'until Menu\n');
  const run = spawnSync(nativeVorn, ['--headless', '--script', 'start.script', '--data-dir', 'data',
                                     '--save-dir', '.'], { cwd: dir, encoding: 'utf8' });
  const line = run.stderr.split('\n')[0];
  return line.slice(line.indexOf(name));
}

async function tapScreen(page, x, y) {
  const point = await pagePoint(page, x, y);
  await page.touchscreen.tap(point.x, point.y);
}

async function checkTouch(browser, url) {
  const context = await browser.newContext({ viewport: { width: 680, height: 520 },
                                             hasTouch: true, isMobile: true });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForSelector('#overlay.start', { timeout });
  await page.tap('#overlay');
  await waitForPhase(page, 'Menu');
  await page.keyboard.press('Escape');
  await page.waitForTimeout(1000);
  await tapScreen(page, 315, 215);  // the name field
  if (!(await page.evaluate(() => document.activeElement.id === 'keyboard'))) {
    fail('a tap on the name field did not open the on-screen keyboard');
  }
  for (const letter of 'Tapper') {
    await page.keyboard.insertText(letter);  // as an on-screen keyboard types: text only
    await page.waitForTimeout(150);
  }
  await page.keyboard.press('Enter');
  await waitForPhase(page, 'HumanInput');
  await page.waitForTimeout(400);
  const empty = await canvasPixels(page);
  const count = await phaseCount(page);
  await tapScreen(page, 311, 230);  // cell (16, 12)
  await waitForPhase(page, 'HumanInput', count);
  await page.waitForTimeout(300);
  const human = changedCells(empty, await canvasPixels(page)).find((c) => c.x === 16 && c.y === 12);
  if (!human || !(human.colour.b > 100 && human.colour.b > human.colour.r + 40)) {
    fail('a tap on cell (16, 12) placed no blue stone there');
  }
  await context.close();
}

async function checkDamagedStrip(browser, url) {
  const context = await browser.newContext({ viewport: { width: 680, height: 520 } });
  const page = await context.newPage();
  const name = 'vorn_11.dat';
  const bytes = [1, 2, 3];
  await page.goto(url);
  await page.waitForSelector('#overlay.start', { timeout });
  await page.evaluate(([file, content]) => Module.FS.writeFile('/data/' + file,
                                                               new Uint8Array(content)),
                      [name, bytes]);
  await page.click('#overlay');
  await page.waitForSelector('#overlay.error', { timeout });
  const shown = await page.textContent('#overlay');
  const expected = nativeStripMessage(name, Buffer.from(bytes));
  if (shown !== '/data/' + expected) {
    fail(`a damaged strip shows "${shown}", the native game says "${expected}"`);
  }
  await context.close();
}

const { server, url } = await startServer(serverJs, pageDir);
const browser = await launchChromium(chromium);
const errors = [];
let status = 0;
let page = null;
try {
  const context = await browser.newContext({ viewport: { width: 680, height: 520 },
                                             acceptDownloads: true });
  page = await context.newPage();
  page.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
  page.on('pageerror', (error) => errors.push(error.message));

  const board = await playFirstMatch(page, url);
  await checkScreenshotKey(page, board);
  await checkSecondTab(context, page, url);
  await playOut(page);
  await page.keyboard.press('F4');
  await page.waitForSelector('#overlay.again', { timeout });
  await checkRankingsAfterReload(page);
  await checkTouch(browser, url);
  await checkDamagedStrip(browser, url);
  if (errors.length > 0) {
    fail(`the console showed errors:\n  ${errors.join('\n  ')}`);
  }
  console.log('page: played, saved, reloaded, showed the rankings, took taps and on-screen ' +
              'typing, and showed a damaged strip\'s message, with no console error');
} catch (error) {
  const phase = page ? await currentPhase(page).catch(() => '?') : '?';
  console.error(`page test failed in phase ${phase}: ${error.message}`);
  status = 1;
} finally {
  await browser.close();
  server.kill();
}
process.exit(status);
