'use strict';
// The classes and fields the backend keeps. Parse Server applies this at start-up with the schema
// locked, so neither clients nor cloud code can add classes or fields on the fly.

// Nobody but the master key (that is, the cloud functions) reaches these classes.
const closed = {
  find: {},
  count: {},
  get: {},
  create: {},
  update: {},
  delete: {},
  addField: {},
  protectedFields: {},
};

const definitions = [
  {
    className: '_User',
    fields: {
      displayName: { type: 'String' },
      // The display name's comparison key (cloud/names.js): unique, so that no name passes for another.
      nameKey: { type: 'String' },
      avatar: { type: 'Number' },
    },
    // Sign-up is the only direct access; login, logout and password reset are Parse Server's own routes.
    classLevelPermissions: { ...closed, create: { '*': true }, get: { requiresAuthentication: true } },
  },
  { className: '_Role', classLevelPermissions: closed },
  { className: '_Installation', classLevelPermissions: closed },
  {
    className: 'Game',
    fields: {
      typeId: { type: 'Number' },
      state: { type: 'Number' },
      freeSlots: { type: 'Number' },
      startable: { type: 'Boolean' },
      turn: { type: 'Number' },
      currentPlayer: { type: 'String' },
      config: { type: 'Object' },
      creator: { type: 'String' },
      members: { type: 'Array' },
      invited: { type: 'Array' },
      turnNumber: { type: 'Number' },
      turnMaxSec: { type: 'Number' },
      over: { type: 'Boolean' },
      order: { type: 'Array' },
      seenEnd: { type: 'Array' },
      // Each seat's prestige and the winners, from the replay of the turn that ended the game.
      result: { type: 'Object' },
    },
    classLevelPermissions: closed,
  },
  {
    className: 'Turn',
    fields: {
      gameId: { type: 'String' },
      number: { type: 'Number' },
      player: { type: 'String' },
      save: { type: 'String' },
      final: { type: 'Boolean' },
    },
    classLevelPermissions: closed,
  },
  {
    className: 'Friendship',
    fields: {
      owner: { type: 'String' },
      friend: { type: 'String' },
      blocked: { type: 'Boolean' },
    },
    classLevelPermissions: closed,
  },
  {
    className: 'PushToken',
    fields: {
      user: { type: 'String' },
      deviceToken: { type: 'String' },
      pushType: { type: 'String' },
    },
    classLevelPermissions: closed,
  },
];

// Unique indexes that keep racing requests honest: one display name per account, one turn per
// number per game, one entry per pair of friends, one row per device token.
const uniques = [
  ['_User', ['nameKey']],
  ['Turn', ['gameId', 'number']],
  ['Friendship', ['owner', 'friend']],
  ['PushToken', ['user', 'deviceToken']],
];

module.exports = { definitions, uniques };
