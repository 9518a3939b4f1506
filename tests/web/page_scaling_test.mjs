// The picture at device pixel ratios 1, 1.25, 1.5, 2 and 3: filling the window, sharp, and
// every screen pixel within reach of the mouse.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Usage: node page_scaling_test.mjs PAGE_DIR SERVER_JS NATIVE_VORN DATA_DIR WORK_DIR NPM_DIR
// At each ratio the menu is looked at in a window where a whole number of device pixels per
// screen pixel fills it, and in a 900 x 700 one where none does. The page's screenshot in
// device pixels must show the game's picture as clean blocks in the first, and in the
// second fill the window with every device pixel inside a screen pixel's block (one whose
// neighbours both lie in the same block) exactly that pixel's colour: a smooth step down
// blurs the blocks' edges only. A mouse moved to one device pixel in each of the 640 columns
// and 480 rows must reach the game as that column and row, as the desktop maps them.
import path from 'node:path';
import { createRequire } from 'node:module';
import { startServer } from './serve_page.mjs';
import {
  launchChromium, fail, openMenu, recordGameInput, takenInput, waitForTakenInput,
} from './page_kit.mjs';

const [pageDir, serverJs, , , , npmDir] = process.argv.slice(2);
const { chromium } = createRequire(path.resolve(npmDir, 'package.json'))('playwright-core');

// Ratio, and a window in which `whole` device pixels per screen pixel just fill its width.
const cases = [
  { ratio: 1, whole: 1 },
  { ratio: 1.25, whole: 1 },  // 512 CSS pixels for 640 columns: only fractional ones reach all
  { ratio: 1.5, whole: 3 },
  { ratio: 2, whole: 2 },
  { ratio: 3, whole: 3 },
];
const footerRoom = 60;

// Where the picture lies in the page's device pixels, and its scale.
async function pictureBox(page, ratio) {
  const rect = await page.evaluate(() => Module.vornPictureRect());
  const box = { left: Math.round(rect.left * ratio), top: Math.round(rect.top * ratio),
                width: Math.round(rect.width * ratio), height: Math.round(rect.height * ratio) };
  return { ...box, scaleX: box.width / 640, scaleY: box.height / 480 };
}

// Compares the screenshot with the game's picture in the page itself: the pixels inside
// screen pixels' blocks that differ, and how many were compared.
async function compareShot(page, picture) {
  const before = await page.evaluate(() => Array.from(Module.vornScreenPixels()).join());
  const shot = await page.screenshot({ scale: 'device' });
  return page.evaluate(async ([png, box, frameBefore]) => {
    const frame = Module.vornScreenPixels();
    if (Array.from(frame).join() !== frameBefore) {
      return { changed: true };
    }
    const blob = await (await fetch('data:image/png;base64,' + png)).blob();
    const bitmap = await createImageBitmap(blob, { colorSpaceConversion: 'none' });
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const shown = context.getImageData(box.left, box.top, box.width, box.height).data;
    // A device pixel whose centre lies half a device pixel or more inside its screen
    // pixel's block; a step down from a whole-number step up blends only the others.
    const cell = (d, scale) => Math.floor((d + 0.5) / scale);
    const inside = (d, scale) => {
      const fromEdge = (d + 0.5) - cell(d, scale) * scale;
      return fromEdge >= 0.5 && scale - fromEdge >= 0.5;
    };
    const whole = Number.isInteger(box.scaleX) && box.scaleX === box.scaleY;
    let compared = 0;
    let differing = 0;
    let first = null;
    for (let y = 0; y < box.height; ++y) {
      for (let x = 0; x < box.width; ++x) {
        if (!whole && !(inside(x, box.scaleX) && inside(y, box.scaleY))) {
          continue;
        }
        const s = (cell(y, box.scaleY) * 640 + cell(x, box.scaleX)) * 4;
        const d = (y * box.width + x) * 4;
        ++compared;
        if (shown[d] !== frame[s] || shown[d + 1] !== frame[s + 1] || shown[d + 2] !== frame[s + 2]) {
          ++differing;
          first = first || `device (${x}, ${y})`;
        }
      }
    }
    return { compared, differing, first };
  }, [shot.toString('base64'), picture, before]);
}

// The middle device pixel of every column along row 240, then of every row along column
// 320, as page points.
function sweepPoints(picture, ratio) {
  const centre = (cell, scale) => Math.floor((cell + 0.5) * scale) + 0.5;
  const point = (x, y) => [(picture.left + centre(x, picture.scaleX)) / ratio,
                           (picture.top + centre(y, picture.scaleY)) / ratio];
  const points = [];
  for (let x = 0; x < 640; ++x) {
    points.push(point(x, 240));
  }
  for (let y = 0; y < 480; ++y) {
    points.push(point(320, y));
  }
  return points;
}

