'use strict';
// Turn uploads on loopback, measured honestly: every turn a client uploads (its moves and the save
// they make, made by the game's own rules) is made before the timed part, by long-lived
// `vellumark-check --play` processes, so the timed part holds nothing but the uploads and what the
// server does with them (the cheap checks, the replay by its own checker, the store).
//
// For each server (one process, then `--cluster max`) and each number of clients (1, 10, 50):
// every client plays its own game (two people, both played by that client as two devices would
// take turns, and a computer seat replayed with the second person's turn) through all its turns,
// one upload after another; now and then it sends the same turn twice at once, as a double tap
// would. Prints uploads per second, p50/p99 upload latency, and the turns lost or stored twice.
// Then the replay alone: one checker process answering one five-seat turn after another (five
// people; one person and four computer seats), p50/p99 as the server's pool sees it.
// Figures only; nothing here fails on a figure but lost or duplicated turns.
//   node server/bench/turns.js [--clients 1,10,50] [--turns 60] [--cluster 1,max] [--think 0,1000]
//                              [--replays 300] [--profile DIR]
const os = require('node:os');
const { startServer, call, account, END_TURN, checkTool } = require('../test/helpers');
const { pool } = require('../cloud/checker');

const opt = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : fallback;
};
const clientCounts = opt('--clients', '1,10,50').split(',').map(Number);
const turnsEach = Number(opt('--turns', 60));
const clusters = opt('--cluster', '1,max').split(',');
const replays = Number(opt('--replays', 300));
// A client's pause between two of its uploads, in ms: 0 sends back to back (how much the server
// takes at the most); 1000 is a client that uploads once a second (the latency a player meets
// when the server is not saturated).
const thinks = opt('--think', '0,1000').split(',').map(Number);
// Turns each client plays before the clock starts, so that every server process has run the code
// (and compiled it) and opened its connections: a cold cluster is not what players meet.
const warmup = Number(opt('--warmup', 10));
// No prestige target: the computer seats never end a game in the middle of a run.
const fameCards = { 'The Chinatown Connection': 1, 'Dead Planet': 1, 'Vicious Triangle': 200, 'Lady of the West': 0 };

function percentile(sorted, p) {
  if (sorted.length === 0) return NaN;
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}
const ms = (t0) => Number(process.hrtime.bigint() - t0) / 1e6;
const f = (x) => x.toFixed(1);

// The makers of turns, outside every timed part: one long-lived process per core.
const maker = pool({ tool: checkTool, args: ['--play'], size: Math.max(1, os.cpus().length - 1), timeoutMs: 60000 });

async function ok(r, what) {
  r = await r;
  if (r.status !== 200) throw new Error(`${what}: ${JSON.stringify(r.body)}`);
  return r.body.result;
}

// A game of people `who` (the creator first) and `computers` computer seats, started, as its
// creator's client reads it.
async function newGame(server, who, computers) {
  const slots = [{ type: 'creator' }, ...who.slice(1).map((p) => ({ type: 'invite', displayName: p.displayName }))];
  for (let i = 0; i < computers; i++) slots.push({ type: 'ai' });
  const { objectId } = await ok(call(server, 'createGame', { typeId: 1, slots, fameCards, turnMaxSec: 2147483647 }, who[0].token), 'createGame');
  for (const p of who.slice(1)) await ok(call(server, 'joinGame', { gameId: objectId }, p.token), 'joinGame');
  const { games } = await ok(call(server, 'listGames', { typeId: 1, limit: 100, skip: 0 }, who[0].token), 'listGames');
  return games.find((g) => g.objectId === objectId);
}

// The game's next `count` turns, each the honest turn that ends the seat's turn, played on the one
// before it: [{seat, last, save, final, moves}], the person seats taking turns in order.
async function chain(game, people, count) {
  const turns = [];
  let last = null;
  for (let k = 0; k < count; k++) {
    const seat = k % people;
    const a = await maker.check({ game, last, moves: END_TURN, seat });
    if (!a.ok) throw new Error(`turn ${k} of game ${game.objectId}: the moves do not make a turn: ${a.code} ${a.detail}`);
    turns.push({ seat, last, save: a.save, final: a.final, moves: END_TURN });
    last = a.save;
  }
  return turns;
}

