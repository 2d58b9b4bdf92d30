'use strict';
// Games: creating, listing, joining, declining, leaving, and accepting a turn (replayed by the turn
// checker before it is stored).
const { kinds, int, params, invalid, forbidden, notFound, checkDisplayName, MAX_SAVE } = require('./check');
const { checkTurn } = require('./checker');
const crypto = require('node:crypto');
const { withLock, inTransaction, newestTurn, lockedGame, storeTurn, countUpload } = require('./db');
const { M, define, usersById } = require('./accounts');
const { blockedBetween, blockSet, someone } = require('./friends');

const GAME_TYPE = 1;
const State = { Init: 0, Lobby: 1, Running: 2, Ended: 3 };
const MAX_SEATS = 5;

const Game = Parse.Object.extend('Game');
const Turn = Parse.Object.extend('Turn');

// A game keeps its slots in config.slots: {type, filled, user, name, left}. `type` is what the
// creator chose ("creator", "open", "invite", "ai"); `user` the seated account; `name` its display
// name (or the computer seat's name, or the invited player's while the invitation is open).

function freeSlots(slots) {
  return slots.filter((s) => !s.filled).length;
}

function isHuman(slot) {
  return slot.type !== 'ai';
}

// Starts the game once every slot is filled: the creator plays first.
function startIfFull(game, slots) {
  if (game.get('state') !== State.Lobby || freeSlots(slots) > 0) return;
  const first = slots.findIndex((s) => s.type === 'creator');
  game.set('state', State.Running);
  game.set('turn', first);
  game.set('currentPlayer', slots[first].user);
}

function store(game, slots) {
  const config = { ...game.get('config'), slots };
  game.set('config', config);
  game.set('freeSlots', freeSlots(slots));
  game.set('invited', slots.filter((s) => s.type === 'invite' && !s.filled && s.user).map((s) => s.user));
  game.set('startable', freeSlots(slots) === 0);
}

// The game object as clients read it. Member order matters: the seventh is the time stamp.
function gameJson(game, users) {
  const slots = game.get('config').slots;
  const current = game.get('state') === State.Running ? users.get(game.get('currentPlayer')) : undefined;
  const person = (id, fallbackName) => {
    const u = id ? users.get(id) : undefined;
    return {
      ObjectId: u ? u.id : '',
      displayName: u ? u.get('displayName') : fallbackName || '',
      avatar: u ? u.get('avatar') || 0 : 0,
    };
  };
  const out = {
    objectId: game.id,
    state: game.get('state'),
    freeSlots: game.get('freeSlots'),
    startable: game.get('startable'),
    turn: game.get('turn'),
    currentPlayer: {
      user: current
        ? { objectId: current.id, displayName: current.get('displayName'), avatar: current.get('avatar') || 0 }
        : { objectId: '', displayName: '', avatar: 0 },
    },
    updatedAt: game.updatedAt.toISOString(),
    typeId: game.get('typeId'),
    config: {
      slots: slots.map((s) => {
        const out = { type: s.type, filled: s.filled };
        if (s.filled) out.player = { user: person(s.type === 'ai' ? null : s.user, s.name) };
        else if (s.type === 'invite') out.invited = s.name;
        if (s.left) out.left = true;
        return out;
      }),
      fameCards: game.get('config').fameCards,
    },
    turnMaxSec: game.get('turnMaxSec'),
    // The result is in (the game may still run until every player has seen it).
    over: game.get('over') || false,
  };
  // Each seat's prestige and the winners, from the server's replay of the turn that ended the game.
  if (game.get('result')) out.result = game.get('result');
  return out;
}

async function gamesJson(games) {
  const ids = [];
  for (const g of games) {
    ids.push(g.get('currentPlayer'));
    for (const s of g.get('config').slots) ids.push(s.user);
  }
  const users = await usersById(ids);
  return games.map((g) => gameJson(g, users));
}

async function loadGame(id) {
  const q = new Parse.Query(Game);
  // Only a missing game is "no such game"; a database that does not answer is an error of its own.
  return q.get(id, M).catch((e) => {
    if (e.code === Parse.Error.OBJECT_NOT_FOUND) return undefined;
    throw e;
  });
}

