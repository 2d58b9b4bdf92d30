'use strict';
// Backend figures on loopback: sign-ins per second and the latency of a cloud call (listGames) with
// 50 concurrent clients, for one server process and for a cluster of one process per core.
// Bounded in requests and time; starts and stops its own servers.
//   node server/bench/bench.js [--seconds S] [--clients N]
const os = require('node:os');
const { startServer, post, call, account } = require('../test/helpers');

const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? Number(process.argv[i + 1]) : fallback;
};
const seconds = arg('--seconds', 10);
const clients = arg('--clients', 50);
const maxRequests = 200000;

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

// Runs `clients` loops of `one` until the time or the request budget is used; returns latencies (ms).
async function load(one) {
  const latencies = [];
  let errors = 0;
  const end = Date.now() + seconds * 1000;
  const loop = async (i) => {
    while (Date.now() < end && latencies.length + errors < maxRequests) {
      const t = process.hrtime.bigint();
      const r = await one(i);
      if (r.status === 200) latencies.push(Number(process.hrtime.bigint() - t) / 1e6);
      else errors++;
    }
  };
  const t0 = Date.now();
  await Promise.all(Array.from({ length: clients }, (_, i) => loop(i)));
  const elapsed = (Date.now() - t0) / 1000;
  latencies.sort((a, b) => a - b);
  return { latencies, errors, elapsed };
}

async function run(processes) {
  const server = await startServer({}, processes > 1 ? ['--cluster', String(processes)] : []);
  try {
    const people = [];
    for (let i = 0; i < clients; i++) people.push(await account(server));
    // A few games each, so that listGames has something to answer.
    const fameCards = { 'The Chinatown Connection': 1, 'Dead Planet': 1, 'Vicious Triangle': 60, 'Lady of the West': 0 };
    for (const p of people)
      for (let g = 0; g < 3; g++)
        await call(server, 'createGame', { typeId: 1, slots: [{ type: 'creator' }, { type: 'open' }, { type: 'ai' }], fameCards, turnMaxSec: 2147483647 }, p.token);

    const logins = await load((i) => post(server, '/parse/login', { username: people[i].email, password: people[i].password }, { installationId: 'bench' }));
    const calls = await load((i) => call(server, 'listGames', { typeId: 1, limit: 20, skip: 0 }, people[i].token));
    const f = (x) => x.toFixed(1);
    console.log(
      `${processes} process${processes > 1 ? 'es' : ''}: ` +
        `${f(logins.latencies.length / logins.elapsed)} sign-ins/s (p50 ${f(percentile(logins.latencies, 50))} ms, errors ${logins.errors}); ` +
        `listGames with ${clients} clients: ${f(calls.latencies.length / calls.elapsed)} calls/s, ` +
        `p50 ${f(percentile(calls.latencies, 50))} ms, p99 ${f(percentile(calls.latencies, 99))} ms (errors ${calls.errors})`,
    );
  } finally {
    await server.stop();
  }
}

(async () => {
  await run(1);
  await run(os.cpus().length);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
