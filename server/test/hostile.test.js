'use strict';
// Hostile requests: each is refused with a clear error and leaves the database as it was.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const os = require('node:os');
const { startServer, post, call, account, payload, snapshot, honestTurn } = require('./helpers');

const saveTool = process.env.VELLUMARK_SAVE_TOOL || path.join(__dirname, '..', '..', 'build', 'bin', 'vellumark-save');

let server;
let a;
let b;
let outsider;
let game; // a running game of a and b, a to play
let ended; // a game of a and b that has ended

const fameCards = { 'The Chinatown Connection': 1, 'Dead Planet': 1, 'Vicious Triangle': 60, 'Lady of the West': 0 };

before(async () => {
  // Low abuse limits, so that the limits themselves can be tested.
  server = await startServer({
    VELLUMARK_LOGIN_LIMIT: '8',
    VELLUMARK_SIGNUP_LIMIT: '3',
    VELLUMARK_LOCKOUT_THRESHOLD: '3',
    VELLUMARK_MAX_REQUEST: '1mb',
    VELLUMARK_UPLOAD_LIMIT: '40',
  });
  [a, b, outsider] = [await account(server), await account(server), await account(server)];
  const make = async () => {
    const id = (await call(server, 'createGame', { typeId: 1, slots: [{ type: 'creator' }, { type: 'open' }], fameCards, turnMaxSec: 2147483647 }, a.token)).body.result.objectId;
    await call(server, 'joinGame', { gameId: id }, b.token);
    return (await call(server, 'listGames', { typeId: 1, limit: 20, skip: 0 }, a.token)).body.result.games.find((g) => g.objectId === id);
  };
  game = await make();
  ended = await make();
  await call(server, 'leaveGame', { gameId: ended.objectId }, b.token);
});
after(async () => {
  await server.stop();
});

// Sends the request and checks that it is refused with an error text and changes nothing.
async function refusedUnchanged(send, { status, code, error } = {}) {
  const before = await snapshot(server);
  const r = await send();
  assert.notEqual(r.status, 200, `expected a refusal, got ${JSON.stringify(r.body)}`);
  if (status) assert.equal(r.status, status, JSON.stringify(r.body));
  if (code !== undefined) assert.equal(r.body.code, code, JSON.stringify(r.body));
  assert.equal(typeof r.body.error, 'string', JSON.stringify(r.body));
  if (error) assert.match(r.body.error, error);
  assert.deepEqual(await snapshot(server), before, 'the database changed');
  return r;
}

test('no session, a forged session, a signed-out session', async () => {
  const turn = { gameId: game.objectId, save: payload(game, { turn: 1 }), final: false };
  await refusedUnchanged(() => call(server, 'gameTurn', turn), { code: 209, error: /sign in/ });
  await refusedUnchanged(() => call(server, 'gameTurn', turn, 'r:0000000000forged0000000000'), { code: 209 });
  const c = await account(server);
  assert.equal((await post(server, '/parse/logout', {}, { token: c.token })).status, 200);
  await refusedUnchanged(() => call(server, 'listGames', { typeId: 1, limit: 20, skip: 0 }, c.token), { code: 209 });
  await refusedUnchanged(() => call(server, 'addFriend', { displayName: a.displayName }, c.token), { code: 209 });
});

test('classes, schemas and other routes are closed to clients', async () => {
  const direct = (route, body, token) => post(server, route, body, { token });
  await refusedUnchanged(() => direct('/parse/classes/Game', { state: 2 }, a.token));
  await refusedUnchanged(() => direct('/parse/classes/NewClass', { x: 1 }, a.token));
  await refusedUnchanged(() => direct('/parse/schemas/Game', {}, a.token));
  await refusedUnchanged(() => direct('/parse/batch', { requests: [{ method: 'POST', path: '/parse/classes/Game', body: {} }] }, a.token));
  // Sign-up may not smuggle in fields or take a computer's name.
  await refusedUnchanged(() => post(server, '/parse/users', { username: 'x1@example.com', password: 'secret-pass', displayName: 'Sneaky', avatar: 0, level: 99 }, { ip: '10.9.0.1' }), { error: /Unknown field/ });
  await refusedUnchanged(() => post(server, '/parse/users', { username: 'x3@example.com', password: 'secret-pass', displayName: 'Sneaky', avatar: 0, emailVerified: true }, { ip: '10.9.0.3' }));
  await refusedUnchanged(() => post(server, '/parse/users', { username: 'x2@example.com', password: 'secret-pass', displayName: 'Computer 1', avatar: 0 }, { ip: '10.9.0.2' }), { error: /computer/ });
});

