'use strict';
// The cloud functions' main paths and the game rules, against a real Parse Server on PostgreSQL.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { startServer, post, call, account, payload, honestTurn, uniqueName } = require('./helpers');

let server;
before(async () => {
  server = await startServer();
});
after(async () => {
  const r = await server.stop();
  assert.equal(r.code, 0, 'scripts/server stops cleanly on SIGTERM');
});

const ok = (r) => {
  assert.equal(r.status, 200, JSON.stringify(r.body));
  return r.body.result;
};
const refused = (r, code, pattern) => {
  assert.notEqual(r.status, 200, `expected a refusal, got ${JSON.stringify(r.body)}`);
  if (code !== undefined) assert.equal(r.body.code, code, JSON.stringify(r.body));
  if (pattern) assert.match(r.body.error, pattern);
};
const list = async (name, who) => ok(await call(server, name, { typeId: 1, limit: 20, skip: 0 }, who.token)).games;
const gameOf = async (who, id) => (await list('listGames', who)).find((g) => g.objectId === id);

test('sign-up and login answer with the members the client reads', async () => {
  const displayName = uniqueName('Reader');
  const a = await account(server, { displayName, password: 'pa"ss word', avatar: 7 });
  const login = await post(server, '/parse/login', { username: a.email, password: 'pa"ss word' }, { installationId: 'abc' });
  assert.equal(login.status, 200);
  assert.equal(login.body.username, a.email);
  assert.equal(login.body.displayName, displayName);
  assert.equal(login.body.avatar, 7);
  assert.ok(login.body.sessionToken);
  assert.ok(login.body.objectId);
  // The display name is unique whatever its case.
  const again = await post(server, '/parse/users', { username: `x${a.email}`, password: 'secret-pass', displayName: displayName.toUpperCase(), avatar: 0 });
  refused(again, 137, /taken/);
});

test('display names are unique by their look: case folding, compatibility forms, look-alike letters, separators', async () => {
  let n = 0;
  const signUp = (displayName) =>
    post(server, '/parse/users', { username: `names${++n}x${process.pid}@example.com`, password: 'secret-pass', displayName, avatar: 0 });
  const pairs = [
    ['ΟΔΟΣ', 'οδοσ'],
    ['Sam', 'ſam'],
    ['ff', 'ﬀ'],
    ['ss', 'ß'],
    ['Alice', 'Аlice'], // Cyrillic А
    ['Alice', 'Ａｌｉｃｅ'], // fullwidth
    ['Mary Ann', 'Mary_Ann'],
    ['Mary Ann', 'mary  ann'],
  ];
  for (const [first, second] of pairs) {
    const r = await signUp(first);
    assert.ok(r.status === 201 || /taken/.test(r.body.error), `${first}: ${JSON.stringify(r.body)}`);
    refused(await signUp(second), 137, /taken/);
  }
  // The name is kept as typed.
  const login = await post(server, '/parse/login', { username: `names1x${process.pid}@example.com`, password: 'secret-pass' });
  assert.equal(login.body.displayName, 'ΟΔΟΣ');
  for (const name of ['Computer 1', 'Computer １', 'Cоmputer 1', 'Computer  1', 'Computer_1', 'COMPUTER 3', 'Computer2'])
    refused(await signUp(name), 142, /computer seats/);
  // Names that only look alike to a person who misreads them stay apart.
  for (const name of ['José', 'Jose', 'Computers 1']) assert.equal((await signUp(name)).status, 201, name);
});

test('friends: add, list, add twice, remove, block, unknown names', async () => {
  const a = await account(server);
  const b = await account(server, { avatar: 3 });
  const c = await account(server);
  ok(await call(server, 'addFriend', { displayName: b.displayName }, a.token));
  ok(await call(server, 'addFriend', { displayName: b.displayName.toLowerCase() }, a.token));
  ok(await call(server, 'addFriend', { displayName: c.displayName }, a.token));
  let friends = ok(await call(server, 'listFriends', { limit: 100, skip: 0 }, a.token)).contacts;
  assert.deepEqual(
    friends.map((f) => f.displayName).sort(),
    [b.displayName, c.displayName].sort(),
  );
  assert.equal(friends.find((f) => f.displayName === b.displayName).avatar, 3);
  ok(await call(server, 'deleteFriend', { displayName: c.displayName }, a.token));
  friends = ok(await call(server, 'listFriends', { limit: 100, skip: 0 }, a.token)).contacts;
  assert.deepEqual(friends.map((f) => f.displayName), [b.displayName]);
  refused(await call(server, 'addFriend', { displayName: 'Nobody Here' }, a.token), 101, /No player/);
  refused(await call(server, 'addFriend', { displayName: a.displayName }, a.token), 119);
  // A block removes the blocker from the other's list and stops them adding each other.
  ok(await call(server, 'addFriend', { displayName: a.displayName }, b.token));
  ok(await call(server, 'blockFriend', { displayName: b.displayName }, a.token));
  assert.deepEqual(ok(await call(server, 'listFriends', { limit: 100, skip: 0 }, a.token)).contacts, []);
  assert.deepEqual(ok(await call(server, 'listFriends', { limit: 100, skip: 0 }, b.token)).contacts, []);
  refused(await call(server, 'addFriend', { displayName: a.displayName }, b.token), 119);
});

