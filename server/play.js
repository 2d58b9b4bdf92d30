// Serves the browser build of the game (scripts/build-web) as static files, so the backend's own
// origin is also where people play: /play/ on this server. Only GET and HEAD, only files inside
// the build's folder; compressible files go out gzipped when the browser takes that.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};
const squeezable = new Set(['.html', '.js', '.wasm', '.data', '.json', '.webmanifest']);

// A handler (req, res, next) for the files of `root` under `mount` ('' for the whole origin);
// anything else goes to next().
function playSite(root, mount = '/play') {
  root = path.resolve(root);
  return (req, res, next) => {
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      return next();
    }
    if (mount) {
      if (rel === mount) {
        res.writeHead(301, { Location: `${mount}/` });
        return res.end();
      }
      if (!rel.startsWith(`${mount}/`)) return next();
      rel = rel.slice(mount.length);
    }
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' });
      return res.end();
    }
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.join(root, path.normalize(rel));
    if (!file.startsWith(root + path.sep) || rel.includes('\0')) {
      res.writeHead(404);
      return res.end();
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' });
        return res.end(fs.existsSync(root) ? 'not found\n' : 'The browser build is not there: build it with scripts/build-web.\n');
      }
      const ext = path.extname(file);
      // Always asked again: a new build must not meet an old copy (the service worker keeps one).
      const headers = { 'Content-Type': types[ext] || 'application/octet-stream', 'Cache-Control': 'no-cache',
        'X-Content-Type-Options': 'nosniff' };
      const gzip = squeezable.has(ext) && /\bgzip\b/.test(req.headers['accept-encoding'] || '');
      if (gzip) {
        headers['Content-Encoding'] = 'gzip';
        headers.Vary = 'Accept-Encoding';
      } else headers['Content-Length'] = st.size;
      res.writeHead(200, headers);
      if (req.method === 'HEAD') return res.end();
      const body = fs.createReadStream(file);
      body.on('error', () => res.destroy());
      (gzip ? body.pipe(zlib.createGzip({ level: 6 })) : body).pipe(res);
    });
  };
}

module.exports = { playSite };
