'use strict';
// Crashes under load: many clients play two-player games while Parse Server, PostgreSQL and single
// cluster workers are killed with SIGKILL at random and started again. Afterwards every game can
// still be played on, every turn the server acknowledged is stored, and none is stored twice.
//
// scripts/server sets up the data folder and starts the services once; the test notes how it started
// each of them (command line, environment, user), stops it, and from then on runs and kills the
// services itself, as a crash and a supervisor's restart would.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { startServer, call, post, account, replayLater, END_TURN } = require('./helpers');

const KILL_SECONDS = Number(process.env.VELLUMARK_KILL_SECONDS || 30);
const GAMES = 12;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const between = (lo, hi) => lo + Math.random() * (hi - lo);

function childrenOf(pid) {
  try {
    return execFileSync('ps', ['-o', 'pid=', '--ppid', String(pid)]).toString().split(/\s+/).filter(Boolean).map(Number);
  } catch {
    return [];
  }
}

// How a running process was started, so that it can be started again the same way.
function launchOf(pid) {
  const split = (file) => fs.readFileSync(`/proc/${pid}/${file}`).toString().split('\0').filter(Boolean);
  const env = Object.fromEntries(split('environ').map((kv) => [kv.slice(0, kv.indexOf('=')), kv.slice(kv.indexOf('=') + 1)]));
  const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
  const [uid, gid] = ['Uid', 'Gid'].map((k) => Number(new RegExp(`^${k}:\\s+(\\d+)`, 'm').exec(status)[1]));
  return { argv: split('cmdline'), env, cwd: fs.readlinkSync(`/proc/${pid}/cwd`), uid, gid };
}

const alive = (pid) => {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
};

// One service run by the test in a process group of its own, so that a kill takes its children too.
class Service {
  constructor(name, launch, log, ready) {
    Object.assign(this, { name, launch, log, ready, proc: null, unexpected: 0 });
  }
  async start() {
    for (let attempt = 0; ; attempt++) {
      const out = fs.openSync(this.log, 'a');
      const { argv, env, cwd, uid, gid } = this.launch;
      const proc = spawn(argv[0], argv.slice(1), { env, cwd, uid, gid, detached: true, stdio: ['ignore', out, out] });
      fs.closeSync(out);
      proc.killedByTest = false;
      proc.exited = new Promise((resolve) => proc.once('exit', resolve));
      proc.exited.then(() => {
        if (!proc.killedByTest) this.unexpected++;
      });
      this.proc = proc;
      if (await this.ready(proc)) return;
      await this.kill();
      if (attempt === 20) throw new Error(`${this.name} does not start again; see ${this.log}`);
      await sleep(200);
    }
  }
  async kill() {
    const proc = this.proc;
    if (!proc) return;
    proc.killedByTest = true;
    try {
      process.kill(-proc.pid, 'SIGKILL');
    } catch {}
    await proc.exited;
    // Children outlive a killed parent for a moment: wait until the whole group is gone.
    for (let i = 0; i < 200; i++) {
      try {
        process.kill(-proc.pid, 0);
      } catch {
        break;
      }
      await sleep(25);
    }
    this.proc = null;
  }
}

// Stops scripts/server and runs its PostgreSQL and Parse Server again the same way, as Services.
async function takeOver(server) {
  const { data } = server;
  const kids = childrenOf(server.child.pid).map((pid) => ({ pid, launch: launchOf(pid) }));
  const pgKid = kids.find((k) => path.basename(k.launch.argv[0]) === 'postgres');
  const nodeKid = kids.find((k) => k.launch.argv.some((a) => a.endsWith(path.join('server', 'index.js'))));
  assert.ok(pgKid && nodeKid, 'scripts/server runs PostgreSQL and Parse Server');
  server.child.kill('SIGTERM');
  await new Promise((r) => server.child.once('exit', r));
  for (const k of kids) for (let i = 0; i < 200 && alive(k.pid); i++) await sleep(25);

  const pgready = path.join(path.dirname(pgKid.launch.argv[0]), 'pg_isready');
  const port = /(?:^|\s)port=(\d+)/.exec(pgKid.launch.argv.join(' '))[1];
  const pg = new Service('PostgreSQL', pgKid.launch, path.join(data, 'postgres.log'), async (proc) => {
    for (let i = 0; i < 300 && proc.exitCode === null; i++) {
      try {
        execFileSync(pgready, ['-q', '-h', '127.0.0.1', '-p', port, '-U', 'vellumark', '-d', 'postgres']);
        return true;
      } catch {
        await sleep(50);
      }
    }
    return false;
  });
  const serverLog = path.join(data, 'server.log');
  const parse = new Service('Parse Server', nodeKid.launch, serverLog, async (proc) => {
    const from = fs.statSync(serverLog).size;
    for (let i = 0; i < 600 && proc.exitCode === null; i++) {
      const text = fs.readFileSync(serverLog).subarray(from).toString();
      if (/processes ready|server: ready on/.test(text)) return true;
      await sleep(50);
    }
    return false;
  });
  await pg.start();
  await parse.start();
  return { pg, parse };
}

