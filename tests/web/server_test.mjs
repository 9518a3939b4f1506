// The project's web server and `./run.sh --web` take a port: a bad one, or a folder that
// does not exist, is one line on stderr and exit status 2; a good one is served.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Usage: node server_test.mjs SERVER_JS RUN_SH PAGE_DIR
import { spawn, spawnSync } from 'node:child_process';
import net from 'node:net';

const [serverJs, runSh, pageDir] = process.argv.slice(2);
const failures = [];

function refused(what, command, args) {
  const run = spawnSync(command, args, { encoding: 'utf8', timeout: 20000 });
  const lines = run.stderr.split('\n').filter((line) => line !== '');
  if (run.status !== 2 || lines.length !== 1 || /\n\s+at /.test(run.stderr)) {
    failures.push(`${what}: status ${run.status}, stderr:\n${run.stderr}`);
  }
}

for (const port of ['abc', '70000', '-1', '1.5', '']) {
  refused(`server port "${port}"`, process.execPath, [serverJs, pageDir, '--port', port]);
  refused(`run.sh port "${port}"`, runSh, ['--web', '--port', port]);
}
refused('server without a folder', process.execPath, [serverJs, '/no/such/folder', '--port', '0']);
refused('server with a file for a folder', process.execPath, [serverJs, serverJs]);

// A free port, then the server asked to serve on it.
const port = await new Promise((resolve) => {
  const probe = net.createServer().listen(0, '127.0.0.1', () => {
    const { port: free } = probe.address();
    probe.close(() => resolve(free));
  });
});
const server = spawn(process.execPath, [serverJs, pageDir, '--port', String(port)],
                     { stdio: ['ignore', 'pipe', 'inherit'] });
const said = await new Promise((resolve) => {
  server.stdout.once('data', (chunk) => resolve(chunk.toString()));
  server.on('exit', () => resolve(''));
});
const answer = await fetch(`http://127.0.0.1:${port}/index.html`).catch((error) => error);
server.kill();
if (!said.includes(`http://127.0.0.1:${port}/`) || answer.status !== 200) {
  failures.push(`--port ${port}: said "${said.trim()}", answered ${answer.status ?? answer}`);
}

if (failures.length > 0) {
  console.error(failures.join('\n'));
  process.exit(1);
}
console.log('server: bad ports and folders refused in one line with status 2; --port served');
