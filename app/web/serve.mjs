// Serves the browser build's folder: node serve.mjs DIR [--port N] [--bind ADDR].
// Loopback (127.0.0.1) unless --bind names another address; files come only from DIR
// (no listing, nothing outside it), compressed for browsers that take gzip, never cached
// (a rebuild shows on the next reload). Prints the address once it listens.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const args = process.argv.slice(2);
let root = null, port = 8080, bind = '127.0.0.1';
for (let i = 0; i < args.length; i++) {
  if (args[i] === '--port') port = Number(args[++i]);
  else if (args[i] === '--bind') bind = args[++i];
  else if (!root) root = args[i];
  else { console.error(`serve: unknown argument ${args[i]}`); process.exit(2); }
}
if (!root || !Number.isInteger(port) || port < 0 || port > 65535 || !bind) {
  console.error('usage: node serve.mjs DIR [--port N] [--bind ADDR]');
  process.exit(2);
}
root = fs.realpathSync(root);

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
};
const gzipped = new Map();  // file -> {mtimeMs, body}

function send(res, code, text) {
  res.writeHead(code, { 'Content-Type': 'text/plain; charset=utf-8' });
  res.end(text);
}

const server = http.createServer((req, res) => {
  if (req.method !== 'GET' && req.method !== 'HEAD') return send(res, 405, 'method not allowed');
  let rel;
  try {
    rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  } catch {
    return send(res, 400, 'bad address');
  }
  if (rel.endsWith('/')) rel += 'index.html';
  const file = path.resolve(root, '.' + path.posix.normalize(rel));
  if (rel.includes('\0') || (file !== root && !file.startsWith(root + path.sep)))
    return send(res, 404, 'not found');
  let real, stat;
  try {
    real = fs.realpathSync(file);
    stat = fs.statSync(real);
  } catch {
    return send(res, 404, 'not found');
  }
  if (!real.startsWith(root + path.sep) || !stat.isFile()) return send(res, 404, 'not found');
  const headers = {
    'Content-Type': TYPES[path.extname(real)] || 'application/octet-stream',
    'Cache-Control': 'no-cache',
    'X-Content-Type-Options': 'nosniff',
  };
  const gzip = /\bgzip\b/.test(req.headers['accept-encoding'] || '');
  let body;
  if (gzip) {
    let cached = gzipped.get(real);
    if (!cached || cached.mtimeMs !== stat.mtimeMs) {
      cached = { mtimeMs: stat.mtimeMs, body: zlib.gzipSync(fs.readFileSync(real), { level: 9 }) };
      gzipped.set(real, cached);
    }
    body = cached.body;
    headers['Content-Encoding'] = 'gzip';
    headers['Vary'] = 'Accept-Encoding';
  } else {
    body = fs.readFileSync(real);
  }
  headers['Content-Length'] = body.length;
  res.writeHead(200, headers);
  res.end(req.method === 'HEAD' ? undefined : body);
});
server.on('error', (e) => { console.error(`serve: ${e.message}`); process.exit(1); });
server.listen(port, bind, () => {
  const a = server.address();
  const host = a.family === 'IPv6' ? `[${a.address}]` : a.address;
  console.log(`http://${host}:${a.port}/`);
});
