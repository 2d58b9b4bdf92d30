'use strict';
// Checks of what clients send: parameters and names (uploaded turns are replayed by checker.js).

const Parse = global.Parse;

function refuse(code, message) {
  return new Parse.Error(code, message);
}
const invalid = (message) => refuse(Parse.Error.VALIDATION_ERROR, message);
const forbidden = (message) => refuse(Parse.Error.OPERATION_FORBIDDEN, message);
const notFound = (message) => refuse(Parse.Error.OBJECT_NOT_FOUND, message);

// Parameter kinds: each checks one value and returns it, or throws a clear error.
const kinds = {
  id(v, name) {
    if (typeof v !== 'string' || !/^[A-Za-z0-9]{1,32}$/.test(v)) throw invalid(`${name} must be a game id.`);
    return v;
  },
  name(v, name) {
    if (typeof v !== 'string') throw invalid(`${name} must be a text.`);
    return checkDisplayName(v, name);
  },
  bool(v, name) {
    if (typeof v !== 'boolean') throw invalid(`${name} must be true or false.`);
    return v;
  },
  text(v, name) {
    if (typeof v !== 'string') throw invalid(`${name} must be a text.`);
    return v;
  },
  object(v, name) {
    if (v === null || typeof v !== 'object' || Array.isArray(v)) throw invalid(`${name} must be an object.`);
    return v;
  },
  array(v, name) {
    if (!Array.isArray(v)) throw invalid(`${name} must be a list.`);
    return v;
  },
};

function int(min, max) {
  return (v, name) => {
    if (typeof v !== 'number' || !Number.isInteger(v) || v < min || v > max)
      throw invalid(`${name} must be a whole number from ${min} to ${max}.`);
    return v;
  };
}

// Checks request parameters against `rules` ({member: kind or [kind, default]}); unknown members
// are refused so that a typo never passes silently.
function params(request, rules) {
  const given = request.params || {};
  for (const key of Object.keys(given))
    if (!Object.prototype.hasOwnProperty.call(rules, key)) throw invalid(`Unknown parameter ${key.slice(0, 40)}.`);
  const out = {};
  for (const [key, rule] of Object.entries(rules)) {
    const [kind, fallback] = Array.isArray(rule) ? rule : [rule, undefined];
    if (given[key] === undefined || given[key] === null) {
      if (fallback === undefined) throw invalid(`Missing parameter ${key}.`);
      out[key] = fallback;
    } else {
      out[key] = kind(given[key], key);
    }
  }
  return out;
}

const { isComputerName } = require('./names');

function checkDisplayName(raw, what = 'displayName') {
  const v = raw.normalize('NFC');
  if (v.length < 1 || v.length > 24) throw invalid(`${what} needs 1 to 24 characters.`);
  if (!/^[\p{L}\p{N}](?:[\p{L}\p{N} _.-]*[\p{L}\p{N}_.])?$/u.test(v))
    throw invalid(`${what} may hold only letters, digits, spaces, "_", "." and "-".`);
  // Computer seats are called "Computer 1" and so on; no account may take such a name or a look-alike.
  if (isComputerName(v)) throw invalid(`${what} is kept for computer seats.`);
  return v;
}

const emailShape = /^[^\s@"'<>;\\(),]{1,64}@[A-Za-z0-9-]+(\.[A-Za-z0-9-]+)+$/;
function checkEmail(v) {
  if (typeof v !== 'string' || v.length > 254 || !emailShape.test(v)) throw invalid('The login name must be an e-mail address.');
  return v;
}

const AVATARS = 64;
const avatar = int(0, AVATARS - 1);

// Largest accepted turn payload (Base64 text); a saved game is far smaller.
const MAX_SAVE = 1024 * 1024;

module.exports = { kinds, int, params, invalid, forbidden, notFound, checkDisplayName, checkEmail, avatar, MAX_SAVE };
