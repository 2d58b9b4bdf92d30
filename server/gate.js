'use strict';
// Runs in front of Parse Server for every request and settles what its own routes would tell too
// much: the files routes are closed like every other route outside the allow-list; a master or
// maintenance key sent from another machine is answered alike whether it is right or wrong; the
// login name (the e-mail address) is compared in lower case; a failed login and a sign-up of an
// existing address answer as for any other address; and an internal error (a database that does not
// answer, a driver's text with hosts and ports) reaches the client as a plain message with code 1.
const { newObjectId } = require('./cloud/db');

// Parse Server's error codes met here.
const Code = {
  INTERNAL_SERVER_ERROR: 1,
  OBJECT_NOT_FOUND: 101,
  INVALID_JSON: 107,
  OPERATION_FORBIDDEN: 119,
  INVALID_EMAIL_ADDRESS: 125,
  DUPLICATE_VALUE: 137,
  VALIDATION_ERROR: 142,
  REQUEST_LIMIT_EXCEEDED: 155,
  USERNAME_MISSING: 200,
  PASSWORD_MISSING: 201,
  USERNAME_TAKEN: 202,
  EMAIL_TAKEN: 203,
  EMAIL_MISSING: 204,
  EMAIL_NOT_FOUND: 205,
  SESSION_MISSING: 206,
  INVALID_SESSION_TOKEN: 209,
};

const SERVER_FAULT = 'The server cannot do that just now. Please try again in a moment.';

// Codes whose texts are meant for the player: the game's own refusals and Parse Server's answers
// about sign-up, login and sessions.
const PLAIN = new Set(Object.values(Code).filter((c) => c !== Code.INTERNAL_SERVER_ERROR));
// Texts that only an internal fault carries, whatever its code.
const INTERNAL_TEXT = /ECONN|EPIPE|ETIMEDOUT|ENOTFOUND|EAI_AGAIN|postgres|mongodb|database|socket|connect(ion)? |timeout|\b\d{1,3}(\.\d{1,3}){3}\b|:\d{2,5}\b|\bat \S+:\d+/i;

const LOCAL = new Set(['127.0.0.1', '::1', '::ffff:127.0.0.1']);

function readJson(req, limit) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    let size = 0;
    req.on('data', (c) => {
      size += c.length;
      if (size > limit) {
        reject(Object.assign(new Error('too large'), { status: 413 }));
        req.destroy();
      } else chunks.push(c);
    });
    req.on('end', () => {
      const text = Buffer.concat(chunks).toString('utf8');
      try {
        resolve(text.trim() === '' ? {} : JSON.parse(text));
      } catch {
        reject(Object.assign(new Error('not JSON'), { status: 400 }));
      }
    });
    req.on('error', reject);
  });
}

function lower(v) {
  return typeof v === 'string' ? v.toLowerCase() : v;
}

module.exports = function gate({ mountPath, maxBytes, logger, loginFailed }) {
  const mount = mountPath.toLowerCase();
  return async function vellumarkGate(req, res, next) {
    const url = new URL(req.url, 'http://x');
    let route = url.pathname.toLowerCase();
    try {
      route = decodeURIComponent(route);
    } catch {}
    if (!route.startsWith(mount)) return next();
    route = route.slice(mount.length).replace(/^\/+/, '').replace(/\/+$/, '');
    const local = LOCAL.has(req.ip);

    if (route.startsWith('files')) {
      res.status(400).json({ code: Code.OPERATION_FORBIDDEN, error: 'Permission denied' });
      return;
    }
    const unauthorized = () => res.status(403).json({ error: 'unauthorized' });
    if (!local && (req.headers['x-parse-master-key'] !== undefined || req.headers['x-parse-maintenance-key'] !== undefined)) return unauthorized();

    // Bodies that decide something here are read here (Parse Server then takes them as read): the
    // login name, and keys sent in the body instead of the headers.
    const login = route === 'login';
    const signUp = route === 'users' && req.method === 'POST';
    const reset = route === 'requestpasswordreset' || route === 'verificationemailrequest';
    const bodyForm = !local && req.headers['x-parse-application-id'] === undefined && !route.startsWith('apps') && route !== 'health';
    if ((login || signUp || reset || bodyForm) && ['POST', 'PUT'].includes(req.method)) {
      try {
        req.body = await readJson(req, maxBytes);
        req._body = true;
      } catch (e) {
        if (e.status === 413) res.status(413).json({ error: 'request entity too large' });
        else res.status(400).json({ code: Code.INVALID_JSON, error: 'The request is not valid JSON.' });
        return;
      }
      const body = req.body && typeof req.body === 'object' ? req.body : {};
      if (!local && (body._MasterKey !== undefined || body._MaintenanceKey !== undefined)) return unauthorized();
      if (login || signUp || reset) {
        body.username = lower(body.username);
        body.email = lower(body.email);
      }
    }
    if (login && (url.searchParams.has('username') || url.searchParams.has('email'))) {
      for (const k of ['username', 'email']) if (url.searchParams.has(k)) url.searchParams.set(k, url.searchParams.get(k).toLowerCase());
      req.url = url.pathname + url.search;
    }

    const json = res.json.bind(res);
    res.json = (body) => {
      if (!body || typeof body !== 'object' || res.statusCode < 400) {
        // A sign-up answers without a session: the account signs in separately, and the answer
        // looks the same as the one for an address that already has an account.
        if (signUp && res.statusCode === 201 && body && body.objectId) {
          res.removeHeader('Location');
          return json({ objectId: body.objectId, createdAt: body.createdAt });
        }
        return json(body);
      }
      if (res.statusCode === 429 || body.code === undefined) return json(body);
      const text = String(body.error !== undefined ? body.error : body.message);
      if (res.statusCode >= 500 || !PLAIN.has(body.code) || INTERNAL_TEXT.test(text)) {
        if (text !== SERVER_FAULT) logger.error(`${req.method} ${route} answered ${res.statusCode} ${body.code} ${text.slice(0, 300)}; the client was told it was a fault of the server`);
        res.status(500);
        return json({ code: Code.INTERNAL_SERVER_ERROR, error: SERVER_FAULT });
      }
      if (login && body.code === Code.OBJECT_NOT_FOUND) return json({ code: body.code, error: loginFailed });
      if (signUp && (body.code === Code.USERNAME_TAKEN || body.code === Code.EMAIL_TAKEN)) {
        res.status(201);
        res.removeHeader('Location');
        return json({ objectId: newObjectId(), createdAt: new Date().toISOString() });
      }
      return json(body);
    };
    next();
  };
};