test("another player's game, not your turn, a game that ended", async () => {
  const save = payload(game, { turn: 1 });
  await refusedUnchanged(() => call(server, 'gameTurn', { gameId: game.objectId, save, final: false }, outsider.token), { code: 101 });
  await refusedUnchanged(() => call(server, 'listTurns', { gameId: game.objectId, limit: 1 }, outsider.token), { code: 101 });
  await refusedUnchanged(() => call(server, 'leaveGame', { gameId: game.objectId }, outsider.token), { code: 101 });
  await refusedUnchanged(() => call(server, 'declineInvite', { gameId: game.objectId }, outsider.token), { code: 101 });
  await refusedUnchanged(() => call(server, 'gameTurn', { gameId: game.objectId, save, final: false }, b.token), { code: 119, error: /not your turn/ });
  await refusedUnchanged(() => call(server, 'gameTurn', { gameId: ended.objectId, save: payload(ended, { turn: 1 }), final: false }, a.token), { code: 119, error: /ended/ });
  await refusedUnchanged(() => call(server, 'joinGame', { gameId: game.objectId }, outsider.token), { code: 119 });
  await refusedUnchanged(() => call(server, 'joinGame', { gameId: 'NoSuchGame1' }, outsider.token), { code: 101 });
});

test('wrong types, missing and unknown parameters', async () => {
  const cases = [
    ['gameTurn', { gameId: game.objectId, final: false }, /Missing parameter save/],
    ['gameTurn', { gameId: 12, save: 'AAAA', final: false }, /gameId/],
    ['gameTurn', { gameId: game.objectId, save: 'AAAA', final: 'yes' }, /final/],
    ['gameTurn', { gameId: game.objectId, save: ['AAAA'], final: false }, /save/],
    ['listGames', { typeId: 1, limit: 'all', skip: 0 }, /limit/],
    ['listGames', { typeId: 1, limit: 100000, skip: 0 }, /limit/],
    ['listGames', { typeId: 2, limit: 20, skip: 0 }, /typeId/],
    ['listTurns', { gameId: { $ne: null }, limit: 1 }, /gameId/],
    ['joinGame', {}, /Missing parameter gameId/],
    ['joinGame', { gameId: game.objectId, sneaky: true }, /Unknown parameter sneaky/],
    ['addFriend', { displayName: { $regex: '.*' } }, /displayName/],
    ['userSet', { avatar: 1.5 }, /avatar/],
    ['userSet', { avatar: -1 }, /avatar/],
    ['storePushToken', { deviceToken: '', pushType: 'gcm' }, /deviceToken/],
    ['createGame', { typeId: 1, slots: 'creator', fameCards, turnMaxSec: 1 }, /slots/],
    ['createGame', { typeId: 1, slots: [{ type: 'open' }, { type: 'open' }], fameCards, turnMaxSec: 1 }, /creator/],
    ['createGame', { typeId: 1, slots: [{ type: 'creator' }], fameCards, turnMaxSec: 1 }, /two seats/],
    ['createGame', { typeId: 1, slots: [{ type: 'creator' }, { type: 'boss' }], fameCards, turnMaxSec: 1 }, /seat type/],
    ['createGame', { typeId: 1, slots: [{ type: 'creator' }, { type: 'open' }], fameCards: { ...fameCards, 'Vicious Triangle': 'x' }, turnMaxSec: 1 }, /Vicious Triangle/],
    ['createGame', { typeId: 1, slots: [{ type: 'creator' }, { type: 'invite', displayName: outsider.displayName }, { type: 'invite', displayName: outsider.displayName }], fameCards, turnMaxSec: 1 }, /twice/],
  ];
  for (const [name, body, error] of cases)
    await refusedUnchanged(() => call(server, name, body, a.token), { code: 142, error });
  await refusedUnchanged(() => post(server, '/parse/functions/listGames', null, { token: a.token, raw: '{"typeId": 1, "limit": ' }), { status: 400 });
});

test('oversized bodies and payloads', async () => {
  const huge = 'A'.repeat(1100 * 1024);
  await refusedUnchanged(() => call(server, 'gameTurn', { gameId: game.objectId, save: huge, final: false }, a.token), { status: 413 });
  await refusedUnchanged(() => call(server, 'addFriend', { displayName: 'x'.repeat(200) }, a.token), { code: 142 });
});

