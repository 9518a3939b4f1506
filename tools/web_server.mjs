// Serves a folder of static files (the browser build) on 127.0.0.1 until it is stopped.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Usage: node web_server.mjs FOLDER [--port N | PORT]   (default 8000; 0 takes a free one)
// Sends each file with its MIME type (browsers compile .wasm as it streams in only when it
// comes as application/wasm) and gzip-compressed when the browser accepts it. A bad port or
// a folder that does not exist is one line on stderr and exit status 2.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

const usage = 'usage: node web_server.mjs FOLDER [--port N]';

function refuse(message) {
  console.error(`web_server: ${message}`);
  process.exit(2);
}

// The folder and the port the arguments name.
function parseArguments(args) {
  const [folder, ...rest] = args;
  if (!folder || folder.startsWith('--')) {
    refuse(usage);
  }
  let portText = '8000';
  if (rest[0] === '--port' && rest.length === 2) {
    portText = rest[1];
  } else if (rest.length === 1 && rest[0] !== '--port') {
    portText = rest[0];
  } else if (rest.length !== 0) {
    refuse(usage);
  }
  if (!/^\d{1,5}$/.test(portText) || Number(portText) > 65535) {
    refuse(`the port "${portText}" is not a number from 0 to 65535`);
  }
  let stat = null;
  try {
    stat = fs.statSync(folder);
  } catch {
    stat = null;
  }
  if (!stat || !stat.isDirectory()) {
    refuse(`there is no folder ${folder} to serve (build the page first: ./run.sh --web)`);
  }
  return { root: path.resolve(folder), port: Number(portText) };
}

const { root, port } = parseArguments(process.argv.slice(2));
const host = '127.0.0.1';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.hsc': 'application/octet-stream',
  '.png': 'image/png',
  '.json': 'application/json',
};
// PNG files are compressed already.
const compressible = new Set(['.html', '.js', '.mjs', '.css', '.wasm', '.data', '.json']);
const gzipCache = new Map();  // path -> { mtimeMs, bytes }

function gzipped(file, stat) {
  const cached = gzipCache.get(file);
  if (cached && cached.mtimeMs === stat.mtimeMs) {
    return cached.bytes;
  }
  const bytes = zlib.gzipSync(fs.readFileSync(file), { level: 9 });
  gzipCache.set(file, { mtimeMs: stat.mtimeMs, bytes });
  return bytes;
}

// The file a request names, or null when it names nothing inside the folder.
function fileFor(url) {
  let name;
  try {
    name = decodeURIComponent(new URL(url, 'http://localhost').pathname);
  } catch {
    return null;
  }
  if (name.endsWith('/')) {
    name += 'index.html';
  }
  const file = path.join(root, path.normalize(name));
  if (file !== root && !file.startsWith(root + path.sep)) {
    return null;
  }
  return file;
}

function reply(response, status, text) {
  response.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8' });
  response.end(text + '\n');
}

const server = http.createServer((request, response) => {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    reply(response, 405, 'only GET and HEAD');
    return;
  }
  const file = fileFor(request.url);
  let stat = null;
  try {
    stat = file && fs.statSync(file);
  } catch {
    stat = null;
  }
  if (!stat || !stat.isFile()) {
    reply(response, 404, 'not found');
    return;
  }
  const extension = path.extname(file).toLowerCase();
  const headers = {
    'Content-Type': types[extension] || 'application/octet-stream',
    'Cache-Control': 'no-cache',
    'Vary': 'Accept-Encoding',
  };
  const acceptsGzip = /\bgzip\b/.test(request.headers['accept-encoding'] || '');
  const compress = compressible.has(extension) && acceptsGzip;
  const body = compress ? gzipped(file, stat) : fs.readFileSync(file);
  if (compress) {
    headers['Content-Encoding'] = 'gzip';
  }
  headers['Content-Length'] = body.length;
  response.writeHead(200, headers);
  response.end(request.method === 'HEAD' ? undefined : body);
});

server.on('error', (error) => {
  console.error(`web_server: cannot serve on http://${host}:${port}/: ${error.message}`);
  process.exit(1);
});
server.listen(port, host, () => {
  console.log(`Serving ${root} on http://${host}:${server.address().port}/ (Ctrl+C stops)`);
});
process.on('SIGINT', () => process.exit(0));
process.on('SIGTERM', () => process.exit(0));
