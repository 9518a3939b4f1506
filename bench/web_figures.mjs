// Measures the page in Debian's chromium: first-visit bytes, navigation to the title, the
// browser's CPU while the menu waits, the audio's lag behind the game's clock, the stone
// sound's onset after a silence, and the cost of converting to a 44,100 Hz context.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Usage: node web_figures.mjs PAGE_DIR SERVER_JS NPM_DIR [SECONDS]   (run by web_report.sh)
import fs from 'node:fs';
import os from 'node:os';
import { createRequire } from 'node:module';
import path from 'node:path';
import { startServer } from '../tests/web/serve_page.mjs';
import { launchChromium, enterMatch, stoneSoundLagMs } from '../tests/web/page_kit.mjs';

const [pageDir, serverJs, npmDir, secondsArgument] = process.argv.slice(2);
const cpuSeconds = Number(secondsArgument || 10);
const { chromium } = createRequire(path.resolve(npmDir, 'package.json'))('playwright-core');
const timeout = 30000;

// CPU seconds (user and system) of the descendants of a process, from /proc, but for the
// ones in `left out`.
function treeCpuSeconds(rootPid, leftOut) {
  const ticksPerSecond = 100;
  const parents = new Map();
  const ticks = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) {
      continue;
    }
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(entry), Number(fields[1]));
      ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
    } catch {
      // the process ended meanwhile
    }
  }
  const inTree = (pid) => {
    for (let p = pid; p > 1; p = parents.get(p)) {
      if (p === rootPid) {
        return true;
      }
    }
    return false;
  };
  let total = 0;
  for (const [pid, used] of ticks) {
    if (pid !== rootPid && !leftOut.includes(pid) && inTree(pid)) {
      total += used;
    }
  }
  return total / ticksPerSecond;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

const { server, url } = await startServer(serverJs, pageDir);
const browser = await launchChromium(chromium);
// Playwright started chromium as a child of this process, beside the server.
async function browserCpuPercent(page) {
  const before = treeCpuSeconds(process.pid, [server.pid]);
  await page.waitForTimeout(cpuSeconds * 1000);
  return (treeCpuSeconds(process.pid, [server.pid]) - before) / cpuSeconds * 100;
}

// What chromium costs with a one-line HTML page open, served the same way.
async function idlePagePercent() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vorn-idle-'));
  fs.writeFileSync(path.join(folder, 'index.html'), '<!doctype html><p>idle</p>\n');
  const idle = await startServer(serverJs, folder);
  const context = await browser.newContext();
  const idlePage = await context.newPage();
  await idlePage.goto(idle.url);
  await idlePage.waitForTimeout(3000);
  const before = treeCpuSeconds(process.pid, [server.pid, idle.server.pid]);
  await idlePage.waitForTimeout(cpuSeconds * 1000);
  const used = treeCpuSeconds(process.pid, [server.pid, idle.server.pid]) - before;
  await context.close();
  idle.server.kill();
  fs.rmSync(folder, { recursive: true, force: true });
  return used / cpuSeconds * 100;
}

// Stone sounds after the stream was suspended by a silence, and with it running.
async function onsetFigures(page) {
  await enterMatch(page, 'Bench');
  const afterSilence = [];
  const running = [];
  for (let round = 0; round < 3; ++round) {
    await page.waitForFunction(() => Module.vornAudio.suspended(), null, { timeout, polling: 10 });
    await page.waitForTimeout(500 * round);
    afterSilence.push(await stoneSoundLagMs(page, 3 + 10 * round, 2));
    await page.waitForTimeout(300);
    running.push(await stoneSoundLagMs(page, 3 + 10 * round, 23));
  }
  // As the figure above counts, up to the device: its own output latency left out.
  const deviceMs = await page.evaluate(() => Module.vornPage.outputLatencyMs());
  const shown = (lags) => lags.map((ms) => (ms === null ? '?' : (ms - deviceMs).toFixed(0)))
                              .join(', ');
  return `after 2 s of silence (the stream suspended) ${shown(afterSilence)} ms; with the ` +
         `stream running ${shown(running)} ms, up to the device`;
}

