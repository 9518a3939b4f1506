// The page's own files missing or damaged, in chromium: each gives one plain sentence that
// names the file and what to do, wrapped inside the window, and one console line.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Usage: node page_failures_test.mjs PAGE_DIR SERVER_JS NATIVE_VORN DATA_DIR WORK_DIR NPM_DIR
import { fail, openPageTests, runCases, watchConsole, overlayText } from './page_kit.mjs';

const tests = await openPageTests(process.argv);
const { url } = tests;

const missing = { status: 404, contentType: 'text/plain', body: 'not found\n' };
const damagedWasm = { status: 200, contentType: 'application/wasm',
                      body: Buffer.from('\0asm this is no program at all') };

function failureCase(file, answer, saying) {
  return [`${file} ${answer === missing ? 'missing' : 'damaged'}`, async (context) => {
    const page = await context.newPage();
    const lines = watchConsole(page);
    await page.route(`**/${file}`, (route) => route.fulfill(answer));
    await page.goto(url);
    const text = await overlayText(page, 'error');
    if (!text.includes(saying) || !text.includes('reload the page') || /Abort|RuntimeError/.test(text)) {
      fail(`the page says "${text}"`);
    }
    const box = await page.evaluate(() => {
      const overlay = document.getElementById('overlay');
      const rect = overlay.getBoundingClientRect();
      return { right: rect.right, width: overlay.clientWidth, content: overlay.scrollWidth,
               height: rect.height };
    });
    if (box.content > box.width || box.right > 680 || box.height < 40) {
      fail(`the message is not wrapped inside the window: ${JSON.stringify(box)}`);
    }
    await page.waitForTimeout(500);  // for any late line of the runtime
    if (lines.length !== 1) {
      fail(`the console shows ${lines.length} lines: ${lines.join(' | ')}`);
    }
  }];
}

await runCases(tests, [
  failureCase('vorn.wasm', missing, 'the site is missing vorn.wasm'),
  failureCase('vorn.wasm', damagedWasm, 'vorn.wasm is damaged'),
  failureCase('vorn.js', missing, 'the site is missing vorn.js'),
  failureCase('vorn.data', missing, 'the site is missing vorn.data'),
]);
