'use strict';
// The server as an operator runs it: limits that hold across processes, capped logs, and a
// scripts/server that takes its children with it when it is killed.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { startServer, uniqueName, root } = require('./helpers');

const logSize = 16 * 1024;
let server;
before(async () => {
  // Two processes, no proxy: every request comes from 127.0.0.1 and counts like any client's.
  server = await startServer(
    {
      VELLUMARK_TRUST_PROXY: '',
      VELLUMARK_LOGIN_LIMIT: '6',
      VELLUMARK_SIGNUP_LIMIT: '3',
      VELLUMARK_RESET_LIMIT: '3',
      VELLUMARK_LOG_SIZE: '16k',
      VELLUMARK_LOG_FILES: '2',
    },
    ['--cluster', '2'],
  );
});
after(async () => {
  if (server) await server.stop();
});

// One request on a connection of its own, so that the cluster hands each to the next process.
function raw(method, route, { body, headers = {} } = {}) {
  const u = new URL(server.url);
  return new Promise((resolve, reject) => {
    const req = http.request(
      {
        host: u.hostname,
        port: u.port,
        method,
        path: route,
        agent: false,
        headers: { 'X-Parse-Application-Id': server.appId, 'Content-Type': 'application/json', Connection: 'close', ...headers },
      },
      (res) => {
        let text = '';
        res.on('data', (d) => (text += d));
        res.on('end', () => resolve({ status: res.statusCode, text }));
      },
    );
    req.on('error', reject);
    req.end(body === undefined ? undefined : JSON.stringify(body));
  });
}
const statuses = async (requests) => {
  const out = [];
  for (const r of requests) out.push((await raw(...r)).status);
  return out;
};

const name = uniqueName('Limit');
const email = (i) => `${name.toLowerCase()}n${i}@example.com`;
const password = 'secret-pass';
const spoof = { 'X-Forwarded-For': '10.99.0.1' };

test('sign-ups, logins and reset mails are limited whatever the query, the method and the process', async () => {
  const signUp = (route, i, headers) => ['POST', route, { body: { username: email(i), password, displayName: `${name} ${i}`, avatar: 0 }, headers }];
  assert.deepEqual(
    await statuses([signUp('/parse/users', 0), signUp('/parse/users?x=1', 1), signUp('/parse/users/', 2), signUp('/parse/users?y', 3), signUp('/parse/users', 4, spoof)]),
    [201, 201, 201, 429, 429],
  );

  const body = { username: email(0), password };
  const query = `username=${encodeURIComponent(email(0))}&password=${password}`;
  const logins = [
    ['POST', '/parse/login', { body }],
    ['POST', '/parse/login?x=1', { body }],
    ['GET', `/parse/login?${query}`],
    ['POST', '/parse/login/', { body }],
    ['HEAD', `/parse/login?${query}`],
    ['POST', '/parse/login?y', { body: { ...body, password: 'wrong-pass' } }],
  ];
  const first = await statuses(logins);
  assert.ok(first.every((s) => s !== 429), `six logins pass: ${first}`);
  assert.equal(first[2], 200, 'GET /login signs in, so it must count');
  assert.deepEqual(await statuses([...logins, ['POST', '/parse/login', { body, headers: spoof }]]), Array(7).fill(429));

  // Each limit counts on its own: the reset mails still have all of theirs.
  const reset = (route) => ['POST', route, { body: { email: email(0) } }];
  assert.deepEqual(
    await statuses([reset('/parse//requestPasswordReset'), reset('/parse/requestPasswordReset?x'), reset('/parse/requestPasswordReset/'), reset('/parse//requestPasswordReset?again')]),
    [200, 200, 200, 429],
  );
  const refused = await raw('POST', '/parse/login?z', { body });
  assert.deepEqual(JSON.parse(refused.text), { code: 155, error: 'Too many requests, please wait a minute and try again.' });
});