// A game the user may see: they sit in it (or, for joining, are invited or it is open).
async function myGame(user, id) {
  const g = await loadGame(id);
  if (!g || !(g.get('members') || []).includes(user.id)) throw notFound('No such game.');
  return g;
}

const listSpec = { typeId: [int(GAME_TYPE, GAME_TYPE), GAME_TYPE], limit: [int(1, 100), 20], skip: [int(0, 100000), 0] };

define('findGames', listSpec, async (user, p) => {
  const q = new Parse.Query(Game);
  q.equalTo('typeId', p.typeId);
  q.equalTo('state', State.Lobby);
  q.greaterThan('freeSlots', 0);
  q.descending('createdAt');
  q.limit(1000);
  const blocks = await blockSet(user.id);
  const open = (await q.find(M)).filter((g) => {
    const slots = g.get('config').slots;
    if (slots.some((s) => s.user === user.id)) return false;
    if (!slots.some((s) => s.type === 'open' && !s.filled)) return false;
    return !slots.some((s) => s.user && blocks.has(s.user));
  });
  return { games: await gamesJson(open.slice(p.skip, p.skip + p.limit)) };
});

// An ended game stays in its players' lists this long, so they see how it ended.
const ENDED_LISTED_MS = 14 * 24 * 3600 * 1000;

define('listGames', listSpec, async (user, p) => {
  const mine = () => {
    const q = new Parse.Query(Game);
    q.equalTo('typeId', p.typeId);
    q.containsAll('members', [user.id]);
    return q;
  };
  const notEnded = mine();
  notEnded.notEqualTo('state', State.Ended);
  const endedLately = mine();
  endedLately.equalTo('state', State.Ended);
  endedLately.greaterThan('updatedAt', new Date(Date.now() - ENDED_LISTED_MS));
  const q = Parse.Query.or(notEnded, endedLately);
  q.ascending('createdAt');
  q.skip(p.skip);
  q.limit(p.limit);
  return { games: await gamesJson(await q.find(M)) };
});

define('listInvites', listSpec, async (user, p) => {
  const q = new Parse.Query(Game);
  q.equalTo('typeId', p.typeId);
  q.containsAll('invited', [user.id]);
  q.equalTo('state', State.Lobby);
  q.ascending('createdAt');
  q.skip(p.skip);
  q.limit(p.limit);
  return { games: await gamesJson(await q.find(M)) };
});

define('listTurns', { gameId: kinds.id, limit: [int(1, 10), 1] }, async (user, p) => {
  await myGame(user, p.gameId);
  const q = new Parse.Query(Turn);
  q.equalTo('gameId', p.gameId);
  q.descending('number');
  q.limit(p.limit);
  const turns = (await q.find(M)).map((t) => ({
    objectId: t.id,
    number: t.get('number'),
    save: t.get('save'),
    final: t.get('final'),
    createdAt: t.createdAt.toISOString(),
    game: { objectId: p.gameId },
  }));
  return { turns };
});

const fameSpec = {
  'The Chinatown Connection': int(0, 3),
  'Dead Planet': int(0, 1),
  'Vicious Triangle': int(1, 200),
  'Lady of the West': int(0, 1),
  // The round count of a round-limit game (bit 1 of "The Chinatown Connection"); 0 or absent: none.
  'Round Limit': [int(0, 200), 0],
};