async function uploads(server, clients, think) {
  // Made before the clock starts: accounts, games and every turn they will upload.
  const players = [];
  for (let i = 0; i < clients; i++) {
    const who = [await account(server), await account(server)];
    players.push({ who, game: await newGame(server, who, 1) });
  }
  await Promise.all(players.map(async (p) => (p.turns = await chain(p.game, 2, warmup + turnsEach))));

  let latencies = [];
  let errors = 0;
  let resends = 0;
  let duplicated = 0;
  let lost = 0;
  const send = async (p, t) => {
    const t0 = process.hrtime.bigint();
    const body = { gameId: p.game.objectId, save: t.save, final: t.final, moves: t.moves };
    // An upload that gets no answer (a kept-alive connection the server closed that moment) is
    // sent again, as the game does; the server answers a resend as it answered the first.
    let r;
    for (let tries = 1; !r; tries++)
      r = await call(server, 'gameTurn', body, p.who[t.seat].token).catch((e) => {
        if (tries >= 3) throw e;
        resends++;
      });
    if (r.status === 200) {
      latencies.push(ms(t0));
      return r.body.result.number;
    }
    if (++errors <= 3) console.error(`upload failed: ${r.status} ${JSON.stringify(r.body)}`);
    return undefined;
  };
  const play = async (p, from, to) => {
    // Clients that pause start spread over one pause, as clients do.
    if (think) await new Promise((r) => setTimeout(r, think * Math.random()));
    for (let k = from; k < to; k++) {
      // Every seventh turn a double tap: two at once, stored once, both answered with its number.
      const numbers = k % 7 === 3 ? await Promise.all([send(p, p.turns[k]), send(p, p.turns[k])]) : [await send(p, p.turns[k])];
      const landed = numbers.filter((n) => n !== undefined);
      if (new Set(landed).size > 1) duplicated += landed.length - 1;
      if (landed.length) p.answered.push(landed[0]);
      if (think) await new Promise((r) => setTimeout(r, think * (0.5 + Math.random())));
    }
  };
  for (const p of players) p.answered = [];
  await Promise.all(players.map((p) => play(p, 0, warmup)));
  latencies = [];
  const warmed = players.reduce((n, p) => n + p.answered.length, 0);
  const t0 = process.hrtime.bigint();
  await Promise.all(players.map((p) => play(p, warmup, p.turns.length)));
  const elapsed = ms(t0) / 1000;

  // What the server stored, against what it answered: turns 1..n without a gap, n of them.
  for (const p of players) {
    const unique = [...new Set(p.answered)].sort((a, b) => a - b);
    duplicated += p.answered.length - unique.length;
    const { turns } = await ok(call(server, 'listTurns', { gameId: p.game.objectId, limit: 1 }, p.who[0].token), 'listTurns');
    const stored = turns.length ? turns[0].number : 0;
    lost += Math.abs(p.turns.length - stored) + unique.filter((n, i) => n !== i + 1).length;
  }
  latencies.sort((a, b) => a - b);
  const stored = players.reduce((n, p) => n + p.answered.length, 0) - warmed;
  return { rate: stored / elapsed, p50: percentile(latencies, 50), p99: percentile(latencies, 99), errors, resends, lost, duplicated, stored };
}

// The replay alone: one long-lived checker process, one request after another, timed from the
// request's write to its answer, as the server's pool waits for it.
async function replayAlone(server, people, computers) {
  const who = [];
  for (let i = 0; i < people; i++) who.push(await account(server));
  const game = await newGame(server, who, computers);
  const turns = await chain(game, people, 40);
  const checker = pool({ tool: checkTool, size: 1, timeoutMs: 60000 });
  const times = [];
  try {
    // The first answers start the process and read the word lists: not what an upload waits for.
    for (let i = 0; i < 3; i++) await checker.check({ game, ...turns[0], seat: turns[0].seat });
    for (let i = 0; i < replays; i++) {
      const t = turns[i % turns.length];
      const t0 = process.hrtime.bigint();
      const a = await checker.check({ game, last: t.last, moves: t.moves, save: t.save, seat: t.seat, final: t.final });
      times.push(ms(t0));
      if (!a.ok) throw new Error(`the checker refused an honest turn: ${a.code} ${a.detail}`);
    }
  } finally {
    checker.stop();
  }
  times.sort((a, b) => a - b);
  return { p50: percentile(times, 50), p99: percentile(times, 99), n: times.length };
}