test('no game is stuck and no turn lost or stored twice when services are killed under load', { timeout: 150000 }, async () => {
  const server = await startServer({ VELLUMARK_UPLOAD_LIMIT: '100000' }, ['--cluster', '2']);
  const { data, url, appId } = server;
  const clients = [];
  let pg;
  let parse;
  try {
    // Accounts and games first, while everything runs normally.
    const games = [];
    for (let i = 0; i < GAMES; i++) {
      const [a, b] = [await account(server), await account(server)];
      const fameCards = { 'The Chinatown Connection': 1, 'Dead Planet': 1, 'Vicious Triangle': 60, 'Lady of the West': 0 };
      const slots = [{ type: 'creator' }, { type: 'invite', displayName: b.displayName }];
      const id = (await call(server, 'createGame', { typeId: 1, slots, fameCards, turnMaxSec: 2147483647 }, a.token)).body.result.objectId;
      assert.equal((await call(server, 'joinGame', { gameId: id }, b.token)).status, 200);
      const g = (await call(server, 'listGames', { typeId: 1, limit: 20, skip: 0 }, a.token)).body.result.games.find((x) => x.objectId === id);
      // Seat 0 (the creator) hands the turn to seat 1 and back; turn k's save is the honest one
      // after turn k - 1's, made once and sent again as often as it takes.
      games.push({ id, game: g, players: [a, b], saves: [], acked: [] });
    }

    ({ pg, parse } = await takeOver(server));

    // Every client plays its game: the player to move uploads, and sends the same upload again
    // until the server acknowledges it, as the game's client does.
    let playing = true;
    const anomalies = [];
    const upload = async (game) => {
      const seat = game.acked.length % 2;
      const k = game.acked.length;
      if (game.saves.length === k) game.saves.push((await replayLater({ game: game.game, last: k ? game.saves[k - 1] : null, seat })).save);
      for (;;) {
        let r;
        try {
          const res = await fetch(`${url}/parse/functions/gameTurn`, {
            method: 'POST',
            headers: { 'Content-Type': 'application/json', 'X-Parse-Application-Id': appId, 'X-Parse-Session-Token': game.players[seat].token },
            body: JSON.stringify({ gameId: game.id, save: game.saves[k], final: false, moves: END_TURN }),
            signal: AbortSignal.timeout(20000),
          });
          r = { status: res.status, body: await res.json().catch(() => ({})) };
        } catch (e) {
          r = { status: 0, body: { error: e.message } };
        }
        if (r.status === 200) {
          game.acked.push(r.body.result.number);
          return;
        }
        // Only an outage may refuse a correct upload; a refusal by the game's rules is a stuck game.
        if (r.body.code === 119 || r.body.code === 101 || r.body.code === 142) {
          anomalies.push(`${game.id} turn ${game.acked.length + 1}: ${r.status} ${JSON.stringify(r.body)}`);
          return;
        }
        await sleep(between(50, 250));
      }
    };
    for (const game of games)
      clients.push(
        (async () => {
          while (playing && anomalies.length === 0) await upload(game);
        })(),
      );

    const kills = { 'Parse Server': 0, PostgreSQL: 0, worker: 0 };
    const until = Date.now() + KILL_SECONDS * 1000;
    let round = [];
    while (Date.now() < until) {
      await sleep(between(300, 1500));
      // Each round kills each kind once, in a random order.
      if (round.length === 0) round = Object.keys(kills).sort(() => Math.random() - 0.5);
      const what = round.pop();
      kills[what]++;
      if (what === 'worker') {
        const workers = parse.proc ? childrenOf(parse.proc.pid) : [];
        if (workers.length) process.kill(workers[Math.floor(Math.random() * workers.length)], 'SIGKILL');
      } else {
        const s = what === 'PostgreSQL' ? pg : parse;
        await s.kill();
        await sleep(between(0, 600));
        await s.start();
      }
    }
    playing = false;
    await Promise.all(clients);
    assert.deepEqual(anomalies, [], 'uploads refused by the rules after a crash');
    assert.equal(pg.unexpected + parse.unexpected, 0, 'no service stopped by itself');
    console.log(`kills: ${JSON.stringify(kills)}; turns acknowledged: ${games.reduce((n, g) => n + g.acked.length, 0)}`);
    assert.ok(Object.values(kills).every((n) => n > 0), 'each service was killed');

    // What the database holds, read with the master key from this machine.
    const key = /MASTER_KEY=(\S+)/.exec(fs.readFileSync(path.join(data, 'secrets.env'), 'utf8'))[1];
    const read = async (cls, where) => {
      const q = new URLSearchParams({ where: JSON.stringify(where), limit: '10000', order: 'number' });
      const res = await fetch(`${url}/parse/classes/${cls}?${q}`, { headers: { 'X-Parse-Application-Id': appId, 'X-Parse-Master-Key': key } });
      assert.equal(res.status, 200);
      return (await res.json()).results;
    };
    for (const game of games) {
      const turns = await read('Turn', { gameId: game.id });
      assert.deepEqual(game.acked, game.acked.map((_, i) => i + 1), `${game.id}: acknowledged as turns 1..n in order`);
      assert.deepEqual(turns.map((t) => t.number), game.acked, `${game.id}: exactly the acknowledged turns are stored`);
      assert.deepEqual(turns.map((t) => t.player), turns.map((_, i) => game.players[i % 2].id), `${game.id}: the players took turns`);
      const [row] = await read('Game', { objectId: game.id });
      assert.equal(row.turnNumber || 0, game.acked.length, `${game.id}: the game stands at its newest turn`);
      // And it can be played on: the next upload lands as the next turn.
      const seat = game.acked.length % 2;
      const k = game.acked.length;
      const save = (await replayLater({ game: game.game, last: k ? game.saves[k - 1] : null, seat })).save;
      const next = await call(server, 'gameTurn', { gameId: game.id, save, final: false, moves: END_TURN }, game.players[seat].token);
      assert.equal(next.status, 200, `${game.id}: ${JSON.stringify(next.body)}`);
      assert.equal(next.body.result.number, game.acked.length + 1);
    }
  } finally {
    await Promise.allSettled(clients);
    if (parse) await parse.kill();
    if (pg) await pg.kill();
    if (server.child.exitCode === null) server.child.kill('SIGTERM');
    if (process.env.VELLUMARK_KEEP_SERVER_DATA) console.error(`server data kept in ${data}`);
    else fs.rmSync(data, { recursive: true, force: true });
  }
});