define(
  'createGame',
  { typeId: int(GAME_TYPE, GAME_TYPE), slots: kinds.array, fameCards: kinds.object, turnMaxSec: [int(1, 2147483647), 2147483647] },
  async (user, p) => {
    const fame = params({ params: p.fameCards }, fameSpec);
    if ((fame['The Chinatown Connection'] & 2) === 0 || fame['Round Limit'] === 0) delete fame['Round Limit'];
    const chosen = p.slots.slice(0, MAX_SEATS).map((s, i) => {
      kinds.object(s, `slots[${i}]`);
      return params({ params: s }, { type: kinds.text, displayName: [kinds.text, ''] });
    });
    if (p.slots.length > MAX_SEATS) throw invalid(`A game has at most ${MAX_SEATS} seats.`);
    const slots = [];
    let computers = 0;
    const invitedIds = new Set();
    for (const s of chosen) {
      switch (s.type) {
        case 'none':
          break;
        case 'creator':
          if (slots.some((x) => x.type === 'creator')) throw invalid('A game has one creator seat.');
          slots.push({ type: 'creator', filled: true, user: user.id });
          break;
        case 'open':
          slots.push({ type: 'open', filled: false });
          break;
        case 'ai':
          slots.push({ type: 'ai', filled: true, name: `Computer ${++computers}` });
          break;
        case 'invite': {
          const other = await someone(user, checkDisplayName(s.displayName, 'The invited displayName'));
          if (invitedIds.has(other.id)) throw invalid(`${other.get('displayName')} is invited twice.`);
          if (await blockedBetween(user.id, other.id)) throw forbidden(`${other.get('displayName')} cannot be invited.`);
          invitedIds.add(other.id);
          slots.push({ type: 'invite', filled: false, user: other.id, name: other.get('displayName') });
          break;
        }
        default:
          throw invalid(`Unknown seat type ${String(s.type).slice(0, 20)}.`);
      }
    }
    if (!slots.some((s) => s.type === 'creator')) throw invalid('The creator needs a seat.');
    if (slots.length < 2) throw invalid('A game needs at least two seats.');
    const game = new Game();
    game.set({
      typeId: p.typeId,
      state: State.Lobby,
      turn: 0,
      turnNumber: 0,
      turnMaxSec: p.turnMaxSec,
      creator: user.id,
      over: false,
      members: [user.id],
      config: { slots, fameCards: fame },
    });
    store(game, slots);
    startIfFull(game, slots);
    await game.save(null, M);
    return { objectId: game.id };
  },
);

define('joinGame', { gameId: kinds.id }, async (user, p) =>
  withLock(`game:${p.gameId}`, async () => {
    const game = await loadGame(p.gameId);
    if (!game) throw notFound('No such game.');
    const slots = game.get('config').slots;
    if (slots.some((s) => s.filled && s.user === user.id)) throw forbidden('You are already in this game.');
    const invitedSlot = slots.findIndex((s) => s.type === 'invite' && !s.filled && s.user === user.id);
    if (game.get('state') !== State.Lobby) throw forbidden('This game is not waiting for players.');
    const blocks = await blockSet(user.id);
    if (slots.some((s) => s.user && blocks.has(s.user))) throw notFound('No such game.');
    const at = invitedSlot >= 0 ? invitedSlot : slots.findIndex((s) => s.type === 'open' && !s.filled);
    if (at < 0) throw forbidden('This game has no free seat.');
    slots[at] = { ...slots[at], filled: true, user: user.id, name: user.get('displayName') };
    store(game, slots);
    game.set('members', [...game.get('members'), user.id]);
    startIfFull(game, slots);
    await game.save(null, M);
    return { joined: game.id, state: game.get('state') };
  }),
);

define('declineInvite', { gameId: kinds.id }, async (user, p) =>
  withLock(`game:${p.gameId}`, async () => {
    const game = await loadGame(p.gameId);
    const slots = game ? game.get('config').slots : [];
    const at = slots.findIndex((s) => s.type === 'invite' && !s.filled && s.user === user.id);
    if (!game || at < 0 || game.get('state') !== State.Lobby) throw notFound('No such invitation.');
    slots.splice(at, 1);
    if (slots.length < 2) game.set('state', State.Ended);
    store(game, slots);
    startIfFull(game, slots);
    await game.save(null, M);
    return { declined: game.id };
  }),
);

