// A static server for the built site on 127.0.0.1, on a free port. `swVersion` stands for a new
// build: the service worker is then served with that version, as the next build would write it.
// `requests` lists what was asked for (path, bytes sent, when), for tests of what a visit fetches.
// `headScript`, when given, is put into the page as its first script (what a test watches with);
// `types` overrides the content type of files by their endings (a server that knows no better);
// the files named in `missing` are answered 404 (a site copied up in part), and those in `bodies`
// with the bytes given there instead of their own (a file damaged on the way).
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.ogg': 'audio/ogg',
  '.webmanifest': 'application/manifest+json',
};

export async function startSite(root, { headScript, types = {}, missing = [], bodies = {} } = {}) {
  const state = { swVersion: null, requests: [] };
  const withHeadScript = (page) => Buffer.from(
    page.toString().replace('<head>', () => `<head>\n<script>${headScript}</script>`));
  const sockets = new Set();
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile() || missing.includes(name)) {
      response.writeHead(404).end();
      return;
    }
    let body = bodies[name] || fs.readFileSync(file);
    if (name === 'sw.js' && state.swVersion) {
      body = body.toString().replace(/const VERSION = '[^']*'/, `const VERSION = '${state.swVersion}'`);
    }
    if (name === 'index.html' && headScript) {
      body = withHeadScript(body);
    }
    if (name === 'sw.js' && headScript) {
      // The offline copy checks each file against its digest: the page's is the served one's.
      const page = fs.readFileSync(path.join(root, 'index.html'));
      body = body.toString().replaceAll(sha256(page), sha256(withHeadScript(page)));
    }
    state.requests.push({ path: '/' + name, bytes: body.length, at: Date.now() });
    response.writeHead(200, {
      'Content-Type': types[path.extname(file)] || TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
    });
    response.end(body);
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  let closed = false;
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    set swVersion(version) { state.swVersion = version; },
    get requests() { return state.requests; },
    async close() {
      if (closed) {
        return;
      }
      closed = true;
      for (const socket of sockets) {
        socket.destroy();
      }
      await new Promise((resolve) => server.close(resolve));
    },
  };
}