test('avatar change and push token', async () => {
  const a = await account(server);
  ok(await call(server, 'userSet', { avatar: 12 }, a.token));
  const login = await post(server, '/parse/login', { username: a.email, password: a.password });
  assert.equal(login.body.avatar, 12);
  ok(await call(server, 'storePushToken', { deviceToken: '1234', pushType: 'gcm' }, a.token));
  ok(await call(server, 'storePushToken', { deviceToken: '1234', pushType: 'gcm' }, a.token));
});

test('a whole game: invitation, open seat, computer seat, turns, the end', async () => {
  const [a, b, c] = [await account(server), await account(server), await account(server)];
  const created = ok(
    await call(
      server,
      'createGame',
      {
        typeId: 1,
        slots: [{ type: 'creator' }, { type: 'invite', displayName: b.displayName }, { type: 'open' }, { type: 'ai' }],
        fameCards: { 'The Chinatown Connection': 1, 'Dead Planet': 1, 'Vicious Triangle': 60, 'Lady of the West': 0 },
        turnMaxSec: 2147483647,
      },
      a.token,
    ),
  );
  const id = created.objectId;
  let g = await gameOf(a, id);
  assert.equal(g.state, 1);
  assert.equal(g.freeSlots, 2);
  assert.equal(Object.keys(g)[6], 'updatedAt');
  assert.match(g[Object.keys(g)[6]], /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d+Z$/);
  assert.deepEqual(g.config.fameCards, { 'The Chinatown Connection': 1, 'Dead Planet': 1, 'Vicious Triangle': 60, 'Lady of the West': 0 });
  assert.deepEqual(g.config.slots.map((s) => [s.type, s.filled]), [['creator', true], ['invite', false], ['open', false], ['ai', true]]);

  // B sees the invitation, C sees an open game, A sees neither of its own.
  assert.ok((await list('listInvites', b)).some((x) => x.objectId === id));
  assert.ok((await list('findGames', c)).some((x) => x.objectId === id));
  assert.ok(!(await list('findGames', a)).some((x) => x.objectId === id));
  assert.ok(!(await list('listInvites', c)).some((x) => x.objectId === id));
  refused(await call(server, 'gameTurn', { gameId: id, save: payload(g), final: false }, a.token), 119, /not started/);

  ok(await call(server, 'joinGame', { gameId: id }, b.token));
  refused(await call(server, 'joinGame', { gameId: id }, b.token), 119, /already/);
  ok(await call(server, 'joinGame', { gameId: id }, c.token));
  const d = await account(server);
  refused(await call(server, 'joinGame', { gameId: id }, d.token), 119);

  g = await gameOf(c, id);
  assert.equal(g.state, 2);
  assert.equal(g.freeSlots, 0);
  assert.equal(g.turn, 0);
  assert.equal(g.currentPlayer.user.objectId, a.id);
  assert.equal(g.currentPlayer.user.displayName, a.displayName);
  assert.equal(g.config.slots[1].player.user.ObjectId, b.id);
  assert.deepEqual(
    g.config.slots.map((s) => s.player.user.displayName),
    [a.displayName, b.displayName, c.displayName, 'Computer 1'],
  );
  assert.deepEqual(ok(await call(server, 'listTurns', { gameId: id, limit: 1 }, a.token)).turns, []);

  // Seats are in slot order: A, B, C, Computer 1; every turn is replayed by the server.
  const toB = await honestTurn(server, a, id);
  const first = ok(await call(server, 'gameTurn', toB, a.token));
  refused(await call(server, 'gameTurn', { ...toB, save: payload(g, { turn: 2 }) }, a.token), 119, /not your turn/);
  // The same upload sent again (its answer was lost) is answered as the first and not stored again.
  const resends = await Promise.all([1, 2].map(() => call(server, 'gameTurn', toB, a.token)));
  for (const r of resends) assert.deepEqual(ok(r), first);
  g = await gameOf(b, id);
  assert.equal(g.currentPlayer.user.objectId, b.id);
  assert.equal(g.turn, 1);
  const turns = ok(await call(server, 'listTurns', { gameId: id, limit: 1 }, b.token)).turns;
  assert.equal(turns.length, 1);
  assert.equal(turns[0].save, toB.save);
  assert.equal(turns[0].game.objectId, id);

  // The computer seat after C is played on C's device: the turn goes on to A.
  ok(await call(server, 'gameTurn', await honestTurn(server, b, id), b.token));
  ok(await call(server, 'gameTurn', await honestTurn(server, c, id), c.token));
  g = await gameOf(a, id);
  assert.equal(g.currentPlayer.user.objectId, a.id);
  assert.equal(g.turn, 0);

  // An honest upload and a forged one racing for the same turn: exactly the honest one lands.
  const honest = await honestTurn(server, a, id);
  const race = await Promise.all([
    call(server, 'gameTurn', honest, a.token),
    call(server, 'gameTurn', { ...honest, save: payload(g, { turn: 1 }) }, a.token),
  ]);
  assert.equal(race[0].status, 200, JSON.stringify(race[0].body));
  assert.deepEqual(race.map((r) => r.status).sort(), [200, 400]);
  assert.equal(ok(await call(server, 'listTurns', { gameId: id, limit: 10 }, a.token)).turns.length, 4);
  g = await gameOf(b, id);
  assert.equal(g.currentPlayer.user.objectId, b.id);
  // A turn that does not end the game cannot be sent as the final one.
  refused(await call(server, 'gameTurn', { ...(await honestTurn(server, b, id)), final: true }, b.token), 142, /does not follow/);

  // Leaving a running game ends it for everyone; leaving an ended game takes it off that player's list only.
  ok(await call(server, 'leaveGame', { gameId: id }, c.token));
  g = await gameOf(a, id);
  assert.equal(g.state, 3);
  assert.equal(g.result, undefined, 'a game ended by leaving has no result');
  refused(await call(server, 'gameTurn', await honestTurn(server, b, id).catch(() => toB), b.token), 119, /ended/);

  // Leaving an ended game takes it off that player's list only.
  ok(await call(server, 'leaveGame', { gameId: id }, a.token));
  assert.equal(await gameOf(a, id), undefined);
  assert.ok(await gameOf(b, id));
});