// The columns and rows the game is told for mouse moves to the sweep's points. Chromium
// takes some 16 ms for each move it is sent, so the page is handed the pointer events those
// moves make (the fractional positions checked by `checkRealMoves`) directly.
async function sweep(page, picture, ratio) {
  const points = sweepPoints(picture, ratio);
  await recordGameInput(page);
  await page.evaluate((all) => {
    const canvas = document.getElementById('screen');
    for (const [clientX, clientY] of all) {
      canvas.dispatchEvent(new PointerEvent('pointermove', {
        clientX, clientY, pointerType: 'mouse', bubbles: true,
      }));
    }
  }, points);
  await waitForTakenInput(page, points.length);
  const moves = (await takenInput(page)).filter((event) => event.kind === 3);
  return {
    columns: moves.slice(0, 640).map((event) => event.a),
    rows: moves.slice(640, 1120).map((event) => event.b),
  };
}

// Real mouse moves to the first columns' and rows' device pixels must reach the game as
// those columns and rows: with whole CSS pixels, at 125 % some of them cannot.
async function checkRealMoves(page, picture, ratio) {
  const points = sweepPoints(picture, ratio);
  const chosen = [...points.slice(0, 12), ...points.slice(640, 652)];
  await recordGameInput(page);
  for (const [x, y] of chosen) {
    await page.mouse.move(x, y);
  }
  await waitForTakenInput(page, chosen.length);
  const moves = (await takenInput(page)).filter((event) => event.kind === 3);
  const reached = [...moves.slice(0, 12).map((e) => e.a), ...moves.slice(12, 24).map((e) => e.b)];
  const expected = [...Array(12).keys(), ...Array(12).keys()];
  if (reached.join() !== expected.join()) {
    return `mouse moves to the first columns and rows reached ${reached.join(' ')}`;
  }
  return null;
}

function firstMiss(values, count) {
  const miss = [...Array(count).keys()].findIndex((i) => values[i] !== i);
  return miss < 0 ? null : `${miss} reached as ${values[miss]}`;
}

async function checkWindow(page, ratio, label, expectWhole) {
  const picture = await pictureBox(page, ratio);
  const room = await page.evaluate(() => document.getElementById('stage')
                                             .getBoundingClientRect().toJSON());
  const fits = Math.min(Math.floor(room.width * ratio) / 640, Math.floor(room.height * ratio) / 480);
  const problems = [];
  if (picture.width < Math.floor(640 * fits) - 1 || picture.height < Math.floor(480 * fits) - 1) {
    problems.push(`the picture is ${picture.width} x ${picture.height} device pixels where ` +
                  `${Math.floor(640 * fits)} x ${Math.floor(480 * fits)} fit`);
  }
  if (expectWhole !== Number.isInteger(picture.scaleX)) {
    problems.push(`the scale is ${picture.scaleX}`);
  }
  const shot = await compareShot(page, picture);
  if (shot.changed) {
    fail(`${label}: the picture changed while it was looked at`);
  }
  if (shot.differing > 0) {
    problems.push(`${shot.differing} of ${shot.compared} device pixels are not their screen ` +
                  `pixel's colour, the first at ${shot.first}`);
  }
  const reached = await sweep(page, picture, ratio);
  const columnMiss = firstMiss(reached.columns, 640);
  const rowMiss = firstMiss(reached.rows, 480);
  if (columnMiss || rowMiss) {
    problems.push(`not every pixel is reached: column ${columnMiss}, row ${rowMiss}`);
  }
  const realMiss = await checkRealMoves(page, picture, ratio);
  if (realMiss) {
    problems.push(realMiss);
  }
  console.log(`${label}: ${picture.width} x ${picture.height} device pixels ` +
              `(${picture.scaleX.toFixed(3)} per screen pixel), ${shot.compared} checked` +
              (problems.length > 0 ? `: ${problems.join('; ')}` : ', every column and row reached'));
  return problems.length;
}

const { server, url } = await startServer(serverJs, pageDir);
const browser = await launchChromium(chromium);
let status = 0;
let failures = 0;
try {
  for (const { ratio, whole } of cases) {
    const width = 640 * whole / ratio;
    const height = Math.ceil(480 * whole / ratio) + footerRoom;
    const { context, page } = await openMenu(browser, url, {
      viewport: { width, height }, deviceScaleFactor: ratio,
    });
    failures += await checkWindow(page, ratio, `ratio ${ratio}, ${width} x ${height}`, true);
    await page.setViewportSize({ width: 900, height: 700 });
    await page.waitForTimeout(300);
    failures += await checkWindow(page, ratio, `ratio ${ratio}, 900 x 700`, false);
    await context.close();
  }
  if (failures > 0) {
    fail(`${failures} faults in the pictures above`);
  }
} catch (error) {
  console.error(`page scaling test failed: ${error.message}`);
  status = 1;
} finally {
  await browser.close();
  server.kill();
}
process.exit(status);
