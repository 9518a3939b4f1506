// Makes the one-rule mutants of Vedez's evaluation and threat count, runs the opponent's
// tests against each, and reports the mutants that no test notices.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Usage: node bench/rule_mutants.mjs [--list | WORK_DIR]   (--list: only name the mutants)
// A rule is a line labelled `// Z12` (P, Z, H, C or K and a number) in
// src/opponent/Evaluation.cpp or src/opponent/ThreatCount.cpp. Each rule gives one mutant
// whose first score statement adds 1 more, and one for each threat count it changes by 1,
// changed by 2 instead. The opponent's sources and its tests are compiled once; a mutant
// recompiles its one file and links again, several at a time. Exit status 1 when a mutant
// survives. Needs g++ and GoogleTest, as the tests do.
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const listOnly = process.argv[2] === '--list';
const mutatedFiles = ['src/opponent/Evaluation.cpp', 'src/opponent/ThreatCount.cpp'];
const compileFlags = ['-std=c++20', '-O1', '-w', `-I${root}/src`, `-I${root}/tests`];
const linkFlags = ['-lgtest_main', '-lgtest', '-lgmock', '-pthread'];

const ruleLabel = /\/\/ ([PZHCK]\d+)\s*$/;
const scoreStatement = /^(\s*e\.score \+?= .*);(\s*\/\/.*)?$/;
const threatStatement = /^(\s*\w\.(?:human|computer)Threats [+-]= )1;/;

// The lines of a rule: its labelled line, and the block that the line opens, if any.
function ruleBody(lines, start) {
  if (!lines[start].trimEnd().replace(ruleLabel, '').trimEnd().endsWith('{')) {
    return [start];
  }
  const body = [start];
  let depth = 0;
  for (let i = start; i < lines.length; ++i) {
    depth += (lines[i].match(/\{/g) ?? []).length - (lines[i].match(/\}/g) ?? []).length;
    if (i > start) {
      body.push(i);
    }
    if (depth === 0) {
      break;
    }
  }
  return body;
}

// A rule written as a call of a helper (H1) changes the score inside that helper.
function calledHelperBody(lines, line) {
  const call = /^\s*(\w+)\(/.exec(line);
  if (!call) {
    return [];
  }
  const definition = lines.findIndex((l) => new RegExp(`^\\w.* ${call[1]}\\(`).test(l));
  return definition < 0 ? [] : ruleBody(lines, definition);
}

function mutantsOf(file) {
  const lines = fs.readFileSync(path.join(root, file), 'utf8').split('\n');
  const mutants = [];
  lines.forEach((line, index) => {
    const label = ruleLabel.exec(line);
    if (!label) {
      return;
    }
    const rule = label[1];
    const body = ruleBody(lines, index);
    const scoreLines = [...body, ...calledHelperBody(lines, line)];
    const scoreAt = scoreLines.find((i) => scoreStatement.test(lines[i]));
    const change = (at, text, what) => {
      const mutated = [...lines];
      mutated[at] = text;
      mutants.push({ rule, what, file, line: at + 1, source: mutated.join('\n') });
    };
    if (scoreAt !== undefined) {
      change(scoreAt, lines[scoreAt].replace(scoreStatement, '$1 + 1;$2'), 'score + 1');
    }
    for (const at of body) {
      if (threatStatement.test(lines[at])) {
        change(at, lines[at].replace(threatStatement, '$12;'), 'threat count 1 -> 2');
      }
    }
  });
  return mutants;
}

function run(command, args) {
  return new Promise((resolve) => {
    const child = spawn(command, args, { stdio: 'ignore' });
    child.on('exit', (code) => resolve(code));
  });
}

// The objects every mutant shares: the board, the opponent and the opponent's tests.
function buildBase() {
  const sources = [
    ...fs.readdirSync(path.join(root, 'src/board')).map((f) => `src/board/${f}`),
    ...fs.readdirSync(path.join(root, 'src/opponent')).map((f) => `src/opponent/${f}`),
    ...fs.readdirSync(path.join(root, 'tests/opponent')).map((f) => `tests/opponent/${f}`),
  ].filter((f) => f.endsWith('.cpp'));
  const objects = {};
  fs.mkdirSync(path.join(work, 'base'), { recursive: true });
  for (const source of sources) {
    const object = path.join(work, 'base', source.replaceAll('/', '_') + '.o');
    execFileSync('g++', [...compileFlags, '-c', path.join(root, source), '-o', object]);
    objects[source] = object;
  }
  return objects;
}

async function tryMutant(mutant, index, baseObjects) {
  const dir = path.join(work, `mutant-${index}`);
  fs.mkdirSync(dir, { recursive: true });
  const source = path.join(dir, path.basename(mutant.file));
  fs.writeFileSync(source, mutant.source);
  const object = path.join(dir, 'mutant.o');
  const program = path.join(dir, 'tests');
  if (await run('g++', [...compileFlags, '-c', source, '-o', object]) !== 0) {
    return 'does not compile';
  }
  const others = Object.entries(baseObjects).filter(([file]) => file !== mutant.file)
                       .map(([, obj]) => obj);
  if (await run('g++', [object, ...others, '-o', program, ...linkFlags]) !== 0) {
    return 'does not link';
  }
  const status = await run(program, ['--gtest_brief=1']);
  fs.rmSync(dir, { recursive: true, force: true });
  return status === 0 ? 'survived' : 'killed';
}

const mutants = mutatedFiles.flatMap(mutantsOf);
console.log(`${mutants.length} one-rule mutants of ${mutatedFiles.join(' and ')}`);
if (listOnly) {
  mutants.forEach((m) => console.log(`  ${m.rule} (${m.what}, ${m.file}:${m.line})`));
  process.exit(0);
}
const work = path.resolve(process.argv[2] ?? fs.mkdtempSync(path.join(os.tmpdir(), 'vorn-mutants-')));
const baseObjects = buildBase();
const results = new Array(mutants.length);
let next = 0;
async function worker() {
  while (next < mutants.length) {
    const index = next++;
    results[index] = await tryMutant(mutants[index], index, baseObjects);
  }
}
await Promise.all(Array.from({ length: Math.max(1, os.cpus().length) }, worker));

const rules = new Set(mutants.map((m) => m.rule));
const notKilled = mutants.filter((m, i) => results[i] !== 'killed');
for (const [i, m] of mutants.entries()) {
  if (results[i] !== 'killed') {
    console.log(`  ${m.rule} (${m.what}, ${m.file}:${m.line}): ${results[i]}`);
  }
}
console.log(`${rules.size} rules, ${mutants.length} mutants, ` +
            `${mutants.length - notKilled.length} killed, ${notKilled.length} not killed`);
fs.rmSync(work, { recursive: true, force: true });
process.exit(notKilled.length === 0 ? 0 : 1);