test('a round-limit game keeps its rounds; a finished game is passed to each player once', async () => {
  const [a, b, c] = [await account(server), await account(server), await account(server)];
  const slots = [{ type: 'creator' }, { type: 'invite', displayName: b.displayName }, { type: 'invite', displayName: c.displayName }];
  const fameCards = { 'The Chinatown Connection': 2, 'Dead Planet': 0, 'Vicious Triangle': 200, 'Lady of the West': 0, 'Round Limit': 6 };
  const id = ok(await call(server, 'createGame', { typeId: 1, slots, fameCards, turnMaxSec: 2147483647 }, a.token)).objectId;
  ok(await call(server, 'joinGame', { gameId: id }, b.token));
  ok(await call(server, 'joinGame', { gameId: id }, c.token));
  let g = await gameOf(a, id);
  assert.deepEqual(g.config.fameCards, fameCards);
  // A prestige game stores no rounds.
  const plain = { ...fameCards, 'The Chinatown Connection': 1 };
  const other = ok(await call(server, 'createGame', { typeId: 1, slots: [{ type: 'creator' }, { type: 'open' }], fameCards: plain, turnMaxSec: 1 }, a.token)).objectId;
  assert.equal((await gameOf(a, other)).config.fameCards['Round Limit'], undefined);

  // The last turn of the last round ends the game; each player then sees the result once, passing
  // it on, and the game ends when nobody is left to see it.
  const order = [a, b, c];
  let sent = 0;
  let overAt;
  for (; sent < 60; sent++) {
    g = await gameOf(a, id);
    if (g.state === 3) break;
    if (g.over && overAt === undefined) {
      overAt = sent;
      // The result is in with the turn that ended the game, from the server's replay of it: each
      // seat in turn order with its prestige, the winners marked (all of them on a tie).
      assert.deepEqual(g.result, { seats: order.map((x) => ({ name: x.displayName, ai: false, prestige: 0, winner: true })) });
    }
    if (!g.over) assert.equal(g.result, undefined);
    const who = order.find((x) => x.id === g.currentPlayer.user.objectId);
    ok(await call(server, 'gameTurn', await honestTurn(server, who, id), who.token));
  }
  assert.equal(g.state, 3, 'the game ended');
  assert.equal(overAt, 18, 'six rounds of three, then the result');
  assert.equal(sent, 20, 'C saw the result as it ended the game: A and B see it, then it is over for all');
  assert.equal(g.result.seats.length, 3, 'the ended game keeps its result');
  assert.ok(await gameOf(a, id), 'an ended game stays listed for a while');
});

