'use strict';
// The backend's own use of PostgreSQL, on a small pool of its own so that waiting requests never
// starve Parse Server's connections: per-game serialisation that holds across every server process
// (advisory locks), and the one write that must be atomic, a turn stored together with the game
// it moves on.
const crypto = require('node:crypto');
const pgp = require('pg-promise')({ noWarnings: true });

let db = null;
function pool() {
  // 20 by default: every upload makes a few short round trips here, and with 10 the uploads of 50
  // players at once waited for a connection longer than for the database (scripts/server sizes
  // PostgreSQL's max_connections for it).
  if (!db) db = pgp({ connectionString: process.env.VELLUMARK_DATABASE_URI, max: Number(process.env.VELLUMARK_DB_POOL || 20) });
  return db;
}

async function withLock(key, fn) {
  return pool().task(async (t) => {
    await t.any('SELECT pg_advisory_lock(hashtext($1))', [key]);
    try {
      return await fn();
    } finally {
      await t.any('SELECT pg_advisory_unlock(hashtext($1))', [key]);
    }
  });
}

// Runs fn(t) in one transaction that holds the lock of `key` (the same lock as withLock's): what fn
// writes through t is stored whole or not at all, and the lock ends with the transaction, so a
// process or connection that dies half-way leaves neither half a write nor a held lock.
async function inTransaction(key, fn) {
  return pool().tx(async (t) => {
    await t.any('SELECT pg_advisory_xact_lock(hashtext($1))', [key]);
    return fn(t);
  });
}

// Object ids as Parse Server makes them: ten letters and digits.
const idChars = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789';
function newObjectId() {
  let id = '';
  for (let i = 0; i < 10; i++) id += idChars[crypto.randomInt(idChars.length)];
  return id;
}

// The newest turn of a game ({number, player, save}), or null before the first; read straight from
// its table (the unique index on gameId and number finds it), without Parse Server's object layer.
async function newestTurn(gameId) {
  return pool().oneOrNone('SELECT "number", "player", "save" FROM "Turn" WHERE "gameId" = $1 ORDER BY "number" DESC LIMIT 1', [gameId]);
}

// Inside inTransaction: the game's row as it stands under the lock, and its newest turn's number,
// player and save digest (MD5 of the Base64 text: the save itself stays in the database), in one
// round trip. `game` is null for a game that does not exist.
async function lockedGame(t, gameId) {
  const row = await t.oneOrNone(
    `SELECT g."state", g."turn", g."turnNumber", g."currentPlayer", g."config", g."members", g."over", g."seenEnd", g."result",
            l."number" AS "lastNumber", l."player" AS "lastPlayer", md5(l."save") AS "lastDigest"
     FROM "Game" g
     LEFT JOIN LATERAL (SELECT "number", "player", "save" FROM "Turn" WHERE "gameId" = g."objectId" ORDER BY "number" DESC LIMIT 1) l ON true
     WHERE g."objectId" = $1`,
    [gameId],
  );
  if (!row) return { game: null, last: null };
  const { lastNumber, lastPlayer, lastDigest, ...game } = row;
  return { game, last: lastNumber === null ? null : { number: lastNumber, player: lastPlayer, digest: lastDigest } };
}

// Inside inTransaction: adds the Turn row and moves the Game row on, written as Parse Server stores
// them (the class layouts are fixed in schema.js), in one statement. `expected` is the game's
// turnNumber as read under the lock; a game that moved on meanwhile stores nothing.
async function storeTurn(t, { gameId, number, player, save, final }, expected, game) {
  const now = new Date();
  const { moved } = await t.one(
    `WITH moved AS (
       UPDATE "Game" SET "turnNumber" = $3, "order" = $4::jsonb, "over" = $5, "seenEnd" = $6::jsonb, "state" = $7,
         "turn" = $8, "currentPlayer" = $9, "updatedAt" = $10, "result" = $11::jsonb
       WHERE "objectId" = $1 AND COALESCE("turnNumber", 0) = $2
       RETURNING 1),
     added AS (
       INSERT INTO "Turn" ("objectId", "createdAt", "updatedAt", "gameId", "number", "player", "save", "final")
       SELECT $12, $10, $10, $1, $16, $13, $14, $15 WHERE EXISTS (SELECT 1 FROM moved)
       RETURNING 1)
     SELECT (SELECT count(*) FROM moved)::int AS moved, (SELECT count(*) FROM added)::int AS added`,
    [gameId, expected, game.turnNumber, JSON.stringify(game.order), game.over, JSON.stringify(game.seenEnd), game.state, game.turn, game.currentPlayer, now,
      game.result ? JSON.stringify(game.result) : null, newObjectId(), player, save, final, number],
  );
  if (moved !== 1) throw new Error('the game changed while its turn was stored');
  return now;
}

// Uploads per account in a fixed window, counted in the database so that every server process
// shares one count. Resolves to the number of uploads in the current window, this one included.
async function countUpload(account, windowSeconds) {
  const row = await pool().one(
    `INSERT INTO vellumark_upload_count (account, window_start, uploads) VALUES ($1, now(), 1)
     ON CONFLICT (account) DO UPDATE SET
       uploads = CASE WHEN vellumark_upload_count.window_start <= now() - make_interval(secs => $2) THEN 1 ELSE vellumark_upload_count.uploads + 1 END,
       window_start = CASE WHEN vellumark_upload_count.window_start <= now() - make_interval(secs => $2) THEN now() ELSE vellumark_upload_count.window_start END
     RETURNING uploads`,
    [account, windowSeconds],
  );
  return row.uploads;
}

// Tables of the backend's own, beside Parse Server's, made at start-up; and login names stored by
// older versions in mixed case put into lower case, as logins now compare them.
async function prepare() {
  await pool().none(
    'CREATE TABLE IF NOT EXISTS vellumark_upload_count (account text PRIMARY KEY, window_start timestamptz NOT NULL, uploads integer NOT NULL)',
  );
  const users = await pool().one(`SELECT to_regclass('"_User"') IS NOT NULL AS present`);
  if (!users.present) return;
  await pool().none(
    `UPDATE "_User" u SET "username" = lower(u."username"), "email" = lower(u."email")
     WHERE (u."username" <> lower(u."username") OR u."email" <> lower(u."email"))
       AND NOT EXISTS (SELECT 1 FROM "_User" o WHERE o."objectId" <> u."objectId" AND lower(o."username") = lower(u."username"))`,
  );
}

// Accounts made before names were compared by key get theirs. An older name whose key another
// already holds gets none: it still shows, but is not found by name; it is reported.
async function keyNames(nameKey, report) {
  const rows = await pool().any('SELECT "objectId", "displayName" FROM "_User" WHERE "nameKey" IS NULL AND "displayName" IS NOT NULL');
  for (const r of rows) {
    try {
      await pool().none('UPDATE "_User" SET "nameKey" = $1 WHERE "objectId" = $2 AND "nameKey" IS NULL', [nameKey(r.displayName), r.objectId]);
    } catch (e) {
      if (e.code !== '23505') throw e;
      report(`account ${r.objectId}: its display name looks like another account's and is not found by name`);
    }
  }
}

function close() {
  if (db) db.$pool.end();
  db = null;
}
process.once('SIGTERM', close);
process.once('SIGINT', close);

module.exports = { newObjectId, withLock, inTransaction, newestTurn, lockedGame, storeTurn, countUpload, prepare, keyNames };