// Leaving: from a game still waiting for players the seat is freed (the creator leaving closes the
// game); from a running game the game ends for everyone, unless its result is already in, when the
// leaver is only skipped; an ended game just leaves the list.
define('leaveGame', { gameId: kinds.id }, async (user, p) =>
  withLock(`game:${p.gameId}`, async () => {
    const game = await myGame(user, p.gameId);
    const slots = game.get('config').slots;
    const at = slots.findIndex((s) => s.filled && s.user === user.id && !s.left);
    const state = game.get('state');
    if (state === State.Lobby) {
      if (slots[at].type === 'creator') {
        game.set('state', State.Ended);
        slots[at] = { ...slots[at], left: true };
      } else {
        slots[at] = { type: 'open', filled: false };
      }
    } else if (state === State.Running && !game.get('over')) {
      game.set('state', State.Ended);
      slots[at] = { ...slots[at], left: true };
    } else {
      slots[at] = { ...slots[at], left: true };
      if (state === State.Running && game.get('currentPlayer') === user.id) {
        const next = nextPlayer(slots, game.get('order') || [], game.get('turn'));
        if (next < 0) game.set('state', State.Ended);
        else {
          game.set('turn', next);
          game.set('currentPlayer', slots[next].user);
        }
      }
    }
    store(game, slots);
    // The others keep an ended game in their lists until they leave it too.
    game.set('members', game.get('members').filter((id) => id !== user.id));
    await game.save(null, M);
    return { left: game.id, state: game.get('state') };
  }),
);

// The slot whose turn comes at or after position `from` of the turn order, skipping computer seats
// (played on the uploading device), players who left and the accounts in `skip`; -1 when no human
// is left.
function nextPlayer(slots, order, fromSlot, fromPos, skip = new Set()) {
  if (order.length === 0) return -1;
  let start = fromPos;
  if (start === undefined) start = (order.indexOf(fromSlot) + 1) % order.length;
  for (let i = 0; i < order.length; i++) {
    const s = slots[order[(start + i) % order.length]];
    if (s && isHuman(s) && !s.left && !skip.has(s.user)) return order[(start + i) % order.length];
  }
  return -1;
}

// The turn order: the game's filled slots in order, as every device and the checker seat them.
function turnOrder(slots) {
  return slots.map((s, i) => (s.filled ? i : -1)).filter((i) => i >= 0);
}

// The stored result: each seat in turn order with its prestige, and whether it won (the
// end-of-game display's rule: the highest prestige, ties broken by ink).
function resultOf(checked) {
  if (!checked || !Array.isArray(checked.seats)) return null;
  return {
    seats: checked.seats.map((s) => ({ name: String(s.name), ai: Boolean(s.ai), prestige: Number(s.prestige), winner: Boolean(s.winner) })),
  };
}

const NOT_FOLLOWING = 'This turn does not follow from the last one.';

// Whether `save` is this player's upload that already is the game's newest turn: a resend after the
// answer was lost (the server or the connection died after the store). It is answered as the first
// sending was, so that a retry neither stores a turn twice nor hears that a stored turn was refused.
// `last` is the game's newest turn ({number, player} and its save, or the save's MD5 as `digest`),
// read once for both this and the replay: read apart, a double tap's copy could miss its twin here
// and then be replayed on it, and be refused.
function resent(game, user, save, last) {
  if (!last || last.player !== user.id) return undefined;
  const same = last.digest !== undefined ? last.digest === crypto.createHash('md5').update(save).digest('hex') : last.save === save;
  return same ? { number: last.number, state: game.get('state') } : undefined;
}

function mayUpload(game, user) {
  if (game.get('state') === State.Ended) throw forbidden('This game has ended.');
  if (game.get('state') !== State.Running) throw forbidden('This game has not started yet.');
  if (game.get('currentPlayer') !== user.id) throw forbidden('It is not your turn.');
}

// An upload goes through three steps: the cheap checks (membership, the game runs, whose turn), then
// the checker replays its moves on the last accepted turn (or the game's start) and accepts it only
// when that gives the uploaded save, and only then is it stored, in one transaction under the
// game's lock that checks the game, and that no turn came in meanwhile, again.
const UPLOAD_LIMIT = Number(process.env.VELLUMARK_UPLOAD_LIMIT || 30);

