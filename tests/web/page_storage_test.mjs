// The page's storage in chromium: a refused save and a full quota end the game with its own
// message, a browser without IndexedDB plays on and says results are not kept, an import
// is checked by the game's loader first, and F12 counts on across reloads.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Usage: node page_storage_test.mjs PAGE_DIR SERVER_JS NATIVE_VORN DATA_DIR WORK_DIR NPM_DIR
import fs from 'node:fs';
import {
  fail, openPageTests, runCases, watchConsole, overlayText, playToMenu, startGame,
  waitForPhase, storedTable, timeout,
} from './page_kit.mjs';

const tests = await openPageTests(process.argv);
const { url } = tests;
const corpus = new URL('../../fuzz/corpus/hsc/', import.meta.url);
const tenPlayers = fs.readFileSync(new URL('ten-players.hsc', corpus));
const fewPlayers = fs.readFileSync(new URL('few-players.hsc', corpus));

function hsc(name, buffer) {
  return { name, mimeType: 'application/octet-stream', buffer };
}

// Loads `file` through the page's link and waits for the page that starts afresh with it.
async function importAndReload(page, file) {
  const reloaded = page.waitForEvent('load', { timeout });
  await page.setInputFiles('#load-hsc', file);
  await reloaded;
  await page.waitForSelector('#overlay.start', { timeout });
}

async function noticeText(page) {
  await page.waitForSelector('#notice:not([hidden])', { timeout });
  return page.textContent('#notice');
}

// A save the storage refuses, at the flush of the new file or at the flush of the folder
// after the rename, and one that meets a full quota end the run with the desktop's line
// over the picture instead of playing on or hanging in LoadTables.
function refusedSave(refusedStore) {
  return async (context) => {
    const page = await context.newPage();
    await page.addInitScript((refused) => {
      const transaction = IDBDatabase.prototype.transaction;
      let stores = 0;
      IDBDatabase.prototype.transaction = function (names, mode) {
        const made = transaction.call(this, names, mode);
        made.refused = mode === 'readwrite' && ++stores === refused;
        return made;
      };
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        const request = put.apply(this, args);
        const { transaction: made } = this;
        if (made.refused) {
          request.addEventListener('success', () => made.abort(), { once: true });
        }
        return request;
      };
    }, refusedStore);
    await startGame(page, url);
    const text = await overlayText(page, 'error');
    if (!text.includes('/save/vorn.hsc: cannot flush') || !text.includes('AbortError')) {
      fail(`a refused save shows "${text}"`);
    }
    if (await page.evaluate(() => Module.vornPhases.includes('Title'))) {
      fail('the game played on after a refused save');
    }
  };
}

async function fullQuota(context) {
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForSelector('#overlay.start', { timeout });
  const devtools = await context.newCDPSession(page);
  await devtools.send('Storage.overrideQuotaForOrigin',
                      { origin: new URL(url).origin, quotaSize: 1 });
  await page.click('#overlay');
  const text = await overlayText(page, 'error');
  if (!text.includes('cannot flush') || !text.includes('QuotaExceededError')) {
    fail(`a full quota shows "${text}"`);
  }
}

async function noIndexedDb(context) {
  const page = await context.newPage();
  const lines = watchConsole(page);
  await page.addInitScript(() => {
    IDBFactory.prototype.open = () => {
      throw new DOMException('storage is off in this window', 'SecurityError');
    };
  });
  await playToMenu(page, url);
  const notice = await noticeText(page);
  if (!notice.includes('results will not be kept')) {
    fail(`without IndexedDB the page says "${notice}"`);
  }
  await page.keyboard.press('F4');
  await page.waitForSelector('#overlay.again', { timeout });
  if (lines.length !== 1) {
    fail(`without IndexedDB the console shows ${lines.length} lines: ${lines.join(' | ')}`);
  }
}

// A file that is not a score table is refused with a message and the stored one kept; a
// table replaces it only after the old one was offered for download.
async function checkedImport(context) {
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForSelector('#overlay.start', { timeout });
  await importAndReload(page, hsc('vorn.hsc', tenPlayers));
  if (!tenPlayers.equals(await storedTable(page))) {
    fail('the imported table is not the stored one');
  }
  const refused = [
    ['text.hsc', Buffer.from('hello')],
    ['cut.hsc', tenPlayers.subarray(0, 700)],
    ['empty.hsc', Buffer.alloc(0)],
    ['zeros.hsc', Buffer.alloc(2029)],
  ];
  for (const [name, bytes] of refused) {
    await page.setInputFiles('#load-hsc', hsc(name, bytes));
    await page.waitForFunction((file) => document.getElementById('notice').textContent
                                             .startsWith(file), name, { timeout });
    const notice = await page.textContent('#notice');
    if (!notice.includes('not a vorn score table') || !notice.includes('kept')) {
      fail(`${name} gave "${notice}"`);
    }
  }
  await page.reload();
  await page.waitForSelector('#overlay.start', { timeout });
  if (!tenPlayers.equals(await storedTable(page))) {
    fail('a refused import changed the stored table');
  }
  const downloading = page.waitForEvent('download', { timeout });
  const reloaded = importAndReload(page, hsc('other.hsc', fewPlayers));
  const download = await downloading;
  await reloaded;
  const keptPath = `${tests.workDir}/before-import.hsc`;
  await download.saveAs(keptPath);
  if (download.suggestedFilename() !== 'vorn-before-import.hsc' ||
      !tenPlayers.equals(fs.readFileSync(keptPath))) {
    fail(`the old table was offered as ${download.suggestedFilename()}, not as it was`);
  }
  if (!fewPlayers.equals(await storedTable(page))) {
    fail('a good import did not replace the stored table');
  }
}

async function screenshotName(page) {
  const downloading = page.waitForEvent('download', { timeout });
  await page.keyboard.press('F12');
  return (await downloading).suggestedFilename();
}

async function screenshotsCountOn(context) {
  const page = await context.newPage();
  await playToMenu(page, url);
  const first = await screenshotName(page);
  await page.reload();
  await page.waitForSelector('#overlay.start', { timeout });
  await page.click('#overlay');
  await waitForPhase(page, 'Menu');
  const second = await screenshotName(page);
  if (first !== 'vorn-0001.png' || second !== 'vorn-0002.png') {
    fail(`F12 offered ${first} and, after a reload, ${second}`);
  }
}

fs.mkdirSync(tests.workDir, { recursive: true });
await runCases(tests, [
  ['refused save of the file', refusedSave(1)],
  ['refused save of the folder', refusedSave(2)],
  ['full quota', fullQuota],
  ['no IndexedDB', noIndexedDb],
  ['checked import', checkedImport],
  ['F12 numbering', screenshotsCountOn],
]);
