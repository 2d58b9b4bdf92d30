'use strict';
// Starts a real backend (scripts/server: PostgreSQL + Parse Server) on free loopback ports in a
// temporary data folder, and speaks to it as the game's client does.
const { spawn, execFile, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const net = require('node:net');
const crypto = require('node:crypto');

const root = path.resolve(__dirname, '..', '..');
const saveTool = process.env.VELLUMARK_SAVE_TOOL || path.join(root, 'build', 'bin', 'vellumark-save');
const checkTool = process.env.VELLUMARK_CHECK_TOOL || path.join(path.dirname(saveTool), 'vellumark-check');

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
// `from` is the checkout whose scripts/server runs (another version, for benchmarks side by side).
async function startServer(extraEnv = {}, args = [], { data, from = root } = {}) {
  const port = await freePort();
  if (!data) {
    data = fs.mkdtempSync(path.join(os.tmpdir(), 'vellumark-server-'));
    fs.chmodSync(data, 0o755);
  }
  const child = spawn(path.join(from, 'scripts', 'server'), ['--port', String(port), '--data', data, ...args], {
    env: {
      ...process.env,
      VELLUMARK_SAVE_TOOL: saveTool,
      VELLUMARK_CHECK_TOOL: checkTool,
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

// A turn's moves that only end it (End Turn, then Yes to ending it without a word): a turn every
// seat may always play.
const END_TURN = { v: 1, moves: [{ m: 'start' }, { m: 'end' }, { m: 'answer', yes: true }] };

// What the game's own rules make of `moves` played on `last` (null: the game's start) by the seat
// at `seat` of the turn order: {save, final}, made by the checker itself (vellumark-check --play).
function replay({ game, last = null, moves = END_TURN, seat }) {
  const out = execFileSync(checkTool, ['--play'], { input: JSON.stringify({ id: 1, game, last, moves, seat }) + '\n', timeout: 60000 });
  const a = JSON.parse(out.toString());
  if (!a.ok) throw new Error(`the moves do not make a turn: ${a.code} ${a.detail}`);
  return { save: a.save, final: a.final };
}

// replay's answer without blocking: for tests that play many games at once.
function replayLater({ game, last = null, moves = END_TURN, seat }) {
  return new Promise((resolve, reject) => {
    const child = execFile(checkTool, ['--play'], { timeout: 60000 }, (e, out) => {
      if (e) return reject(e);
      const a = JSON.parse(out);
      if (!a.ok) return reject(new Error(`the moves do not make a turn: ${a.code} ${a.detail}`));
      resolve({ save: a.save, final: a.final });
    });
    child.stdin.end(JSON.stringify({ id: 1, game, last, moves, seat }) + '\n');
  });
}

// The honest upload of `who`'s turn in a game, as their client sends it: the game and its newest
// turn read from the server, the moves replayed on it.
async function honestTurn(server, who, gameId, moves) {
  const games = (await call(server, 'listGames', { typeId: 1, limit: 100, skip: 0 }, who.token)).body.result.games;
  const game = games.find((g) => g.objectId === gameId);
  // A finished game is passed on as it opens: its upload carries no moves.
  if (moves === undefined) moves = game.over ? { v: 1, moves: [] } : END_TURN;
  const turns = (await call(server, 'listTurns', { gameId, limit: 1 }, who.token)).body.result.turns;
  const filled = game.config.slots.filter((s) => s.filled);
  const seat = filled.findIndex((s) => s.type !== 'ai' && s.player.user.ObjectId === who.id);
  const last = turns.length ? turns[0].save : null;
  const { save, final } = replay({ game, last, moves, seat });
  return { gameId, save, final, moves };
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

module.exports = { startServer, post, call, account, payload, uniqueName, snapshot, root, replay, replayLater, honestTurn, END_TURN, checkTool };
