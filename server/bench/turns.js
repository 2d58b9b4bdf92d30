'use strict';
// Load test of turn uploads on loopback: N simulated clients (default 50) play many two-player
// games at once, each with a computer seat. Every client loops: list its games, and for each game
// whose turn it is fetch the latest turn and upload the next one: an honest turn that only ends the
// seat's turn, made by the game's own rules (vellumark-check --play) and replayed by the server.
// Now and then a client sends the same turn twice at once, as a double tap
// would. Prints uploads per second, p50/p99 upload latency, and the turns lost or stored twice
// (both must be 0), for one server process and for a cluster of one process per core.
// Bounded in time and in requests; starts and stops its own servers.
//   node server/bench/turns.js [--seconds S] [--clients N] [--games-per-pair G] [--cluster P]
const os = require('node:os');
const { startServer, call, account, replayLater, END_TURN } = require('../test/helpers');

const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? Number(process.argv[i + 1]) : fallback;
};
const seconds = arg('--seconds', 15);
const clients = Math.max(2, arg('--clients', 50));
const gamesPerPair = arg('--games-per-pair', 2);
const maxUploads = 50000;

function percentile(sorted, p) {
  if (sorted.length === 0) return NaN;
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

async function run(processes) {
  const server = await startServer({ VELLUMARK_UPLOAD_LIMIT: '1000000' }, processes > 1 ? ['--cluster', String(processes)] : []);
  try {
    const people = [];
    for (let i = 0; i < clients; i++) people.push(await account(server));
    const fameCards = { 'The Chinatown Connection': 1, 'Dead Planet': 1, 'Vicious Triangle': 60, 'Lady of the West': 0 };
    // Pairs of clients share games: creator, the other one, a computer seat.
    const games = [];
    for (let i = 0; i + 1 < people.length; i += 2) {
      const [a, b] = [people[i], people[i + 1]];
      for (let g = 0; g < gamesPerPair; g++) {
        const slots = [{ type: 'creator' }, { type: 'invite', displayName: b.displayName }, { type: 'ai' }];
        const made = await call(server, 'createGame', { typeId: 1, slots, fameCards, turnMaxSec: 2147483647 }, a.token);
        if (made.status !== 200) throw new Error(`createGame: ${JSON.stringify(made.body)}`);
        const id = made.body.result.objectId;
        const joined = await call(server, 'joinGame', { gameId: id }, b.token);
        if (joined.status !== 200) throw new Error(`joinGame: ${JSON.stringify(joined.body)}`);
        games.push(id);
      }
    }
    const accepted = new Map(games.map((g) => [g, []]));  // turn numbers the server answered
    const latencies = [];
    let refused = 0;
    let errors = 0;
    let duplicated = 0;
    let uploads = 0;
    const end = Date.now() + seconds * 1000;
    // Resolves to the stored turn's number, or undefined when refused.
    const upload = async (p, g, { save, final }, moves) => {
      const t = process.hrtime.bigint();
      const r = await call(server, 'gameTurn', { gameId: g.objectId, save, final, moves }, p.token);
      uploads++;
      if (r.status === 200) {
        latencies.push(Number(process.hrtime.bigint() - t) / 1e6);
        return r.body.result.number;
      }
      if (r.status === 400 && /not your turn|already sent/.test(r.body.error || '')) refused++;
      else {
        errors++;
        if (errors <= 3) console.error(`upload failed: ${r.status} ${JSON.stringify(r.body)}`);
      }
      return undefined;
    };
    const loop = async (p) => {
      while (Date.now() < end && uploads < maxUploads) {
        const list = await call(server, 'listGames', { typeId: 1, limit: 100, skip: 0 }, p.token);
        if (list.status !== 200) {
          errors++;
          continue;
        }
        const mine = list.body.result.games.filter((g) => g.state === 2 && g.currentPlayer.user.objectId === p.id);
        for (const g of mine) {
          if (Date.now() >= end) break;
          const turns = await call(server, 'listTurns', { gameId: g.objectId, limit: 1 }, p.token);
          if (turns.status !== 200) errors++;
          const seat = g.turn === 0 ? 0 : 1;
          // The honest turn that only ends the seat's turn, made by the checker before the upload
          // is timed (the server replays it again).
          const last = turns.status === 200 && turns.body.result.turns.length ? turns.body.result.turns[0].save : null;
          // A finished game is passed on without moves.
          const moves = g.over ? { v: 1, moves: [] } : END_TURN;
          const turn = await replayLater({ game: g, last, seat, moves });
          // Every seventh upload is a double tap: two at once of the same turn, stored once, and
          // both answered with its number.
          const numbers = uploads % 7 === 0 ? await Promise.all([upload(p, g, turn, moves), upload(p, g, turn, moves)]) : [await upload(p, g, turn, moves)];
          const landed = numbers.filter((n) => n !== undefined);
          if (new Set(landed).size > 1) duplicated += landed.length - 1;
          if (landed.length > 0) accepted.get(g.objectId).push(landed[0]);
        }
        if (mine.length === 0) await new Promise((r) => setTimeout(r, 20));
      }
    };
    const t0 = Date.now();
    await Promise.all(people.map((p) => loop(p)));
    const elapsed = (Date.now() - t0) / 1000;

    // What the server stored, against what it accepted.
    let lost = 0;
    for (const [id, numbers] of accepted) {
      const unique = [...new Set(numbers)].sort((a, b) => a - b);
      duplicated += numbers.length - unique.length;
      const creator = people[2 * Math.floor(games.indexOf(id) / gamesPerPair)];
      const r = await call(server, 'listTurns', { gameId: id, limit: 1 }, creator.token);
      const stored = r.body.result.turns.length ? r.body.result.turns[0].number : 0;
      // Accepted turns are numbered 1..n without a gap, and n is what the server holds.
      lost += Math.abs(stored - unique.length);
      unique.forEach((n, i) => {
        if (n !== i + 1) lost++;
      });
    }
    latencies.sort((a, b) => a - b);
    const f = (x) => x.toFixed(1);
    console.log(
      `${processes} process${processes > 1 ? 'es' : ''}, ${clients} clients, ${games.length} games: ` +
        `${f(latencies.length / elapsed)} uploads/s stored, p50 ${f(percentile(latencies, 50))} ms, ` +
        `p99 ${f(percentile(latencies, 99))} ms; ${refused} refused, ${errors} errors; ` +
        `lost turns ${lost}, duplicated turns ${duplicated}`,
    );
    return lost === 0 && duplicated === 0 && errors === 0;
  } finally {
    await server.stop();
  }
}

(async () => {
  const one = await run(1);
  const many = await run(arg('--cluster', Math.min(4, os.cpus().length)));
  if (!one || !many) process.exitCode = 1;
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