// The save edited as a modified client would: decoded to its record graph by the game's own codec,
// `edit` applied to every record member of that name, encoded again.
function forged(save, member, edit) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vellumark-forged-'));
  try {
    fs.writeFileSync(path.join(dir, 'in'), save);
    const graph = JSON.parse(execFileSync(saveTool, ['dump', path.join(dir, 'in'), '--base64']).toString());
    let changed = 0;
    const walk = (v) => {
      if (Array.isArray(v)) v.forEach(walk);
      else if (v && typeof v === 'object')
        for (const [k, x] of Object.entries(v)) {
          if (k === 'classes') continue;
          if (k === member && typeof x !== 'object' && changed === 0) {
            v[k] = edit(x);
            changed++;
          } else walk(x);
        }
    };
    walk(graph);
    assert.equal(changed, 1, `the save has a ${member}`);
    fs.writeFileSync(path.join(dir, 'graph.json'), JSON.stringify(graph));
    execFileSync(saveTool, ['encode', path.join(dir, 'graph.json'), path.join(dir, 'out'), '--base64']);
    return fs.readFileSync(path.join(dir, 'out'), 'utf8').trim();
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

test('uploads that do not follow from the last turn are refused; honest ones land', async () => {
  const [c, d] = [await account(server), await account(server)];
  const id = (await call(server, 'createGame', { typeId: 1, slots: [{ type: 'creator' }, { type: 'open' }, { type: 'ai' }], fameCards, turnMaxSec: 2147483647 }, c.token)).body.result.objectId;
  await call(server, 'joinGame', { gameId: id }, d.token);
  const honest = await honestTurn(server, c, id);
  const refusedTurn = (who, body) => refusedUnchanged(() => call(server, 'gameTurn', body, who.token), { code: 142, error: /^This turn does not follow from the last one\.$/ });
  const bad = (save) => refusedTurn(c, { ...honest, save });
  // Saves that are no turn of this game at all.
  await bad('this is not base64!');
  await bad('');
  await bad(Buffer.from('hello, not a stream of the game').toString('base64'));
  await bad(payload(structuredClone(game), { turn: 1 }));
  // The first turn dealt again: the starting record as some device would deal it anew.
  await bad(payload((await call(server, 'listGames', { typeId: 1, limit: 100, skip: 0 }, c.token)).body.result.games.find((g) => g.objectId === id), { turn: 1 }));
  // The honest turn edited: more prestige, more coins, a card swapped or invented, the next player skipped.
  await bad(forged(honest.save, 'victory', (v) => v + 5));
  await bad(forged(honest.save, 'money', (v) => v + 3));
  await bad(forged(honest.save, 'ID', (v) => (typeof v === 'string' ? (v === 'B0' ? 'B1' : 'B0') : v + 1)));
  await bad(forged(honest.save, 'ID', (v) => (typeof v === 'string' ? 'Z999' : v + 7)));
  await bad(forged(honest.save, 'playerTurn', (v) => (v + 1) % 3));
  await bad(forged(honest.save, 'playerTurn', () => 0));
  // No moves, moves of another version, moves that do not end the turn, a final flag it does not have.
  const { moves, ...withoutMoves } = honest;
  await refusedTurn(c, withoutMoves);
  await refusedTurn(c, { ...honest, moves: { ...moves, v: 2 } });
  await refusedTurn(c, { ...honest, moves: { v: 1, moves: [{ m: 'start' }] } });
  await refusedTurn(c, { ...honest, final: true });
  // The honest turn lands; sent again it is answered as before, never stored twice.
  const first = await call(server, 'gameTurn', honest, c.token);
  assert.equal(first.status, 200, JSON.stringify(first.body));
  assert.deepEqual((await call(server, 'gameTurn', honest, c.token)).body, first.body);
  // Another person's turn: C plays D's, and D sends C's old turn again, or moves that do not make its save.
  await refusedUnchanged(() => call(server, 'gameTurn', { ...honest, save: payload(game, { turn: 0 }) }, c.token), { code: 119, error: /not your turn/ });
  await refusedTurn(d, honest);
  const next = await honestTurn(server, d, id);
  await refusedTurn(d, { ...next, moves: { v: 1, moves: [{ m: 'start' }, { m: 'end' }] } });
  // D's honest turn, the computer seat's after it, and C's again.
  assert.equal((await call(server, 'gameTurn', next, d.token)).status, 200);
  const third = await call(server, 'gameTurn', await honestTurn(server, c, id), c.token);
  assert.equal(third.status, 200, JSON.stringify(third.body));
  assert.equal(third.body.result.number, 3);
  assert.match(fs.readFileSync(path.join(server.data, 'server.log'), 'utf8'), /gameTurn refused for user \w+ in game \w+: save-differs /);
});

test('injection-shaped names are refused', async () => {
  const names = ["Robert'); DROP TABLE \"Game\";--", 'a" OR "1"="1', '<script>x</script>', ' leading', 'ctrl\u0007char', '$where', 'x\\y'];
  for (const [i, displayName] of names.entries()) {
    await refusedUnchanged(() => post(server, '/parse/users', { username: `inj${i}@example.com`, password: 'secret-pass', displayName, avatar: 0 }, { ip: `10.8.0.${i}` }), { code: 142 });
    await refusedUnchanged(() => call(server, 'addFriend', { displayName }, a.token), { code: 142 });
  }
  await refusedUnchanged(() => post(server, '/parse/users', { username: "x'--@example.com", password: 'secret-pass', displayName: 'Fine Name', avatar: 0 }, { ip: '10.8.1.1' }), { code: 142 });
});

test('rate limits on sign-up and login, lockout after failed logins', async () => {
  // Sign-ups from one address: three a minute.
  const codes = [];
  for (let i = 0; i < 4; i++)
    codes.push((await post(server, '/parse/users', { username: `rate${i}@example.com`, password: 'secret-pass', displayName: `Rate ${i}`, avatar: 0 }, { ip: '10.7.0.1' })).status);
  assert.deepEqual(codes, [201, 201, 201, 429]);
  // Logins from one address: eight a minute, right or wrong.
  const logins = [];
  for (let i = 0; i < 9; i++) logins.push((await post(server, '/parse/login', { username: a.email, password: a.password }, { ip: '10.7.0.2' })).status);
  assert.deepEqual(logins.slice(0, 8), Array(8).fill(200));
  assert.equal(logins[8], 429);
  // The proxy's own address counts like any other: a request that names no client is not waved through.
  const direct = [];
  for (let i = 0; i < 9; i++) direct.push((await post(server, '/parse/login', { username: a.email, password: a.password })).status);
  assert.deepEqual([direct[7], direct[8]], [200, 429]);
  // Three wrong passwords lock the account, even for the right one and from fresh addresses.
  for (let i = 0; i < 3; i++) assert.equal((await post(server, '/parse/login', { username: b.email, password: 'wrong-pass' }, { ip: `10.7.1.${i}` })).status, 404);
  const locked = await post(server, '/parse/login', { username: b.email, password: b.password }, { ip: '10.7.1.9' });
  assert.notEqual(locked.status, 200);
  assert.match(locked.body.error, /locked/);
});

// Every log file of the server with its size: server.log and Parse Server's files.
function logSizes() {
  const files = [path.join(server.data, 'server.log')];
  const dir = path.join(server.data, 'logs');
  if (fs.existsSync(dir)) for (const f of fs.readdirSync(dir)) files.push(path.join(dir, f));
  return files.map((f) => [f, fs.statSync(f).size]);
}

test('a flood of refused uploads: checked before decoding, logged in short lines, limited per account', async () => {
  // The cheap checks come first: junk from a player whose turn it is not is refused as that, not decoded.
  await refusedUnchanged(() => call(server, 'gameTurn', { gameId: game.objectId, save: 'not Base64 at all!', final: false }, b.token), { code: 119, error: /not your turn/ });
  await refusedUnchanged(() => call(server, 'gameTurn', { gameId: game.objectId, save: 'not Base64 at all!', final: false }, outsider.token), { code: 101 });

  const flooder = await account(server);
  const before = new Map(logSizes());
  const big = 'QUFB'.repeat(200 * 1024); // 800 KiB of Base64
  const codes = [];
  for (let i = 0; i < 44; i++) codes.push((await call(server, 'gameTurn', { gameId: game.objectId, save: big, final: false }, flooder.token)).body.code);
  assert.deepEqual(codes, [...Array(40).fill(101), ...Array(4).fill(155)]);
  await new Promise((r) => setTimeout(r, 500));
  let grown = 0;
  for (const [f, size] of logSizes()) {
    grown += size - (before.get(f) || 0);
    for (const line of fs.readFileSync(f, 'utf8').split('\n')) assert.ok(line.length < 4000, `${path.basename(f)} holds a line of ${line.length} characters`);
  }
  // 44 uploads of 800 KiB: a few hundred bytes each in each file, not the payloads.
  assert.ok(grown < 44 * 3 * 1000, `the logs grew by ${grown} bytes`);
  assert.match(fs.readFileSync(path.join(server.data, 'server.log'), 'utf8'), /gameTurn failed for user \w+: 101 No such game\.; input 819\d{3} bytes: \{/);
  // The limit is the flooder's own: the others play on.
  assert.equal((await call(server, 'listTurns', { gameId: game.objectId, limit: 1 }, a.token)).status, 200);
});

test('the files routes are closed; a master key from another machine is refused alike, right or wrong', async () => {
  const raw = async (route, init = {}) => {
    const res = await fetch(server.url + route, init);
    return { status: res.status, text: await res.text() };
  };
  const app = { 'X-Parse-Application-Id': server.appId };
  for (const route of ['/parse/files/x.txt', '/parse//FILES/x.txt', '/parse/files/vellumark/x.txt', '/parse/%66iles/x.txt']) {
    for (const method of ['POST', 'GET']) {
      const r = await raw(route, { method, headers: { ...app, 'X-Parse-Session-Token': a.token, 'Content-Type': 'text/plain' }, body: method === 'POST' ? 'hello' : undefined });
      assert.equal(r.status, 400, `${method} ${route}: ${r.text}`);
      assert.deepEqual(JSON.parse(r.text), { code: 119, error: 'Permission denied' });
    }
  }
  const key = /MASTER_KEY=(\S+)/.exec(fs.readFileSync(path.join(server.data, 'secrets.env'), 'utf8'))[1];
  const answers = new Set();
  for (const k of [key, 'wrong-key', '']) {
    const outside = { 'X-Forwarded-For': '10.6.0.1' };
    for (const header of ['X-Parse-Master-Key', 'X-Parse-Maintenance-Key']) {
      answers.add(JSON.stringify(await raw('/parse/classes/Game', { headers: { ...app, ...outside, [header]: k } })));
      answers.add(JSON.stringify(await raw('/parse/functions/listGames', { method: 'POST', headers: { ...app, ...outside, [header]: k, 'X-Parse-Session-Token': a.token }, body: '{}' })));
    }
    const body = JSON.stringify({ _method: 'GET', _ApplicationId: server.appId, _MasterKey: k });
    answers.add(JSON.stringify(await raw('/parse/classes/Game', { method: 'POST', headers: { ...outside, 'Content-Type': 'text/plain' }, body })));
  }
  assert.deepEqual([...answers], [JSON.stringify({ status: 403, text: '{"error":"unauthorized"}' })]);
});

test('logins and sign-ups answer alike for existing and missing accounts; the login name is not case-sensitive', async () => {
  const c = await account(server);
  const login = (username, password, i) => post(server, '/parse/login', { username, password }, { ip: `10.5.0.${i}` });
  // Three wrong passwords lock c; a missing account meets the same answers throughout.
  const existing = [];
  const missing = [];
  for (let i = 0; i < 4; i++) {
    existing.push(await login(c.email, i < 3 ? 'wrong-pass' : c.password, i));
    missing.push(await login(`nobody${i}x@example.com`, 'wrong-pass', 10 + i));
  }
  for (const r of [...existing, ...missing]) {
    assert.equal(r.status, 404);
    assert.deepEqual(r.body, { code: 101, error: 'Invalid e-mail or password. After 3 failed tries an account is locked for 10 minutes.' });
  }
  // Sign-up of a taken address (in any case) answers as a new one does, and makes no account.
  const d = await account(server);
  const taken = await post(server, '/parse/users', { username: d.email.toUpperCase(), password: 'secret-pass', displayName: 'Fresh Name', avatar: 0 }, { ip: '10.5.1.1' });
  const fresh = await post(server, '/parse/users', { username: 'Fresh.Person@Example.com', password: 'secret-pass', displayName: 'Fresh Name', avatar: 0 }, { ip: '10.5.1.2' });
  for (const r of [taken, fresh]) {
    assert.equal(r.status, 201, JSON.stringify(r.body));
    assert.deepEqual(Object.keys(r.body), ['objectId', 'createdAt']);
    assert.match(r.body.objectId, /^[A-Za-z0-9]{10}$/);
  }
  // The e-mail address is stored in lower case, and any case of it signs in.
  for (const [username, i] of [['fresh.person@example.com', 1], ['FRESH.PERSON@example.COM', 2]]) {
    const r = await post(server, '/parse/login', { username, password: 'secret-pass' }, { ip: `10.5.2.${i}` });
    assert.equal(r.status, 200, JSON.stringify(r.body));
    assert.equal(r.body.username, 'fresh.person@example.com');
  }
  const upper = await post(server, '/parse/login', { username: d.email.toUpperCase(), password: d.password }, { ip: '10.5.2.3' });
  assert.equal(upper.status, 200, JSON.stringify(upper.body));
  assert.equal(upper.body.objectId, d.id);
});
