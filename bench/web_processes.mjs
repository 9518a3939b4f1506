// Chromium's processes as /proc shows them: each one's kind, CPU time, context switches and
// resident memory, for the page's figures.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Reading /proc wakes no process, so the figures can be taken while the pages sleep; the
// DevTools protocol would wake the renderer it asks.
import fs from 'node:fs';

function readOr(file, fallback) {
  try {
    return fs.readFileSync(file, 'utf8');
  } catch {
    return fallback;  // the process or thread ended meanwhile
  }
}

function parentsOfAll() {
  const parents = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (/^\d+$/.test(entry)) {
      const stat = readOr(`/proc/${entry}/stat`, null);
      if (stat) {
        parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
      }
    }
  }
  return parents;
}

// Chromium rewrites its children's command lines into one string: the kind is in --type=.
function kindOf(pid) {
  const command = readOr(`/proc/${pid}/cmdline`, '');
  const type = /--type=(\S+)/.exec(command);
  const subType = /--utility-sub-type=([^.\s]+)/.exec(command);
  return type ? type[1] + (subType ? ` (${subType[1]})` : '') : 'browser';
}

// Summed over the process's threads: nanoseconds on a CPU and times taken off it (each a
// wake or a preemption; an idle process is woken about as often as it switches).
function threadTotals(pid) {
  let cpuNs = 0;
  let switches = 0;
  let tids = [];
  try {
    tids = fs.readdirSync(`/proc/${pid}/task`);
  } catch {
    return { cpuNs, switches };
  }
  for (const tid of tids) {
    const schedstat = readOr(`/proc/${pid}/task/${tid}/schedstat`, '0').split(' ');
    const status = readOr(`/proc/${pid}/task/${tid}/status`, '');
    cpuNs += Number(schedstat[0]);
    for (const found of status.matchAll(/ctxt_switches:\s+(\d+)/g)) {
      switches += Number(found[1]);
    }
  }
  return { cpuNs, switches };
}

// Resident kilobytes, all of them (with the pages shared with chromium's other processes)
// and the process's own.
function memoryOf(pid) {
  const rollup = readOr(`/proc/${pid}/smaps_rollup`, '');
  const kb = (field) => Number((new RegExp(`${field}:\\s+(\\d+)`).exec(rollup) || [0, 0])[1]);
  return { rssKb: kb('Rss'), ownKb: kb('Private_Clean') + kb('Private_Dirty') };
}

// Every process below `rootPid` but those in `leftOut`: pid -> { kind, cpuNs, switches, rssKb,
// ownKb }.
export function chromiumProcesses(rootPid, leftOut = []) {
  const parents = parentsOfAll();
  const below = (pid) => {
    for (let p = parents.get(pid); p !== undefined && p > 1; p = parents.get(p)) {
      if (p === rootPid) {
        return true;
      }
    }
    return false;
  };
  const processes = new Map();
  for (const pid of parents.keys()) {
    if (!leftOut.includes(pid) && below(pid)) {
      processes.set(pid, { kind: kindOf(pid), ...threadTotals(pid), ...memoryOf(pid) });
    }
  }
  return processes;
}

// What the processes chosen by `pick(pid, process)` used between two readings: CPU as a
// percentage of one core and switches a second over `seconds`.
export function usedBetween(before, after, seconds, pick) {
  let cpuNs = 0;
  let switches = 0;
  for (const [pid, now] of after) {
    if (pick(pid, now)) {
      const then = before.get(pid) || { cpuNs: 0, switches: 0 };
      cpuNs += now.cpuNs - then.cpuNs;
      switches += now.switches - then.switches;
    }
  }
  return { percent: cpuNs / 1e7 / seconds, perSecond: switches / seconds };
}
