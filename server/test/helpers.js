'use strict';
// Starts a real backend (scripts/server: PostgreSQL + Parse Server) on free loopback ports in a
// temporary data folder, and speaks to it as the game's client does.
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const net = require('node:net');
const crypto = require('node:crypto');

const root = path.resolve(__dirname, '..', '..');
const saveTool = process.env.VELLUMARK_SAVE_TOOL || path.join(root, 'build', 'bin', 'vellumark-save');

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
    s.on('error', reject);
  });
}

// A given data folder is started again as it stands (a restart); otherwise a new one is made.
async function startServer(extraEnv = {}, args = [], { data } = {}) {
  const port = await freePort();
  if (!data) {
    data = fs.mkdtempSync(path.join(os.tmpdir(), 'vellumark-server-'));
    fs.chmodSync(data, 0o755);
  }
  const child = spawn(path.join(root, 'scripts', 'server'), ['--port', String(port), '--data', data, ...args], {
    env: {
      ...process.env,
      VELLUMARK_SAVE_TOOL: saveTool,
      VELLUMARK_TRUST_PROXY: 'loopback',
      VELLUMARK_LOGIN_LIMIT: '100000',
      VELLUMARK_SIGNUP_LIMIT: '100000',
      VELLUMARK_RESET_LIMIT: '100000',
      ...extraEnv,
    },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let out = '';
  let err = '';
  child.stderr.on('data', (d) => (err += d));
  const url = await new Promise((resolve, reject) => {
    child.stdout.on('data', (d) => {
      out += d;
      const m = /^server: (\S+)\n(?:.*\n)*application id: (\S+)$/m.exec(out);
      if (m) resolve(m[1]);
    });
    child.on('exit', (code) => reject(new Error(`scripts/server stopped (${code}):\n${err}`)));
  });
  const appId = /application id: (\S+)/.exec(out)[1];
  const stopped = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
  return {
    url,
    appId,
    data,
    child,
    async stop() {
      child.kill('SIGTERM');
      const r = await stopped;
      // VELLUMARK_KEEP_SERVER_DATA=1 keeps the folder (logs, database) for a look after a failure.
      if (process.env.VELLUMARK_KEEP_SERVER_DATA) console.error(`server data kept in ${data}`);
      else fs.rmSync(data, { recursive: true, force: true });
      return r;
    },
  };
}

// One POST as the client sends it; resolves to {status, body}.
async function post(server, route, body, { token, installationId, ip, raw } = {}) {
  const headers = { 'Content-Type': 'application/json', 'X-Parse-Application-Id': server.appId };
  if (token) headers['X-Parse-Session-Token'] = token;
  if (installationId) headers['X-Parse-Installation-Id'] = installationId;
  if (ip) headers['X-Forwarded-For'] = ip;
  const res = await fetch(server.url + route, { method: 'POST', headers, body: raw !== undefined ? raw : JSON.stringify(body) });
  const text = await res.text();
  let json;
  try {
    json = JSON.parse(text);
  } catch {
    json = { text };
  }
  return { status: res.status, body: json };
}

const call = (server, name, body, token) => post(server, `/parse/functions/${name}`, body, { token });

let counter = 0;
function uniqueName(prefix = 'Player') {
  return `${prefix}${process.pid % 1000}x${++counter}${crypto.randomBytes(2).toString('hex')}`;
}

// Registers and signs in a new account.
async function account(server, { displayName = uniqueName(), password = 'secret-pass', avatar = 1 } = {}) {
  const email = `${displayName.toLowerCase().replace(/[^a-z0-9]/g, '')}@example.com`;
  const ip = `10.${counter % 250}.${(counter * 7) % 250}.${(counter * 13) % 250}`;
  const reg = await post(server, '/parse/users', { username: email, password, displayName, avatar }, { installationId: 'test', ip });
  if (reg.status !== 201) throw new Error(`sign-up failed: ${JSON.stringify(reg.body)}`);
  const login = await post(server, '/parse/login', { username: email, password }, { installationId: 'test', ip });
  if (login.status !== 200) throw new Error(`login failed: ${JSON.stringify(login.body)}`);
  return { email, password, displayName, token: login.body.sessionToken, id: login.body.objectId };
}

// The Base64 payload of a game's starting record with the turn pointer at `turn`, made by the
// game's own encoder.
function payload(game, { turn = 0, over = false } = {}) {
  const args = ['start', '--turn', String(turn)];
  if (over) args.push('--over');
  return execFileSync(saveTool, args, { input: JSON.stringify(game), timeout: 20000 }).toString().trim();
}

// Everything stored in the game's classes, read with the master key (which only this machine may
// use): a test compares two snapshots to show that a refused request changed nothing.
async function snapshot(server) {
  const key = /MASTER_KEY=(\S+)/.exec(fs.readFileSync(path.join(server.data, 'secrets.env'), 'utf8'))[1];
  const out = {};
  for (const c of ['Game', 'Turn', 'Friendship', 'PushToken', '_User']) {
    const route = c === '_User' ? '/parse/users' : `/parse/classes/${c}`;
    const get = () =>
      fetch(`${server.url}${route}?limit=10000&order=objectId`, {
        headers: { 'X-Parse-Application-Id': server.appId, 'X-Parse-Master-Key': key },
      });
    // A read may meet a kept-alive connection the server closed that moment (a loaded machine):
    // reading again is harmless.
    const res = await get().catch(get);
    const body = await res.json();
    if (!res.ok) throw new Error(`snapshot of ${c} failed: ${JSON.stringify(body)}`);
    out[c] = body.results.map((r) => {
      delete r.sessionToken;
      return r;
    });
  }
  return out;
}

module.exports = { startServer, post, call, account, payload, uniqueName, snapshot, root };
