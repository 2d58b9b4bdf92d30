'use strict';
// Accounts: what a sign-up may store, finding accounts by name and id, and the functions an account
// changes about itself (its avatar, its device's push token). Every cloud function is defined
// through `define` here: it needs a signed-in account and checked parameters.
const { params, invalid, forbidden, checkDisplayName, checkEmail, avatar } = require('./check');
const { failed } = require('./log');
const { nameKey } = require('./names');

const M = { useMasterKey: true };

const PushToken = Parse.Object.extend('PushToken');

// Sign-up is Parse Server's own route; this shapes what it may store. The login name is the e-mail
// address (so a password reset finds the account by it); the display name is unique by its key
// (cloud/names.js), so that no name passes for another.
Parse.Cloud.beforeSave(Parse.User, async (request) => {
  if (request.master) return;
  try {
    await checkSignUp(request);
  } catch (e) {
    throw failed(request.log, 'sign-up', undefined, { ...request.object.toJSON(), password: undefined }, e);
  }
});

async function checkSignUp(request) {
  const u = request.object;
  if (!u.isNew()) throw forbidden('Accounts are changed through the game only.');
  const allowed = new Set(['username', 'password', 'displayName', 'avatar', 'email']);
  for (const key of u.dirtyKeys()) if (!allowed.has(key)) throw invalid(`Unknown field ${key.slice(0, 40)}.`);
  // The login name is kept in lower case; logins are compared in lower case too.
  const username = checkEmail(typeof u.get('username') === 'string' ? u.get('username').toLowerCase() : u.get('username'));
  if (u.get('email') !== undefined && String(u.get('email')).toLowerCase() !== username) throw invalid('email must be the login name.');
  const name = u.get('displayName');
  if (typeof name !== 'string') throw invalid('Missing parameter displayName.');
  const displayName = checkDisplayName(name);
  const picture = u.get('avatar') === undefined ? 0 : avatar(u.get('avatar'), 'avatar');
  u.set('username', username);
  u.set('email', username);
  u.set('displayName', displayName);
  u.set('nameKey', nameKey(displayName));
  u.set('avatar', picture);
  // The unique index behind this settles two sign-ups racing for one name.
  if (await userByName(displayName)) throw refuseName(displayName);
}

function refuseName(name) {
  return new Parse.Error(Parse.Error.DUPLICATE_VALUE, `The display name ${name} is taken.`);
}

async function userByName(name) {
  const q = new Parse.Query(Parse.User);
  q.equalTo('nameKey', nameKey(name));
  return q.first(M);
}

async function usersById(ids) {
  const unique = [...new Set(ids.filter(Boolean))];
  const map = new Map();
  if (unique.length === 0) return map;
  const q = new Parse.Query(Parse.User);
  q.containedIn('objectId', unique);
  q.limit(unique.length);
  for (const u of await q.find(M)) map.set(u.id, u);
  return map;
}

function signedIn(request) {
  if (!request.user) throw new Parse.Error(Parse.Error.INVALID_SESSION_TOKEN, 'Please sign in first.');
  return request.user;
}

// Defines a cloud function that needs a signed-in account and checked parameters. A failure is
// logged in one short line, and a fault of the server reaches the client as a plain message.
function define(name, rules, fn) {
  Parse.Cloud.define(name, async (request) => {
    try {
      const user = signedIn(request);
      const p = params(request, rules);
      return await fn(user, p, request);
    } catch (e) {
      throw failed(request.log, name, request.user && request.user.id, request.params, e);
    }
  });
}

define('userSet', { avatar }, async (user, p) => {
  user.set('avatar', p.avatar);
  await user.save(null, M);
  return { avatar: p.avatar };
});

define(
  'storePushToken',
  {
    deviceToken: (v, n) => {
      if (typeof v !== 'string' || v.length < 1 || v.length > 4096 || /[^\x21-\x7e]/.test(v))
        throw invalid(`${n} must be 1 to 4096 printable characters.`);
      return v;
    },
    pushType: (v, n) => {
      if (!['gcm', 'apn', 'local'].includes(v)) throw invalid(`${n} must be "gcm", "apn" or "local".`);
      return v;
    },
  },
  async (user, p) => {
    const q = new Parse.Query(PushToken);
    q.equalTo('user', user.id);
    q.equalTo('deviceToken', p.deviceToken);
    const t = (await q.first(M)) || new PushToken();
    t.set({ user: user.id, deviceToken: p.deviceToken, pushType: p.pushType });
    try {
      await t.save(null, M);
    } catch (e) {
      if (e.code !== Parse.Error.DUPLICATE_VALUE) throw e;  // the same token stored at the same moment
    }
    return { stored: true };
  },
);

module.exports = { M, define, userByName, usersById };
