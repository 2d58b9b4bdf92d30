#!/usr/bin/env node
// Serves a web build on this machine's loopback and prints its address (scripts/play --web).
//   node web/serve.js DIR [--port N]   (without --port: the first free port from 8080)
'use strict';
const http = require('node:http');
const { playSite } = require('../server/play.js');

const args = process.argv.slice(2);
const root = args.find((a, i) => !a.startsWith('--') && args[i - 1] !== '--port') || 'build-web/site';
const portAt = args.indexOf('--port');
const fixed = portAt >= 0;
const first = fixed ? Number(args[portAt + 1]) : 8080;
if (!Number.isInteger(first) || first < 0 || first > 65535) {
  console.error('serve: --port wants a port number');
  process.exit(2);
}
const site = playSite(root, '');
const server = http.createServer((req, res) => site(req, res, () => { res.writeHead(404); res.end(); }));

function listen(port) {
  server.once('error', (e) => {
    if (e.code === 'EADDRINUSE' && !fixed && port < 8180) return listen(port + 1);
    console.error(`serve: cannot listen on 127.0.0.1:${port}: ${e.message}`);
    process.exit(1);
  });
  server.listen(port, '127.0.0.1', () => console.log(`Vellumark in the browser: http://127.0.0.1:${server.address().port}/`));
}
listen(first);
