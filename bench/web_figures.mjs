// Measures the page in Debian's chromium: first-visit bytes, navigation to the title and its
// parts, CPU and wakes while the menu and the board wait beside a one-line page open in the
// same browser, memory, the audio's lag behind the game's clock, the stone sound's onset after
// a silence, and the cost of converting to a 44,100 Hz context.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Usage: node web_figures.mjs PAGE_DIR SERVER_JS NPM_DIR [SECONDS]   (run by web_report.sh)
import fs from 'node:fs';
import os from 'node:os';
import { createRequire } from 'node:module';
import path from 'node:path';
import { startServer } from '../tests/web/serve_page.mjs';
import { launchChromium, enterMatch, stoneSoundLagMs } from '../tests/web/page_kit.mjs';
import { chromiumProcesses, usedBetween } from './web_processes.mjs';

const [pageDir, serverJs, npmDir, secondsArgument] = process.argv.slice(2);
const cpuSeconds = Number(secondsArgument || 10);
const { chromium } = createRequire(path.resolve(npmDir, 'package.json'))('playwright-core');
const timeout = 30000;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// A figure beside its quiet figure (the one-line page's, taken over the same seconds) and
// their ratio.
function besideQuiet(value, quiet, digits, unit) {
  const ratio = quiet > 0 ? `${(value / quiet).toFixed(1)} times` : 'no ratio (quiet figure 0)';
  return `${value.toFixed(digits)}${unit} | quiet ${quiet.toFixed(digits)}${unit} | ${ratio}`;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const { server, url } = await startServer(serverJs, pageDir);
const quietFolder = fs.mkdtempSync(path.join(os.tmpdir(), 'vorn-quiet-'));
fs.writeFileSync(path.join(quietFolder, 'index.html'), '<!doctype html><p>idle</p>\n');
const quiet = await startServer(serverJs, quietFolder);
const servers = [server.pid, quiet.server.pid];
const browser = await launchChromium(chromium);
const launchedMs = Date.now();
const sinceLaunchMs = () => Date.now() - launchedMs;
const readProcesses = () => chromiumProcesses(process.pid, servers);

// The renderer of a page: the one whose CPU time grows most while the page spins, each of
// three times (chromium keeps spare renderers, and others may work meanwhile).
async function rendererOf(page) {
  const spinMs = 200;
  const used = new Map();
  for (let round = 0; round < 3; ++round) {
    const before = readProcesses();
    await page.evaluate((ms) => {
      const until = performance.now() + ms;
      while (performance.now() < until) {
        // spinning
      }
    }, spinMs);
    for (const [pid, now] of readProcesses()) {
      const grownMs = (now.cpuNs - (before.get(pid) || { cpuNs: 0 }).cpuNs) / 1e6;
      if (now.kind === 'renderer' && (round === 0 || used.has(pid)) && grownMs >= spinMs / 3) {
        used.set(pid, (used.get(pid) || 0) + grownMs);
      } else {
        used.delete(pid);
      }
    }
  }
  const found = [...used].sort((a, b) => b[1] - a[1])[0];
  if (!found) {
    throw new Error('cannot tell the page\'s renderer');
  }
  return found[0];
}

// The game's renderer and the one-line page's over the same `seconds`, every process left
// alone meanwhile (no call into a page): CPU, wakes, and the busiest second of each.
async function sideBySide(game, quietPid, seconds) {
  const readings = [readProcesses()];
  for (let second = 0; second < seconds; ++second) {
    await sleep(1000);
    readings.push(readProcesses());
  }
  const over = (pid, from, to) => usedBetween(readings[from], readings[to], to - from,
                                              (candidate) => candidate === pid);
  const busiest = (pid) => Math.max(...readings.slice(1)
      .map((_, i) => over(pid, i, i + 1).percent));
  const rest = usedBetween(readings[0], readings[seconds], seconds,
                           (pid, p) => pid !== game && pid !== quietPid);
  return {
    game: { ...over(game, 0, seconds), busiest: busiest(game) },
    quiet: { ...over(quietPid, 0, seconds), busiest: busiest(quietPid) },
    rest,
  };
}

// The game's own part of a stretch: how often the browser resumed it and how long it ran.
async function gameRuns(page) {
  return page.evaluate(() => ({
    resumes: Module.vornFigures.gameResumes, ms: Module.vornFigures.gameRunMs,
  }));
}

function showStretch(name, measured, runsBefore, runsAfter, seconds) {
  const lines = [
    `${name}: renderer CPU ${besideQuiet(measured.game.percent, measured.quiet.percent, 3, ' %')}`,
    `${name}: renderer wakes ${besideQuiet(measured.game.perSecond, measured.quiet.perSecond, 1,
                                           ' a second')}`,
    `${name}: busiest second ` +
        besideQuiet(measured.game.busiest, measured.quiet.busiest, 2, ' %'),
    `${name}: chromium's other processes (browser, GPU, audio service; shared by both pages) ` +
        `${measured.rest.percent.toFixed(3)} %`,
  ];
  if (runsBefore.resumes !== undefined) {
    const resumes = runsAfter.resumes - runsBefore.resumes;
    const ms = runsAfter.ms - runsBefore.ms;
    lines.push(`${name}: the game resumed ${(resumes / seconds).toFixed(1)} times a second, ` +
               `running ${(ms / seconds).toFixed(2)} ms a second` +
               (resumes > 0 ? ` (${(ms / resumes).toFixed(3)} ms each)` : ''));
  }
  return lines.join('\n');
}

// A renderer's resident memory in MB: all of it, and its own (not shared with chromium's
// other processes).
function residentMb(pid) {
  const found = readProcesses().get(pid) || { rssKb: 0, ownKb: 0 };
  return { all: found.rssKb / 1024, own: found.ownKb / 1024 };
}

// Stone sounds after the stream was suspended by a silence, and with it running.
async function onsetFigures(page) {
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
  const upToDevice = (lags) => lags.filter((ms) => ms !== null).map((ms) => ms - deviceMs);
  const shown = (lags) => lags.map((ms) => (ms === null ? '?' : (ms - deviceMs).toFixed(0)))
                              .join(', ');
  const heard = [upToDevice(afterSilence), upToDevice(running)];
  const ratio = heard.every((lags) => lags.length > 0)
      ? `${(median(heard[0]) / median(heard[1])).toFixed(2)} times (medians)` : 'no ratio';
  return `after 2 s of silence (the stream suspended, resumed at the click) ` +
         `${shown(afterSilence)} ms | quiet: with the stream running ${shown(running)} ms | ` +
         `${ratio}; up to the device`;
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

// Chromium starts its own upkeep about half a minute after it is launched, whatever the pages
// do: the browser loads and tidies its profile's databases, then each renderer's JavaScript
// engine runs the garbage collections that shrink its heap once the page has gone quiet
// (twice, some seconds apart). The menu's steady figures are taken after that, and the
// upkeep is measured apart, on both pages alike.
const upkeepFromMs = 24000;
const upkeepUntilMs = 44000;
const afterActivityMs = 20000;

try {
  const quietPage = await (await browser.newContext()).newPage();
  await quietPage.goto(quiet.url);
  const quietPid = await rendererOf(quietPage);
  const quietLoadMs = await quietPage.evaluate(() =>
      performance.getEntriesByType('navigation')[0].loadEventEnd);

  const page = await (await browser.newContext({ viewport: { width: 680, height: 520 } })).newPage();
  const transfers = [];
  page.on('requestfinished', (request) => transfers.push(request.sizes()));

  await page.goto(url);
  await page.waitForSelector('#overlay.start', { timeout });
  await page.evaluate(() => {
    Module.vornTrace = [];
  });
  const startUp = await page.evaluate(() => {
    const took = (name) => {
      const entry = performance.getEntriesByType('resource').find((e) => e.name.endsWith(name));
      return entry ? entry.responseEnd - entry.startTime : null;
    };
    return {
      script: took('vorn.js'), wasm: took('vorn.wasm'), data: took('vorn.data'),
      ready: Module.vornFigures.runtimeReadyMs, startShown: performance.now(),
    };
  });
  const gamePid = await rendererOf(page);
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
        resolve({ ms: performance.now(), gameMs: Module.vornFigures.gameRunMs });
      } else {
        requestAnimationFrame(look);
      }
    };
    look();
  }));
  await page.click('#overlay');
  const clickedMs = await page.evaluate(() => Module.vornFigures.playStartMs);
  const title = await titleShown;
  // Where the game's start-up spends its time: each phase up to the title, from the click.
  const phasesToTitle = await page.evaluate((fromMs) => {
    const phases = Module.vornTrace.filter((entry) => entry.line.startsWith('phase '));
    const upTo = phases.findIndex((entry) => entry.line === 'phase Title');
    return phases.slice(0, upTo + 1)
        .map((entry) => `${entry.line.slice(6)} at ${(entry.ms - fromMs).toFixed(0)} ms`)
        .join(', ');
  }, clickedMs);
  const bytes = (await Promise.all(transfers)).reduce(
      (sum, sizes) => sum + sizes.responseBodySize + sizes.responseHeadersSize, 0);

  // The menu: the title tune, its last release fading, the stream suspended; then
  // chromium's upkeep, then the steady state.
  await page.waitForFunction(() => Module.vornPhases.includes('Menu'), null, { timeout });
  await sleep(Math.max(upkeepFromMs - sinceLaunchMs(), 0));
  let runs = await gameRuns(page);
  const upkeepSeconds = Math.round((upkeepUntilMs - sinceLaunchMs()) / 1000);
  const upkeep = await sideBySide(gamePid, quietPid, upkeepSeconds);
  let runsAfter = await gameRuns(page);
  const upkeepShown = showStretch('chromium\'s upkeep (menu)', upkeep, runs, runsAfter,
                                  upkeepSeconds);
  const menuSuspended = await page.evaluate(() => Module.vornAudio.suspended());
  runs = await gameRuns(page);
  await sleep(1000);
  const menu = await sideBySide(gamePid, quietPid, cpuSeconds);
  runsAfter = await gameRuns(page);
  const menuShown = showStretch('menu after the tune', menu, runs, runsAfter, cpuSeconds);
  const memory = {
    game: residentMb(gamePid), quiet: residentMb(quietPid),
    heap: await page.evaluate(() => Module.HEAP8.length / 1048576),
  };

  // The board waiting for the player's click, once the stream is suspended.
  await enterMatch(page, 'Bench');
  await page.mouse.move(5, 5);
  await page.waitForFunction(() => Module.vornAudio.suspended(), null, { timeout, polling: 100 });
  // The JavaScript engine shrinks its heap some seconds after a page's last activity.
  await sleep(afterActivityMs);
  runs = await gameRuns(page);
  const board = await sideBySide(gamePid, quietPid, cpuSeconds);
  runsAfter = await gameRuns(page);
  const boardShown = showStretch('board waiting for a click', board, runs, runsAfter, cpuSeconds);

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
  // A turn of the browser with no time to wait, as the game takes it and as a chain of zero
  // timers would.
  const turns = await page.evaluate(async () => {
    const links = 100;
    let fromMs = performance.now();
    for (let i = 0; i < links; ++i) {
      await Module.vornPage.wait(0);
    }
    const game = (performance.now() - fromMs) / links;
    fromMs = performance.now();
    for (let i = 0; i < links; ++i) {
      await new Promise((resolve) => setTimeout(resolve, 0));
    }
    return { game, timers: (performance.now() - fromMs) / links };
  });
  // The same bytes compiled again on their own: the part of the start-up that is compiling.
  startUp.compile = await page.evaluate(async () => {
    const bytes = await (await fetch('vorn.wasm')).arrayBuffer();
    const fromMs = performance.now();
    await WebAssembly.compile(bytes);
    return performance.now() - fromMs;
  });
  const nativeRateCost = await renderCostMs(49716);
  const convertedCost = await renderCostMs(44100);

  const seconds = (ms) => `${(ms / 1000).toFixed(2)} s`;
  const milliseconds = (ms) => (typeof ms !== 'number' || Number.isNaN(ms)
      ? '?' : `${ms.toFixed(0)} ms`);
  console.log(`first visit: ${(bytes / 1024).toFixed(0)} KB transferred, ` +
              `${transfers.length} requests (goal: under 1 MB)`);
  // As a player who clicks at once sees it.
  const toTitleMs = startUp.startShown + title.ms - clickedMs;
  console.log(`navigation to the title picture: ${seconds(toTitleMs)} | quiet: the one-line ` +
              `page loaded in ${seconds(quietLoadMs)} | ${(toTitleMs / quietLoadMs).toFixed(1)} ` +
              'times (goal: under 1 s)');
  console.log(`  to the start screen ${seconds(startUp.startShown)}: downloads vorn.js ` +
              `${milliseconds(startUp.script)}, vorn.wasm ${milliseconds(startUp.wasm)}, ` +
              `vorn.data ` +
              `${milliseconds(startUp.data)} (side by side); the compiled game ready at ` +
              `${milliseconds(startUp.ready)}; compiling vorn.wasm alone takes ` +
              `${milliseconds(startUp.compile)}`);
  console.log(`  click to title ${milliseconds(title.ms - clickedMs)}: the game's own work ` +
              `${milliseconds(title.gameMs)}, the rest waiting (${phasesToTitle}; the title ` +
              'drawn then)');
  console.log('CPU and wakes (the game\'s renderer | the one-line page\'s over the same ' +
              'seconds | ' +
              'ratio; goal: within 1.5 times):');
  console.log(menuShown + (menuSuspended ? '' : '\n  (the stream was still running)'));
  console.log(boardShown);
  console.log(upkeepShown);
  console.log('memory: renderer resident ' +
              besideQuiet(memory.game.all, memory.quiet.all, 0, ' MB'));
  console.log('memory: renderer\'s own ' +
              `${besideQuiet(memory.game.own, memory.quiet.own, 0, ' MB')}; ` +
              `the game's heap ${memory.heap.toFixed(0)} MiB`);
  console.log(`a turn with no time to wait: ${turns.game.toFixed(3)} ms | chained zero timers ` +
              `${turns.timers.toFixed(3)} ms a link | ` +
              `${(turns.game / turns.timers).toFixed(2)} times`);
  console.log(`audio: key-on to the speakers ${audio} (goal: no more than the desktop)`);
  console.log(`stone sound, key-on to the speakers: ${onsets} (goal: within the running stream's)`);
  console.log(`audio callback during the title tune, per second of sound: converted to 44,100 Hz ` +
              `${convertedCost.toFixed(1)} ms | quiet: at the chip's 49,716 Hz ` +
              `${nativeRateCost.toFixed(1)} ms | ` +
              `${(convertedCost / nativeRateCost).toFixed(2)} times`);
} finally {
  await browser.close();
  server.kill();
  quiet.server.kill();
  fs.rmSync(quietFolder, { recursive: true, force: true });
}
