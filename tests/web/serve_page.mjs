// Starts the project's web server on a free port of 127.0.0.1, for the page test and bench.
// SPDX-License-Identifier: GPL-2.0-or-later
import { spawn } from 'node:child_process';

// Resolves to { server, url } once the server says where it listens.
export function startServer(serverJs, pageDir) {
  const server = spawn(process.execPath, [serverJs, pageDir, '0'],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    server.stdout.on('data', (chunk) => {
      const found = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(chunk.toString());
      if (found) {
        resolve({ server, url: found[0] });
      }
    });
    server.on('exit', (code) => reject(new Error(`the server ended (${code})`)));
  });
}
