'use strict';
// Friends and blocks: one Friendship row per owner and friend, `blocked` when the owner blocked the
// friend.
const { kinds, int, forbidden, notFound } = require('./check');
const { M, define, userByName, usersById } = require('./accounts');

const Friendship = Parse.Object.extend('Friendship');

async function entry(owner, friend) {
  const q = new Parse.Query(Friendship);
  q.equalTo('owner', owner);
  q.equalTo('friend', friend);
  return q.first(M);
}

// Whether either account has blocked the other.
async function blockedBetween(a, b) {
  const q1 = new Parse.Query(Friendship);
  q1.equalTo('owner', a);
  q1.equalTo('friend', b);
  const q2 = new Parse.Query(Friendship);
  q2.equalTo('owner', b);
  q2.equalTo('friend', a);
  const q = Parse.Query.or(q1, q2);
  q.equalTo('blocked', true);
  return (await q.first(M)) !== undefined;
}

// Every account that blocked `me` or that `me` blocked.
async function blockSet(me) {
  const mine = new Parse.Query(Friendship);
  mine.equalTo('owner', me);
  const theirs = new Parse.Query(Friendship);
  theirs.equalTo('friend', me);
  const q = Parse.Query.or(mine, theirs);
  q.equalTo('blocked', true);
  q.limit(10000);
  const set = new Set();
  for (const f of await q.find(M)) set.add(f.get('owner') === me ? f.get('friend') : f.get('owner'));
  return set;
}

async function setEntry(owner, friend, blocked) {
  const existing = await entry(owner, friend);
  const f = existing || new Friendship();
  f.set({ owner, friend, blocked });
  try {
    await f.save(null, M);
  } catch (e) {
    // Two requests created the same pair at once: the unique index kept one, update that one.
    if (e.code !== Parse.Error.DUPLICATE_VALUE || existing) throw e;
    const other = await entry(owner, friend);
    other.set({ blocked });
    await other.save(null, M);
  }
}

async function someone(user, name) {
  const other = await userByName(name);
  if (!other) throw notFound(`No player is called ${name}.`);
  if (other.id === user.id) throw forbidden('That is you.');
  return other;
}

define('listFriends', { limit: [int(1, 100), 100], skip: [int(0, 100000), 0] }, async (user, p) => {
  const q = new Parse.Query(Friendship);
  q.equalTo('owner', user.id);
  q.equalTo('blocked', false);
  q.limit(10000);
  const ids = (await q.find(M)).map((f) => f.get('friend'));
  const users = await usersById(ids);
  const contacts = [...users.values()]
    .sort((a, b) => a.get('displayName').toLowerCase().localeCompare(b.get('displayName').toLowerCase()))
    .slice(p.skip, p.skip + p.limit)
    .map((u) => ({ displayName: u.get('displayName'), avatar: u.get('avatar') || 0 }));
  return { contacts };
});

// Adding twice changes nothing; adding someone you blocked lifts the block; nobody can add a player
// who blocked them.
define('addFriend', { displayName: kinds.name }, async (user, p) => {
  const other = await someone(user, p.displayName);
  const theirs = await entry(other.id, user.id);
  if (theirs && theirs.get('blocked')) throw forbidden(`${other.get('displayName')} cannot be added.`);
  await setEntry(user.id, other.id, false);
  return { added: other.get('displayName') };
});

define('deleteFriend', { displayName: kinds.name }, async (user, p) => {
  const other = await userByName(p.displayName);
  if (!other) throw notFound(`No player is called ${p.displayName}.`);
  const mine = await entry(user.id, other.id);
  if (mine && !mine.get('blocked')) await mine.destroy(M);
  return { deleted: other.get('displayName') };
});

// A block hides each from the other: no friend entry, no invitations, no joining each other's games.
define('blockFriend', { displayName: kinds.name }, async (user, p) => {
  const other = await someone(user, p.displayName);
  await setEntry(user.id, other.id, true);
  const theirs = await entry(other.id, user.id);
  if (theirs && !theirs.get('blocked')) await theirs.destroy(M);
  return { blocked: other.get('displayName') };
});

module.exports = { blockedBetween, blockSet, someone };