test('the log files keep within their caps and Parse Server writes none of its own', async () => {
  // Refused requests that each leave an error in the log.
  for (let i = 0; i < 100; i++) await raw('GET', `/parse/classes/Game?${'x'.repeat(200)}`);
  for (const log of ['server.log', 'postgres.log', 'redis.log']) {
    const file = path.join(server.data, log);
    assert.ok(fs.existsSync(file), `${log} is written`);
    for (const f of [file, `${file}.1`, `${file}.2`].filter((x) => fs.existsSync(x)))
      assert.ok(fs.statSync(f).size <= logSize, `${path.basename(f)} holds ${fs.statSync(f).size} bytes`);
    assert.ok(!fs.existsSync(`${file}.3`), `no more than two old ${log} files`);
  }
  assert.match(fs.readFileSync(path.join(server.data, 'server.log'), 'utf8'), /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ /m);
  const logs = path.join(server.data, 'logs');
  assert.deepEqual(fs.existsSync(logs) ? fs.readdirSync(logs) : [], []);
});

test('logcap rotates before the cap, keeps lines whole and the newest text', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vellumark-logcap-'));
  try {
    const file = path.join(dir, 'x.log');
    fs.writeFileSync(file, 'from before\n'.repeat(500)); // a log already past its cap
    const lines = [];
    for (let i = 0; i < 2000; i++) lines.push(i === 700 ? 'y'.repeat(10000) : `line ${i} ${'z'.repeat(i % 50)}`);
    const input = `${lines.join('\n')}\n`;
    const r = spawnSync('python3', [path.join(root, 'server', 'logcap.py'), file, '4096', '2', '--stamp'], { input });
    assert.equal(r.status, 0, r.stderr.toString());
    assert.deepEqual(fs.readdirSync(dir).sort(), ['x.log', 'x.log.1', 'x.log.2']);
    const parts = ['x.log.2', 'x.log.1', 'x.log'].map((f) => fs.readFileSync(path.join(dir, f), 'utf8'));
    for (const p of parts) assert.ok(p.length <= 4096, `a file holds ${p.length} bytes`);
    const stamp = /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ /;
    const kept = parts.join('').split('\n').slice(0, -1);
    for (const l of kept) assert.match(l, stamp);
    assert.ok(input.endsWith(`${kept.map((l) => l.replace(stamp, '')).join('\n')}\n`), 'the newest lines are kept as they were');
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

// Every process below pid, from /proc.
function descendants(pid) {
  const children = new Map();
  for (const p of fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${p}/stat`, 'utf8');
    } catch {
      continue;
    }
    const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
    if (!children.has(ppid)) children.set(ppid, []);
    children.get(ppid).push(Number(p));
  }
  const out = [];
  const walk = (p) => {
    for (const c of children.get(p) || []) {
      out.push(c);
      walk(c);
    }
  };
  walk(pid);
  return out;
}
const alive = (pid) => {
  try {
    return !/^State:\s+Z/m.test(fs.readFileSync(`/proc/${pid}/status`, 'utf8'));
  } catch {
    return false;
  }
};

test('a killed scripts/server takes every child with it, and the next start on its data comes up', async () => {
  const kids = descendants(server.child.pid);
  assert.ok(kids.length >= 6, `the server runs its processes (${kids.length})`);
  const data = server.data;
  const stopped = new Promise((resolve) => server.child.once('exit', resolve));
  server.child.kill('SIGKILL');
  await stopped;
  server = null;
  let left = kids;
  for (let i = 0; i < 100 && left.length; i++) {
    await new Promise((r) => setTimeout(r, 100));
    left = left.filter(alive);
  }
  assert.deepEqual(left, [], 'no child of the killed script runs on');

  // The killed PostgreSQL left its lock file; its pid may belong to another process by now.
  const lock = path.join(data, 'postgres', 'postmaster.pid');
  assert.ok(fs.existsSync(lock), 'the lock file was left behind');
  const lines = fs.readFileSync(lock, 'utf8').split('\n');
  lines[0] = String(process.pid);
  fs.writeFileSync(lock, lines.join('\n'));

  server = await startServer({ VELLUMARK_TRUST_PROXY: '' }, ['--cluster', '2'], { data });
  const login = await raw('POST', '/parse/login', { body: { username: email(1), password } });
  assert.equal(login.status, 200, `the accounts are still there: ${login.text}`);

  // A second server on a data folder in use is refused, and the first one carries on.
  const second = spawnSync(path.join(root, 'scripts', 'server'), ['--port', '1', '--data', data], { encoding: 'utf8', timeout: 60000 });
  assert.notEqual(second.status, 0);
  assert.match(second.stderr, /another server .* is running on/);
  assert.equal((await raw('GET', '/parse/health')).status, 200);
});