// `moves`: the person's moves of the turn ({"v": 1, "moves": [...]}), replayed by the checker.
define('gameTurn', { gameId: kinds.id, save: kinds.text, final: [kinds.bool, false], moves: [kinds.object, null] }, async (user, p, request) => {
  // The count and the game are asked at once (two round trips in the time of one); every call is
  // counted, and the limit is said before anything else.
  const [count, mine] = await Promise.allSettled([countUpload(user.id, 60), myGame(user, p.gameId)]);
  if (count.status === 'rejected') throw count.reason;
  if (count.value > UPLOAD_LIMIT)
    throw new Parse.Error(Parse.Error.REQUEST_LIMIT_EXCEEDED, 'Too many uploads, please wait a minute and try again.');
  if (p.save.length > MAX_SAVE) throw invalid('The turn is too large.');
  if (mine.status === 'rejected') throw mine.reason;
  const before = mine.value;
  // Read after the game, never before it: a double tap's twin stored in between then shows in
  // `last` (and this copy is answered as a resend) whenever `before` already shows its effect.
  const last = await newestTurn(before.id);
  const again = resent(before, user, p.save, last);
  if (again) return again;
  mayUpload(before, user);
  if (!p.moves) throw invalid(NOT_FOLLOWING);

  // Replayed outside the lock: it is the slow part.
  const slots = before.get('config').slots;
  const order = turnOrder(slots);
  const seat = order.findIndex((i) => slots[i].user === user.id && isHuman(slots[i]));
  const users = await usersById(slots.map((s) => s.user).concat(before.get('currentPlayer')));
  const answer = await checkTurn({
    game: gameJson(before, users),
    last: last ? last.save : null,
    moves: p.moves,
    save: p.save,
    seat,
    final: p.final,
  });
  if (!answer.ok) {
    request.log.warn(`gameTurn refused for user ${user.id} in game ${before.id}: ${answer.code} ${String(answer.detail || '').slice(0, 300)}`);
    throw invalid(NOT_FOLLOWING);
  }
  const checkedNumber = last ? last.number : 0;

  return inTransaction(`game:${p.gameId}`, async (t) => {
    // Read again under the lock, on the transaction's own connection.
    const locked = await lockedGame(t, p.gameId);
    if (!locked.game || !(locked.game.members || []).includes(user.id)) throw notFound('No such game.');
    const row = locked.game;
    const game = { get: (key) => (row[key] === null ? undefined : row[key]) };
    const raced = resent(game, user, p.save, locked.last);
    if (raced) return raced;
    mayUpload(game, user);
    // Numbered after the newest stored turn: a game left behind its turns by an older server version
    // moves on with its next upload instead of refusing every one as already sent.
    const newest = locked.last ? locked.last.number : 0;
    if (newest !== checkedNumber) throw forbidden('It is not your turn.');
    const number = newest + 1;
    const slotsNow = game.get('config').slots;
    const n = order.length;
    // Once the game is over every player is passed the result once: who has sent it has seen it,
    // and the game ends when nobody is left to see it.
    let over = game.get('over') || false;
    let seen = new Set(game.get('seenEnd') || []);
    // The result is the replay's, taken from the turn that ended the game, never the client's word.
    let result = game.get('result') || null;
    if (answer.gameOver) {
      if (!over || !result) result = resultOf(answer.result);
      over = true;
      seen.add(user.id);
    }
    const next = answer.final ? -1 : nextPlayer(slotsNow, order, undefined, answer.next % n, answer.gameOver ? seen : new Set());
    const moved = {
      turnNumber: number,
      order,
      over,
      seenEnd: [...seen],
      result,
      state: next < 0 ? State.Ended : game.get('state'),
      turn: next < 0 ? game.get('turn') : next,
      currentPlayer: next < 0 ? game.get('currentPlayer') : slotsNow[next].user,
    };
    await storeTurn(t, { gameId: p.gameId, number, player: user.id, save: p.save, final: answer.final }, game.get('turnNumber') || 0, moved);
    return { number, state: moved.state };
  });
});
