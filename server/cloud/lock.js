'use strict';
// Per-game serialisation that holds across every server process: a PostgreSQL advisory lock, taken
// on a small pool of its own so that waiting requests never starve Parse Server's connections.
const pgp = require('pg-promise')({ noWarnings: true });

let db = null;
function pool() {
  if (!db) db = pgp({ connectionString: process.env.VELLUMARK_DATABASE_URI, max: 10 });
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

function close() {
  if (db) db.$pool.end();
  db = null;
}
process.once('SIGTERM', close);
process.once('SIGINT', close);

module.exports = { withLock };
