'use strict';
// Limits on the routes that guess passwords, make accounts and send mail, per client address and
// minute. They run in front of Parse Server (its own limiter matches the URL with its query string,
// never counts 127.0.0.1, and keeps every limit under one key in Redis), and count in Redis when
// one is given, so that every server process shares the same counts.
const { rateLimit, MemoryStore } = require('express-rate-limit');
const { RedisStore } = require('rate-limit-redis');
const { createClient } = require('redis');

const tooMany = { code: 155, error: 'Too many requests, please wait a minute and try again.' };
// The same plain answer as any other fault of the server's (gate.js).
const storeDown = { code: 1, error: 'The server cannot do that just now. Please try again in a moment.' };

// The route of Parse Server's that a request reaches, whatever its query, case, trailing slash or
// doubled leading slash (the client's own password-reset path has one): "login" for /parse/login.
function routeOf(req, mount) {
  const path = req.path.toLowerCase();
  if (!path.startsWith(`${mount}/`)) return '';
  return path.slice(mount.length).replace(/^\/+/, '').split('/')[0];
}

// limits: [{route, count, methods}] (methods: the HTTP methods that count; all when absent).
// Answers {middleware, close}; close lets go of the store.
function rateLimits({ limits, mount, appId, redisUrl, windowMs = 60 * 1000 }) {
  const byRoute = new Map(limits.map((l) => [l.route.toLowerCase(), { ...l, limiter: null }]));
  const build = (storeFor) => {
    for (const entry of byRoute.values())
      entry.limiter = rateLimit({
        windowMs,
        limit: entry.count,
        store: storeFor(entry.route),
        standardHeaders: false,
        legacyHeaders: false,
        handler: (req, res) => res.status(429).json(tooMany),
      });
  };
  let client = null;
  if (!redisUrl) build(() => new MemoryStore());
  else {
    let reported = false;
    client = createClient({
      url: redisUrl,
      // A request must not wait for a store that is gone: it is answered at once instead.
      disableOfflineQueue: true,
      socket: { connectTimeout: 5000, reconnectStrategy: (tries) => Math.min(50 * 2 ** tries, 2000) },
    });
    client.on('error', (e) => {
      if (reported) return;
      reported = true;
      console.error(`server: the rate-limit store does not answer (${e && e.message ? e.message : e})`);
    });
    client.on('ready', () => (reported = false));
    // The stores load their scripts into Redis when they are made, so they wait for it to answer;
    // the server itself starts (and plays) without it.
    client.once('ready', () =>
      build((route) => new RedisStore({ prefix: `${appId}:limit:${route}:`, sendCommand: (...args) => client.sendCommand(args) })),
    );
    client.connect().catch(() => {});
  }
  const middleware = (req, res, next) => {
    const entry = byRoute.get(routeOf(req, mount));
    if (!entry || (entry.methods && !entry.methods.includes(req.method))) return next();
    // Without its store a limit cannot hold: those routes wait, the game goes on.
    const down = () => {
      if (!res.headersSent) res.status(503).json(storeDown);
    };
    if (!entry.limiter) return down();
    entry.limiter(req, res, (err) => (err ? down() : next()));
  };
  const close = async () => {
    if (!client) return;
    try {
      if (client.isReady) await client.close();
      else client.destroy();
    } catch {
      // Already closed.
    }
  };
  return { middleware, close };
}

module.exports = { rateLimits, routeOf };