test('the same turn sent many times over is stored once, and every copy is answered with its number', async () => {
  const [a, b] = [await account(server), await account(server)];
  const slots = [{ type: 'creator' }, { type: 'invite', displayName: b.displayName }, { type: 'ai' }];
  const fameCards = { 'The Chinatown Connection': 0, 'Dead Planet': 0, 'Vicious Triangle': 60, 'Lady of the West': 0 };
  const id = ok(await call(server, 'createGame', { typeId: 1, slots, fameCards, turnMaxSec: 2147483647 }, a.token)).objectId;
  ok(await call(server, 'joinGame', { gameId: id }, b.token));
  // (Two turns each: the copies count against each account's uploads a minute.)
  for (let k = 0; k < 4; k++) {
    const who = k % 2 ? b : a;
    const turn = await honestTurn(server, who, id);
    // Spread over the time the first takes to be stored: copies that arrive before, during and after it.
    const answers = await Promise.all(
      Array.from({ length: 12 }, (_, i) => new Promise((r) => setTimeout(r, 4 * i)).then(() => call(server, 'gameTurn', turn, who.token))),
    );
    for (const r of answers) assert.deepEqual(ok(r).number, k + 1, `turn ${k + 1}: ${JSON.stringify(r.body)}`);
  }
  assert.equal(ok(await call(server, 'listTurns', { gameId: id, limit: 10 }, a.token)).turns.length, 4);
});

test('declining, leaving a waiting game, leaving a running game', async () => {
  const [a, b, c] = [await account(server), await account(server), await account(server)];
  const fameCards = { 'The Chinatown Connection': 3, 'Dead Planet': 0, 'Vicious Triangle': 12, 'Lady of the West': 1 };
  const make = async (slots) => ok(await call(server, 'createGame', { typeId: 1, slots, fameCards, turnMaxSec: 2147483647 }, a.token)).objectId;

  // Declining removes the invited seat; with only the creator and a computer left the game starts.
  const first = await make([{ type: 'creator' }, { type: 'ai' }, { type: 'invite', displayName: b.displayName }]);
  ok(await call(server, 'declineInvite', { gameId: first }, b.token));
  refused(await call(server, 'declineInvite', { gameId: first }, b.token), 101);
  let g = await gameOf(a, first);
  assert.equal(g.state, 2);
  assert.equal(g.config.slots.length, 2);
  assert.equal(g.currentPlayer.user.objectId, a.id);

  // A player leaving a waiting game frees the seat for someone else.
  const second = await make([{ type: 'creator' }, { type: 'open' }, { type: 'open' }]);
  ok(await call(server, 'joinGame', { gameId: second }, b.token));
  ok(await call(server, 'leaveGame', { gameId: second }, b.token));
  assert.equal(await gameOf(b, second), undefined);
  g = await gameOf(a, second);
  assert.equal(g.freeSlots, 2);
  assert.equal(g.state, 1);

  // Leaving a running game ends it for everyone.
  ok(await call(server, 'joinGame', { gameId: second }, b.token));
  ok(await call(server, 'joinGame', { gameId: second }, c.token));
  assert.equal((await gameOf(c, second)).state, 2);
  ok(await call(server, 'leaveGame', { gameId: second }, c.token));
  g = await gameOf(a, second);
  assert.equal(g.state, 3);
  assert.deepEqual(g.config.slots.filter((s) => s.left).map((s) => s.player.user.displayName), [c.displayName], 'who left');
  assert.equal(await gameOf(c, second), undefined);
});

test('password reset through the outbox', async () => {
  const a = await account(server);
  const r = await post(server, '/parse//requestPasswordReset', { email: a.email });
  assert.equal(r.status, 200, JSON.stringify(r.body));
  const outbox = path.join(server.data, 'outbox');
  let mail;
  for (let i = 0; i < 50 && !mail; i++) {
    const files = fs.existsSync(outbox) ? fs.readdirSync(outbox).filter((f) => f.endsWith('.json')) : [];
    for (const f of files) {
      const m = JSON.parse(fs.readFileSync(path.join(outbox, f), 'utf8'));
      if (m.to === a.email) mail = m;
    }
    if (!mail) await new Promise((res) => setTimeout(res, 100));
  }
  assert.ok(mail, 'the reset mail is in the outbox');
  const link = /(https?:\/\/\S+)/.exec(mail.text)[1];
  const u = new URL(link);
  const form = new URLSearchParams({ new_password: 'brand-new-pass', token: u.searchParams.get('token') || '' });
  if (u.searchParams.get('username')) form.set('username', u.searchParams.get('username'));
  const reset = await fetch(`${u.origin}${u.pathname}`, { method: 'POST', body: form, redirect: 'manual' });
  assert.ok(reset.status < 400, `reset page answered ${reset.status}`);
  assert.equal((await post(server, '/parse/login', { username: a.email, password: a.password })).status, 404);
  assert.equal((await post(server, '/parse/login', { username: a.email, password: 'brand-new-pass' })).status, 200);
});