// --compare DIR: the same runs against the server of another checkout (its scripts/server and
// server/, for example the version before a change), started beside this one; each case is
// measured `--rounds` times on each, alternating, and the figures are printed with their ranges.
const compare = opt('--compare', '');
const rounds = Number(opt('--rounds', compare ? 2 : 1));

// Servers started and not yet stopped: a bench stopped by Ctrl-C or SIGTERM stops them too.
const running = new Set();
async function start(env, args, options) {
  const server = await startServer(env, args, options);
  running.add(server);
  return server;
}
async function stop(server) {
  running.delete(server);
  await server.stop();
}
for (const signal of ['SIGINT', 'SIGTERM'])
  process.on(signal, async () => {
    maker.stop();
    await Promise.all([...running].map((s) => s.stop()));
    process.exit(130);
  });

const range = (xs) => (xs.length > 1 ? `${f(Math.min(...xs))}–${f(Math.max(...xs))}` : f(xs[0]));

async function run(cluster) {
  const processes = cluster === 'max' ? os.cpus().length : Number(cluster);
  // --profile DIR: each server process writes a CPU profile there when it stops.
  const profile = opt('--profile', '');
  const env = { VELLUMARK_UPLOAD_LIMIT: '1000000' };
  // --checkers N: turn checker processes per server process (the server's default otherwise).
  if (opt('--checkers', '')) env.VELLUMARK_CHECKERS = opt('--checkers', '');
  if (opt('--db-pool', '')) env.VELLUMARK_DB_POOL = opt('--db-pool', '');
  if (profile) Object.assign(env, { NODE_OPTIONS: `--require ${require.resolve('./cpu-profile')}`, VELLUMARK_PROFILE_DIR: profile });
  const args = processes > 1 ? ['--cluster', String(processes)] : [];
  const servers = [{ name: 'this', server: await start(env, args) }];
  if (compare) servers.push({ name: 'compared', server: await start(env, args, { from: compare }) });
  let sound = true;
  try {
    const label = processes > 1 ? `${processes} processes` : '1 process';
    for (const think of thinks)
      for (const clients of clientCounts) {
        const seen = new Map(servers.map((s) => [s.name, []]));
        for (let round = 0; round < rounds; round++)
          for (const { name, server } of servers) {
            const r = await uploads(server, clients, think);
            seen.get(name).push(r);
            console.log(
              `uploads | ${compare ? `${name} | ` : ''}${label} | ${clients} clients | pause ${think} ms | ${r.stored} turns | ` +
                `${f(r.rate)} uploads/s | p50 ${f(r.p50)} ms | p99 ${f(r.p99)} ms | errors ${r.errors} | resent ${r.resends} | lost ${r.lost} | duplicated ${r.duplicated}`,
            );
            sound = sound && r.errors === 0 && r.lost === 0 && r.duplicated === 0;
          }
        if (rounds > 1)
          for (const [name, rs] of seen)
            console.log(
              `  ranges | ${name} | ${label} | ${clients} clients | pause ${think} ms | ${range(rs.map((r) => r.rate))} uploads/s | ` +
                `p50 ${range(rs.map((r) => r.p50))} ms | p99 ${range(rs.map((r) => r.p99))} ms`,
            );
      }
    if (processes === 1 && replays > 0)
      for (const [people, computers] of [
        [5, 0],
        [1, 4],
      ]) {
        const r = await replayAlone(servers[0].server, people, computers);
        console.log(`replay alone | five seats: ${people} people, ${computers} computers | ${r.n} replays | p50 ${f(r.p50)} ms | p99 ${f(r.p99)} ms`);
      }
  } finally {
    for (const { server } of servers) await stop(server);
  }
  return sound;
}

(async () => {
  let sound = true;
  for (const c of clusters) sound = (await run(c)) && sound;
  maker.stop();
  if (!sound) process.exitCode = 1;
})().catch((e) => {
  console.error(e);
  maker.stop();
  process.exit(1);
});
