// What every page test shares: reading the canvas, pointing at screen pixels, following
// the game's phases, and starting chromium the way this machine needs.
// SPDX-License-Identifier: GPL-2.0-or-later
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { startServer } from './serve_page.mjs';

export const timeout = 20000;

// Debian's chromium; its sandbox refuses to run as root.
export function launchChromium(chromium) {
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [],
  });
}

export function fail(message) {
  throw new Error(message);
}

export async function canvasPixels(page) {
  const data = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const pixels = canvas.getContext('2d').getImageData(0, 0, 640, 480).data;
    return Array.from(pixels);
  });
  return Buffer.from(data);
}

export function pixelAt(rgba, x, y) {
  const i = (y * 640 + x) * 4;
  return { r: rgba[i], g: rgba[i + 1], b: rgba[i + 2] };
}

// A point on the screen (640 x 480) as a point on the page.
export async function pagePoint(page, x, y) {
  const box = await page.locator('#screen').boundingBox();
  return { x: box.x + (x + 0.5) * box.width / 640, y: box.y + (y + 0.5) * box.height / 480 };
}

export async function clickScreen(page, x, y) {
  const point = await pagePoint(page, x, y);
  await page.mouse.click(point.x, point.y);
}

export async function moveScreen(page, x, y) {
  const point = await pagePoint(page, x, y);
  await page.mouse.move(point.x, point.y);
}

// The page lists every phase the game entered: a phase passed through between two looks
// is still seen.
export async function phaseCount(page) {
  return page.evaluate(() => Module.vornPhases.length);
}

export async function currentPhase(page) {
  return page.evaluate(() => Module.vornPhases[Module.vornPhases.length - 1]);
}

// Waits until the game has entered one of `phases` after the first `afterCount` phases.
export async function waitForPhase(page, phases, afterCount = 0, wait = timeout) {
  const names = [].concat(phases);
  await page.waitForFunction(([wanted, count]) => typeof Module === 'object' &&
      Module.vornPhases && Module.vornPhases.slice(count).some((p) => wanted.includes(p)),
                             [names, afterCount], { timeout: wait });
}

export async function startGame(page, url) {
  await page.goto(url);
  await page.waitForSelector('#overlay.start', { timeout });
  await page.click('#overlay');
}

// The screen's own pixels, leaving out the corner where the test parks the mouse.
export function sameOutsideCorner(a, b) {
  for (let y = 0; y < 480; ++y) {
    for (let x = 0; x < 640; ++x) {
      const i = (y * 640 + x) * 4;
      if (x >= 620 && y < 25) {
        continue;
      }
      if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) {
        return `(${x}, ${y})`;
      }
    }
  }
  return null;
}

// The cells whose stone spot changed between two pictures of the board.
export function changedCells(before, after) {
  const cells = [];
  for (let cy = 1; cy <= 24; ++cy) {
    for (let cx = 1; cx <= 32; ++cx) {
      const x = 20 * cx - 9 + 4;  // inside the disc, beside its highlight
      const y = 20 * cy - 10 + 4;
      const a = pixelAt(before, x, y);
      const b = pixelAt(after, x, y);
      if ((cx !== 32 || cy !== 1) && (a.r !== b.r || a.g !== b.g || a.b !== b.b)) {
        cells.push({ x: cx, y: cy, colour: b });
      }
    }
  }
  return cells;
}

export function todayForScript() {
  const now = new Date();
  const two = (n) => String(n).padStart(2, '0');
  return `date ${two(now.getMonth() + 1)}-${two(now.getDate())}-${now.getFullYear()}\n` +
         `time ${two(now.getHours())}:${two(now.getMinutes())}:${two(now.getSeconds())}.00\n`;
}

// Starts the game with its trace on: each line goes to `Module.vornTrace` as { ms: the page's
// clock, seconds: the game's clock, line }.
export async function startTracedGame(page, url) {
  await page.goto(url);
  await page.waitForSelector('#overlay.start', { timeout });
  await page.evaluate(() => {
    Module.vornTrace = [];
  });
  await page.click('#overlay');
}

// From the menu's title tune to the player's first turn of a match, as `name`.
export async function enterMatch(page, name) {
  await waitForPhase(page, 'Menu');
  await page.keyboard.press('Escape');  // ends the title tune
  await page.waitForTimeout(1000);
  await page.keyboard.type(name, { delay: 150 });
  await page.waitForTimeout(300);
  await page.keyboard.press('Enter');
  await waitForPhase(page, 'HumanInput');
}

// Clicks cell (x, y) in a traced game (`startTracedGame`): how long after the key-on of
// Vedez's answer its sound reached the speakers (the page's onset figures, from Web Audio's
// output timestamps), or null when it was not heard.
export async function stoneSoundLagMs(page, x, y) {
  const count = await phaseCount(page);
  const traced = await page.evaluate(() => Module.vornTrace.length);
  await clickScreen(page, 20 * x - 9, 20 * y - 10);
  await moveScreen(page, 635, 2);
  await waitForPhase(page, ['HumanInput', 'WinnerShown'], count + 1);
  await page.waitForTimeout(200);
  return page.evaluate((from) => {
    const lines = Module.vornTrace.slice(from);
    const shown = lines.findIndex((entry) => entry.line === 'phase MoveShown');
    const keyOn = shown >= 0 && lines.slice(shown).find((entry) => entry.line === 'fm 176 46');
    const onset = keyOn && Module.vornFigures.soundOnsetsMs.find((ms) => ms > keyOn.ms - 5);
    return onset ? onset - keyOn.ms : null;
  }, traced);
}

// The native game's headless run of `script` in a fresh folder `dir`: its trace lines as
// { seconds, line }, and the folder, where the script's recordings are.
export function runNative(nativeVorn, dataDir, dir, script) {
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, 'run.script'), script);
  const run = spawnSync(nativeVorn, ['--headless', '--script', 'run.script', '--trace', 'run.trace',
                                     '--data-dir', path.resolve(dataDir), '--save-dir', '.'],
                        { cwd: dir, encoding: 'utf8' });
  if (run.status !== 0) {
    fail(`the native run failed (${run.status ?? run.signal}): ${run.stderr}`);
  }
  const lines = fs.readFileSync(path.join(dir, 'run.trace'), 'utf8').trim().split('\n');
  const trace = lines.map((text) => {
    const space = text.indexOf(' ');
    return { seconds: Number(text.slice(0, space)), line: text.slice(space + 1) };
  });
  return { trace, dir };
}

// Runs a page test: `body({ browser, url, state })` with the project's server and chromium,
// where the body keeps the page it drives in `state.page`, so that a failure names the
// phase the game was in. Exits with 0 or, after one line saying why, 1.
export async function runPageTest(chromium, serverJs, pageDir, body) {
  const { server, url } = await startServer(serverJs, pageDir);
  const browser = await launchChromium(chromium);
  const state = { page: null };
  let status = 0;
  try {
    await body({ browser, url, state });
  } catch (error) {
    const phase = state.page ? await currentPhase(state.page).catch(() => '?') : '?';
    console.error(`page test failed in phase ${phase}: ${error.message}`);
    status = 1;
  } finally {
    await browser.close();
    server.kill();
  }
  process.exit(status);
}
