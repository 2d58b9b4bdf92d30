'use strict';
// Display names are shown as typed, but compared by a key, so that no name can pass for another or
// for a computer seat: Unicode NFKC (fullwidth and other compatibility forms become the plain
// letters), full case folding (ß and ss, ſ and s, ﬀ and ff, final and other sigma are one), the
// confusable skeleton of Unicode's security data (Cyrillic, Greek and other look-alikes of Latin
// letters become those letters), and every run of spaces and separators (_ . - and the like) one space.
const { caseFold } = require('unicode-case-folding');
const skeleton = require('unhomoglyph');

const SEPARATORS = /[\s_.\-\u00b7\u2010-\u2015\u2212\u30fb\uff3f]+/gu;

function nameKey(name) {
  const folded = caseFold(name.normalize('NFKC'));
  // The skeleton may map to capitals (a zero to "O"): fold once more.
  const shape = caseFold(skeleton(folded.normalize('NFD'))).normalize('NFD');
  return shape.replace(SEPARATORS, ' ').trim().normalize('NFC');
}

// Computer seats are called "Computer 1" and so on; a name whose key is "computer" followed by the
// key of a number, with or without a separator, is theirs.
const COMPUTER = nameKey('Computer');
const DIGITS = new Set([...'0123456789'].map(nameKey));

function isComputerName(name) {
  const key = nameKey(name);
  if (!key.startsWith(COMPUTER)) return false;
  const rest = [...key.slice(COMPUTER.length).replace(/^ /, '')];
  return rest.length > 0 && rest.every((c) => DIGITS.has(c));
}

module.exports = { nameKey, isComputerName };
