// What every page test shares: reading the canvas, pointing at screen pixels, following
// the game's phases, and starting chromium the way this machine needs.
// SPDX-License-Identifier: GPL-2.0-or-later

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

// The game's 640 x 480 picture as the page was last given it (the canvas shows it scaled).
// Sent as base64: an array of 1.2 million numbers takes the protocol seconds.
export async function canvasPixels(page) {
  const data = await page.evaluate(() => {
    const pixels = Module.vornScreenPixels();
    let text = '';
    for (let i = 0; i < pixels.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, pixels.subarray(i, i + 0x8000));
    }
    return btoa(text);
  });
  return Buffer.from(data, 'base64');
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

// The page tests' common start: the arguments every page_*_test.mjs gets, playwright-core
// from NPM_DIR, the project's server on a free port and one chromium.
export async function openPageTests(argv) {
  const { createRequire } = await import('node:module');
  const path = await import('node:path');
  const { startServer } = await import('./serve_page.mjs');
  const [pageDir, serverJs, nativeVorn, dataDir, workDir, npmDir] = argv.slice(2);
  const { chromium } = createRequire(path.resolve(npmDir, 'package.json'))('playwright-core');
  const { server, url } = await startServer(serverJs, pageDir);
  const browser = await launchChromium(chromium);
  return { browser, server, url, pageDir, nativeVorn, dataDir, workDir };
}

// Runs each case in a context of its own; prints how each went, and exits 1 when any failed.
export async function runCases(tests, cases) {
  let status = 0;
  try {
    for (const [name, body] of cases) {
      const context = await tests.browser.newContext({ viewport: { width: 680, height: 560 },
                                                       acceptDownloads: true });
      try {
        await body(context);
        console.log(`${name}: passed`);
      } catch (error) {
        console.error(`${name}: failed: ${error.message.split('\n')[0]}`);
        status = 1;
      } finally {
        await context.close();
      }
    }
  } finally {
    await tests.browser.close();
    tests.server.kill();
  }
  process.exit(status);
}

// The page's own console lines (warnings and errors), without the browser's network log and
// its notes on deprecated interfaces.
export function watchConsole(page) {
  const lines = [];
  page.on('console', (message) => {
    const text = message.text();
    if ((message.type() === 'warning' || message.type() === 'error') &&
        !text.startsWith('Failed to load resource') && !text.includes('is deprecated')) {
      lines.push(text);
    }
  });
  page.on('pageerror', (error) => lines.push('uncaught: ' + error.message));
  return lines;
}

export async function overlayText(page, kind) {
  await page.waitForSelector(`#overlay.${kind}`, { timeout });
  return page.textContent('#overlay');
}

// Starts the game and waits for its menu, with the title tune ended.
export async function playToMenu(page, url) {
  await startGame(page, url);
  await waitForPhase(page, 'Menu');
  await page.keyboard.press('Escape');
}

// vorn.hsc as this tab's game sees it, or null.
export async function storedTable(page) {
  const bytes = await page.evaluate(() => (Module.FS.analyzePath('/save/vorn.hsc').exists
      ? Array.from(Module.FS.readFile('/save/vorn.hsc')) : null));
  return bytes && Buffer.from(bytes);
}

// From now on the page keeps every input event the game takes from it (as
// `{ kind, a, b, text, atMs }`: kind 1 a key, 2 typed text, 3 a move to (a, b), 4 button a
// going down when b is 1), for `takenInput`.
export async function recordGameInput(page) {
  await page.evaluate(() => {
    Module.vornTaken = [];
    if (!Module.vornPage.untracedTakeEvent) {
      Module.vornPage.untracedTakeEvent = Module.vornPage.takeEvent;
      Module.vornPage.takeEvent = () => {
        const event = Module.vornPage.untracedTakeEvent();
        if (event) {
          Module.vornTaken.push({ ...event, atMs: performance.now() });
        }
        return event;
      };
    }
  });
}

export async function takenInput(page) {
  return page.evaluate(() => Module.vornTaken);
}

// Waits until the game has taken `count` input events since recording began, or `wait` ms
// have passed: whether it has.
export async function waitForTakenInput(page, count, wait = 5000) {
  return page.waitForFunction((n) => Module.vornTaken.length >= n, count, { timeout: wait })
      .then(() => true, () => false);
}

// Starts the game in a fresh context and ends the title tune, so that the menu stands still.
export async function openMenu(browser, url, contextOptions, tap = false) {
  const context = await browser.newContext(contextOptions);
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForSelector('#overlay.start', { timeout });
  await (tap ? page.tap('#overlay') : page.click('#overlay'));
  await waitForPhase(page, 'Menu');
  await page.keyboard.press('Escape');
  await page.waitForTimeout(800);
  return { context, page };
}