// The game's audio callback in a context at `rateHz` (44,100 Hz: converted from the chip's
// rate), during the title tune: milliseconds per second of sound.
async function renderCostMs(rateHz) {
  const context = await browser.newContext({ viewport: { width: 680, height: 520 } });
  await context.addInitScript((rate) => {
    const BrowserContext = window.AudioContext;
    window.AudioContext = class extends BrowserContext {
      constructor(options = {}) {
        super({ ...options, sampleRate: rate });
      }
    };
  }, rateHz);
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForSelector('#overlay.start', { timeout });
  await page.evaluate(() => {
    const render = Module._vorn_render_audio;
    window.vornRenderCost = { ms: 0, samples: 0 };
    Module._vorn_render_audio = (out, count) => {
      const start = performance.now();
      render(out, count);
      window.vornRenderCost.ms += performance.now() - start;
      window.vornRenderCost.samples += count;
    };
  });
  await page.click('#overlay');
  await page.waitForFunction(() => Module.vornPhases.includes('Menu'), null, { timeout });
  await page.waitForTimeout(8000);
  const cost = await page.evaluate(() => window.vornRenderCost);
  await context.close();
  return cost.ms / (cost.samples / rateHz);
}

try {
  const baselinePercent = await idlePagePercent();

  const page = await (await browser.newContext({ viewport: { width: 680, height: 520 } })).newPage();
  const transfers = [];
  page.on('requestfinished', (request) => transfers.push(request.sizes()));

  await page.goto(url);
  await page.waitForSelector('#overlay.start', { timeout });
  await page.evaluate(() => {
    Module.vornTrace = [];
  });
  const startShownMs = await page.evaluate(() => performance.now());
  // The title counts as shown when most of a grid of canvas pixels is no longer black.
  const titleShown = page.evaluate(() => new Promise((resolve) => {
    const look = () => {
      const pixels = document.getElementById('screen').getContext('2d')
                         .getImageData(0, 0, 640, 480).data;
      let lit = 0;
      for (let y = 10; y < 480; y += 40) {
        for (let x = 10; x < 640; x += 40) {
          const i = (y * 640 + x) * 4;
          lit += pixels[i] + pixels[i + 1] + pixels[i + 2] > 0 ? 1 : 0;
        }
      }
      if (lit > 96) {
        resolve(performance.now());
      } else {
        requestAnimationFrame(look);
      }
    };
    look();
  }));
  await page.click('#overlay');
  const clickedMs = await page.evaluate(() => Module.vornFigures.playStartMs);
  const titleMs = await titleShown;
  const bytes = (await Promise.all(transfers)).reduce(
      (sum, sizes) => sum + sizes.responseBodySize + sizes.responseHeadersSize, 0);

  // The menu after the title tune and its last release have faded.
  await page.waitForFunction(() => Module.vornPhases.includes('Menu'), null, { timeout });
  await page.waitForTimeout(25000);
  const cpuPercent = await browserCpuPercent(page);

  const figures = await page.evaluate(() => Module.vornFigures);
  const outputMs = await page.evaluate(() => Module.vornPage.outputLatencyMs());
  const spanMs = 512 / 49716 * 1000;
  const lag = figures.audioLagMs.slice(-200);
  // The desktop's figure ends where the samples enter the device's buffer; the browser's
  // output latency is what the device and the system's sound server add after that.
  const audio = lag.length > 0
      ? `${(median(lag) + spanMs).toFixed(1)} ms (${(Math.min(...lag) + spanMs).toFixed(1)} to ` +
        `${(Math.max(...lag) + spanMs).toFixed(1)}), of which the output device ` +
        `${outputMs.toFixed(1)} ms: ${(median(lag) + spanMs - outputMs).toFixed(1)} ms up to ` +
        'the device, as the desktop figure counts'
      : 'not measured (no audio output)';

  const onsets = await onsetFigures(page);
  const nativeRateCost = await renderCostMs(49716);
  const convertedCost = await renderCostMs(44100);

  console.log(`first visit: ${(bytes / 1024).toFixed(0)} KB transferred, ` +
              `${transfers.length} requests (goal: under 1 MB)`);
  console.log(`navigation to the title picture: ${(titleMs / 1000).toFixed(2)} s ` +
              `(start screen at ${(startShownMs / 1000).toFixed(2)} s, click to title ` +
              `${((titleMs - clickedMs) / 1000).toFixed(2)} s; goal: under 1 s)`);
  console.log(`browser CPU at the menu after the tune: ${cpuPercent.toFixed(1)} % of one core ` +
              `(all chromium processes, ${cpuSeconds} s; goal: under 3 %); with a one-line ` +
              `HTML page instead: ${baselinePercent.toFixed(1)} %`);
  console.log(`audio: key-on to the speakers ${audio} (goal: no more than the desktop)`);
  console.log(`stone sound, key-on to the speakers: ${onsets} (goal: the same)`);
  console.log(`audio callback during the title tune: ${nativeRateCost.toFixed(1)} ms per second ` +
              `of sound at 49,716 Hz, ${convertedCost.toFixed(1)} ms at 44,100 Hz (converted)`);
} finally {
  await browser.close();
  server.kill();
}