test('while the database is down every call fails with a plain message, and works again after', { timeout: 60000 }, async () => {
  const server = await startServer();
  let services;
  try {
    const a = await account(server);
    const fameCards = { 'The Chinatown Connection': 1, 'Dead Planet': 1, 'Vicious Triangle': 60, 'Lady of the West': 0 };
    const id = (await call(server, 'createGame', { typeId: 1, slots: [{ type: 'creator' }, { type: 'open' }], fameCards, turnMaxSec: 1 }, a.token)).body.result.objectId;
    services = await takeOver(server);
    await services.pg.kill();
    const calls = {
      login: () => post(server, '/parse/login', { username: a.email, password: a.password }),
      'sign-up': () => post(server, '/parse/users', { username: 'down@example.com', password: 'secret-pass', displayName: 'Down Time', avatar: 0 }),
      'password reset': () => post(server, '/parse//requestPasswordReset', { email: a.email }),
      listGames: () => call(server, 'listGames', { typeId: 1, limit: 20, skip: 0 }, a.token),
      gameTurn: () => call(server, 'gameTurn', { gameId: id, save: 'AAAA', final: false }, a.token),
      addFriend: () => call(server, 'addFriend', { displayName: 'Somebody' }, a.token),
    };
    for (const [what, send] of Object.entries(calls)) {
      const r = await send();
      assert.ok(r.status >= 400, `${what}: ${JSON.stringify(r.body)}`);
      assert.equal(typeof r.body.error, 'string', `${what}: ${JSON.stringify(r.body)}`);
      assert.doesNotMatch(r.body.error, /ECONN|127\.0\.0\.1|:\d{2,5}|postgres|mongo|connect/i, what);
      // Sessions live in the database too: a call with a session cannot tell whether it is valid.
      assert.ok([1, 209].includes(r.body.code), `${what}: ${JSON.stringify(r.body)}`);
    }
    await services.pg.start();
    let r;
    for (let i = 0; i < 50; i++) {
      r = await calls.listGames();
      if (r.status === 200) break;
      await sleep(100);
    }
    assert.equal(r.status, 200, JSON.stringify(r.body));
  } finally {
    if (services) {
      await services.parse.kill();
      await services.pg.kill();
    } else if (server.child.exitCode === null) server.child.kill('SIGTERM');
    fs.rmSync(server.data, { recursive: true, force: true });
  }
});
