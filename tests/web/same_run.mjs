// Runs one headless script natively and in another build of the game (the browser build's
// runner under node, the Windows build under Wine), and fails unless both runs are the same.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Usage: node same_run.mjs NATIVE_VORN DATA_DIR WORK_DIR SCRIPT HSC|- EVENTS|- [ARGS...]
//        -- NAME COMMAND...
// COMMAND starts the other build (the game's options follow it); NAME says where it runs
// in the messages ("under node").
// Each run starts in a folder of its own (with a copy of HSC as vorn.hsc when given) and
// keeps its save file and recordings there. Same means: the same exit status and messages
// (a Windows program's CR LF line ends read as LF), the trace identical line for line, and
// every file the runs wrote identical byte for byte. EVENTS, comma-separated trace events
// such as "end computerFive", must all be in the trace, so that a script that no longer
// plays what it was written for is noticed.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

const argv = process.argv.slice(2);
const separator = argv.indexOf('--');
if (separator < 0 || argv.length < separator + 3) {
    console.error('usage: same_run.mjs NATIVE_VORN DATA_DIR WORK_DIR SCRIPT HSC|- EVENTS|- ' +
                  '[ARGS...] -- NAME COMMAND...');
    process.exit(2);
}
const [nativeVorn, dataDir, workDir, script, hsc, events, ...extraArgs] =
    argv.slice(0, separator);
const [otherName, ...otherCommand] = argv.slice(separator + 1);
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
    return { dir, status: result.status, stderr: result.stderr.replaceAll('\r\n', '\n') };
}

function firstDifference(a, b) {
    const length = Math.max(a.length, b.length);
    for (let i = 0; i < length; ++i) {
        if (a[i] !== b[i]) {
            return `line ${i + 1}: native "${a[i] ?? '(none)'}", ` +
                   `${otherName} "${b[i] ?? '(none)'}"`;
        }
    }
    return null;
}

const native = runIn('native', [path.resolve(nativeVorn)]);
const other = runIn('other', otherCommand);
const faults = [];
if (native.status !== 0) {
    faults.push(`the native run failed (${native.status}): ${native.stderr}`);
}
if (native.status !== other.status || native.stderr !== other.stderr) {
    faults.push(`native: status ${native.status}, "${native.stderr}"; ` +
                `${otherName}: status ${other.status}, "${other.stderr}"`);
}
const nativeFiles = fs.readdirSync(native.dir).sort();
const otherFiles = fs.readdirSync(other.dir).sort();
if (nativeFiles.join() !== otherFiles.join()) {
    faults.push(`files: native ${nativeFiles.join(' ')}; ${otherName} ${otherFiles.join(' ')}`);
}
let traceLines = 0;
for (const file of nativeFiles.filter((f) => otherFiles.includes(f))) {
    const a = fs.readFileSync(path.join(native.dir, file));
    const b = fs.readFileSync(path.join(other.dir, file));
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
        faults.push(`${file} differs (${a.length} bytes native, ${b.length} ${otherName})`);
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
            `other files the same natively and ${otherName}`);
