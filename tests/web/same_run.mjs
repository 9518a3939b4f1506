// Runs one headless script natively and with a second program (the runner under node, or
// any program such as one that starts vorn elsewhere), and fails unless both runs are the
// same.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Usage: node same_run.mjs NATIVE_VORN SECOND DATA_DIR WORK_DIR SCRIPT HSC|- EVENTS|- [ARGS...]
// SECOND ending in .js runs under node (and is called "node" below); any other is run itself
// and called by its file name without the extension.
// Each run starts in a folder of its own (with a copy of HSC as vorn.hsc when given) and
// keeps its save file and recordings there. Same means: the same exit status and messages,
// the trace identical line for line, and every file the runs wrote identical byte for byte.
// EVENTS, comma-separated trace events such as "end computerFive", must all be in the trace,
// so that a script that no longer plays what it was written for is noticed.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

const [nativeVorn, second, dataDir, workDir, script, hsc, events, ...extraArgs] =
    process.argv.slice(2);
const expectedEvents = events && events !== '-' ? events.split(',') : [];

function runIn(name, command) {
    const dir = path.join(workDir, name);
    fs.rmSync(dir, { recursive: true, force: true });
    fs.mkdirSync(dir, { recursive: true });
    if (hsc && hsc !== '-') {
        fs.copyFileSync(hsc, path.join(dir, 'vorn.hsc'));
    }
    const args = ['--headless', '--script', path.resolve(script), '--trace', 'trace.txt',
                  '--data-dir', path.resolve(dataDir), '--save-dir', '.', ...extraArgs];
    const result = spawnSync(command[0], [...command.slice(1), ...args],
                             { cwd: dir, encoding: 'utf8' });
    if (result.error) {
        throw result.error;
    }
    return { dir, status: result.status, stderr: result.stderr };
}

function firstDifference(a, b) {
    const length = Math.max(a.length, b.length);
    for (let i = 0; i < length; ++i) {
        if (a[i] !== b[i]) {
            return `line ${i + 1}: native "${a[i] ?? '(none)'}", ${other} "${b[i] ?? '(none)'}"`;
        }
    }
    return null;
}

const underNode = second.endsWith('.js');
const other = underNode ? 'node' : path.basename(second, path.extname(second));
const native = runIn('native', [path.resolve(nativeVorn)]);
const secondRun = runIn(other, underNode
    ? [process.execPath, '--no-experimental-fetch', path.resolve(second)]
    : [path.resolve(second)]);
const faults = [];
if (native.status !== 0) {
    faults.push(`the native run failed (${native.status}): ${native.stderr}`);
}
if (native.status !== secondRun.status || native.stderr !== secondRun.stderr) {
    faults.push(`native: status ${native.status}, "${native.stderr}"; ` +
                `${other}: status ${secondRun.status}, "${secondRun.stderr}"`);
}
const nativeFiles = fs.readdirSync(native.dir).sort();
const secondFiles = fs.readdirSync(secondRun.dir).sort();
if (nativeFiles.join() !== secondFiles.join()) {
    faults.push(`files: native ${nativeFiles.join(' ')}; ${other} ${secondFiles.join(' ')}`);
}
let traceLines = 0;
for (const file of nativeFiles.filter((f) => secondFiles.includes(f))) {
    const a = fs.readFileSync(path.join(native.dir, file));
    const b = fs.readFileSync(path.join(secondRun.dir, file));
    if (file === 'trace.txt') {
        const lines = [a.toString().split('\n'), b.toString().split('\n')];
        traceLines = lines[0].length - 1;
        const difference = firstDifference(...lines);
        const missing = expectedEvents.filter(
            (event) => !lines[0].some((line) => line.slice(line.indexOf(' ') + 1) === event));
        if (missing.length > 0) {
            faults.push(`the trace lacks ${missing.join(', ')}`);
        }
        if (difference) {
            faults.push(`the traces differ at ${difference}`);
        }
    } else if (!a.equals(b)) {
        faults.push(`${file} differs (${a.length} bytes native, ${b.length} ${other})`);
    }
}
if (traceLines === 0) {
    faults.push('the runs wrote no trace');
}
if (faults.length > 0) {
    console.error(`${path.basename(script)}:\n  ${faults.join('\n  ')}`);
    process.exit(1);
}
console.log(`${path.basename(script)}: ${traceLines} trace lines and ${nativeFiles.length - 1} ` +
            `other files the same natively and ${underNode ? 'under node' : `with ${other}`}`);
