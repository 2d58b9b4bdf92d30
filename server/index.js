'use strict';
// Starts the Vellumark backend: Parse Server with the game's cloud code on PostgreSQL.
// Everything comes from the environment (scripts/server sets it):
//   VELLUMARK_DATABASE_URI  postgres://user:password@127.0.0.1:port/db   (required)
//   VELLUMARK_MASTER_KEY    the master key; it stays inside this process  (required)
//   VELLUMARK_DATA          the data folder (mail outbox, logs)           (required)
//   VELLUMARK_PORT (1337), VELLUMARK_HOST (127.0.0.1), VELLUMARK_APP_ID (vellumark),
//   VELLUMARK_PUBLIC_URL (http://HOST:PORT/parse), VELLUMARK_CLUSTER (processes, 1),
//   VELLUMARK_CHECK_TOOL (the vellumark-check binary that replays uploaded turns),
//   VELLUMARK_CHECKERS (checker processes per server process, 1), VELLUMARK_CHECK_TIMEOUT_MS (20000),
//   VELLUMARK_LOGIN_LIMIT / VELLUMARK_SIGNUP_LIMIT / VELLUMARK_RESET_LIMIT (requests per IP a minute),
//   VELLUMARK_REDIS_URL (redis://:password@host:port, the limits' store shared by all processes),
//   VELLUMARK_READY_FILE (written once every process answers),
//   VELLUMARK_LOCKOUT_THRESHOLD (failed logins before a lockout), VELLUMARK_LOCKOUT_MINUTES,
//   VELLUMARK_UPLOAD_LIMIT (turn uploads per account a minute),
//   VELLUMARK_MAX_REQUEST (largest request body, e.g. 2mb), VELLUMARK_TRUST_PROXY (for a load balancer),
//   VELLUMARK_SMTP_URL and VELLUMARK_MAIL_FROM (send mail over SMTP instead of the file outbox),
//   VELLUMARK_WEB_DIR (the browser build served at /play, build-web/site),
//   VELLUMARK_WEB_ORIGINS (other origins whose pages may call the backend, comma-separated).
const cluster = require('node:cluster');
const path = require('node:path');

// Parse Server's logger starts when it is loaded. It writes no files of its own: everything goes to
// the standard output, which scripts/server keeps in one capped log (several processes appending
// to Parse's daily files could not keep a cap).
process.env.PARSE_SERVER_LOGS_FOLDER = 'null';
const { ParseServer } = require('parse-server');
const ParseConfig = require('parse-server/lib/Config');
const { definitions, uniques } = require('./schema');
const emailAdapter = require('./FileOutbox');
const gate = require('./gate');
const { rateLimits } = require('./RateLimits');
const { playSite } = require('./play');

const env = process.env;
function required(name) {
  if (!env[name]) {
    console.error(`server: ${name} is not set`);
    process.exit(2);
  }
  return env[name];
}
function count(name, fallback) {
  const v = env[name] === undefined ? fallback : Number(env[name]);
  if (!Number.isInteger(v) || v < 0) {
    console.error(`server: ${name} must be a whole number`);
    process.exit(2);
  }
  return v;
}

// "2mb", "512kb", "1048576": the size in bytes.
function bytes(text) {
  const m = /^(\d+)\s*(b|kb|mb|gb)?$/i.exec(String(text).trim());
  if (!m) {
    console.error('server: VELLUMARK_MAX_REQUEST must be a size such as 2mb');
    process.exit(2);
  }
  return Number(m[1]) * { b: 1, kb: 1024, mb: 1024 ** 2, gb: 1024 ** 3 }[(m[2] || 'b').toLowerCase()];
}

const port = count('VELLUMARK_PORT', 1337);
const host = env.VELLUMARK_HOST || '127.0.0.1';
const data = path.resolve(required('VELLUMARK_DATA'));
const appId = env.VELLUMARK_APP_ID || 'vellumark';
const publicURL = env.VELLUMARK_PUBLIC_URL || `http://${host}:${port}/parse`;
const processes = count('VELLUMARK_CLUSTER', 1) || 1;
const webDir = path.resolve(env.VELLUMARK_WEB_DIR || path.join(__dirname, '..', 'build-web', 'site'));
// Browsers let a page call the backend from another origin only when it says so: the game served
// here (/play) is the backend's own origin; a build served elsewhere must be named.
const webOrigins = [new URL(publicURL).origin, ...(env.VELLUMARK_WEB_ORIGINS || '').split(',').map((o) => o.trim()).filter(Boolean)];

function options() {
  const databaseURI = required('VELLUMARK_DATABASE_URI');
  const maxRequest = env.VELLUMARK_MAX_REQUEST || '2mb';
  const lockout = { threshold: count('VELLUMARK_LOCKOUT_THRESHOLD', 5), duration: count('VELLUMARK_LOCKOUT_MINUTES', 10) };
  return {
    parse: {
      middleware: gate({
        mountPath: '/parse',
        maxBytes: bytes(maxRequest),
        logger: require('parse-server/lib/logger').logger,
        // One answer for a wrong password, a missing account and a locked one.
        loginFailed: `Invalid e-mail or password. After ${lockout.threshold} failed tries an account is locked for ${lockout.duration} minutes.`,
      }),
      appId,
      appName: 'Vellumark',
      allowOrigin: webOrigins,
      masterKey: required('VELLUMARK_MASTER_KEY'),
      databaseURI,
      cloud: path.join(__dirname, 'cloud', 'main.js'),
      serverURL: `http://127.0.0.1:${port}/parse`,
      publicServerURL: publicURL,
      port,
      host,
      // scripts/server asks /health itself; Parse Server's own call has no time limit and would
      // hang on a port that another program holds without answering.
      verifyServerUrl: false,
      mountPath: '/parse',
      logsFolder: null,
      logLevel: env.VELLUMARK_LOG_LEVEL || 'warn',
      // Parse Server would log every failed call with its whole input; the cloud code logs one
      // short line instead (cloud/log.js).
      logLevels: {
        cloudFunctionError: 'silent',
        cloudFunctionSuccess: 'silent',
        triggerBeforeError: 'silent',
        triggerBeforeSuccess: 'silent',
        triggerAfter: 'silent',
      },
      verbose: false,
      allowClientClassCreation: false,
      enableAnonymousUsers: false,
      // Clients reach sign-up, login, password reset and the cloud functions; nothing else.
      routeAllowList: ['health', 'login', 'logout', 'users', '/?requestPasswordReset', 'functions/.*'],
      schema: {
        definitions,
        lockSchemas: true,
        strict: true,
        deleteExtraFields: false,
        recreateModifiedFields: false,
      },
      maxUploadSize: maxRequest,
      accountLockout: { ...lockout, unlockOnPasswordReset: true },
      passwordPolicy: {
        validatorPattern: /^.{6,128}$/s,
        validationError: 'A password needs 6 to 128 characters.',
        resetTokenValidityDuration: 24 * 60 * 60,
      },
      trustProxy: env.VELLUMARK_TRUST_PROXY || false,
      emailAdapter: emailAdapter({
        outbox: path.join(data, 'outbox'),
        smtpUrl: env.VELLUMARK_SMTP_URL,
        from: env.VELLUMARK_MAIL_FROM || 'Vellumark <no-reply@localhost>',
      }),
      verifyUserEmails: false,
      expireInactiveSessions: false,
      enforcePrivateUsers: true,
      // Settled now to what later Parse Server versions make the default.
      fileUpload: { allowedFileUrlDomains: [], enableForPublic: false, enableForAnonymousUser: false, enableForAuthenticatedUser: false },
      pages: { encodePageParamHeaders: true },
      readOnlyMasterKeyIps: ['127.0.0.1', '::1'],
      requestComplexity: {
        includeDepth: 10,
        includeCount: 100,
        subqueryDepth: 10,
        queryDepth: 10,
        graphQLDepth: 20,
        graphQLFields: 200,
        batchRequestLimit: 100,
      },
      protectedFieldsOwnerExempt: true,
      protectedFieldsTriggerExempt: true,
      protectedFieldsSaveResponseExempt: false,
      installation: { duplicateDeviceTokenActionEnforceAuth: true },
    },
  };
}

// --- Abuse limits: in front of Parse Server, counted in the store all processes share.
// Logins count whatever the method (GET /login signs in too); a sign-up is always a POST.
if (processes > 1 && !env.VELLUMARK_REDIS_URL) {
  console.error('server: several processes need VELLUMARK_REDIS_URL, or each would count the limits alone');
  process.exit(2);
}
function limits() {
  return rateLimits({
    mount: '/parse',
    appId,
    redisUrl: env.VELLUMARK_REDIS_URL,
    limits: [
      { route: 'login', count: count('VELLUMARK_LOGIN_LIMIT', 20) },
      { route: 'users', count: count('VELLUMARK_SIGNUP_LIMIT', 10), methods: ['POST'] },
      { route: 'requestPasswordReset', count: count('VELLUMARK_RESET_LIMIT', 5) },
    ],
  });
}
// --- end of the abuse limits

function ready() {
  if (env.VELLUMARK_READY_FILE) require('node:fs').writeFileSync(env.VELLUMARK_READY_FILE, `${process.pid}\n`);
}

async function startOne() {
  const { parse } = options();
  await require('./cloud/db').prepare();
  // The limits run first: a flood is turned away before anything reads its body.
  const guard = limits();
  const inner = parse.middleware;
  const play = playSite(webDir, '/play');
  parse.middleware = (req, res, next) => play(req, res, () => guard.middleware(req, res, () => inner(req, res, next)));
  // The store's connection would keep a stopped server alive.
  parse.serverCloseComplete = () => guard.close();
  const server = await ParseServer.startApp(parse);
  // Express hands a failed listen to the same callback as a successful one, so Parse Server goes on
  // as if it were listening; without this check the process would report ready and then just end.
  if (!server.server || !server.server.listening) throw new Error(`cannot listen on ${host}:${port}: the port is in use`);
  const adapter = ParseConfig.get(appId).database.adapter;
  for (const [className, fields] of uniques) await adapter.ensureUniqueness(className, {}, fields);
  await require('./cloud/db').keyNames(require('./cloud/names').nameKey, (m) => console.error(`server: ${m}`));
  return server;
}

if (processes > 1 && cluster.isPrimary) {
  // Parse Server's own way to use every core: stateless workers sharing the port, one database.
  // Workers start one after another, so that only one at a time sets the database up.
  let stopping = false;
  let started = 0;
  const fork = () => {
    const w = cluster.fork();
    w.once('message', (m) => {
      if (m !== 'ready' || stopping) return;
      if (++started < processes) fork();
      else if (started === processes) {
        ready();
        console.log(`server: ${processes} processes ready`);
      }
    });
    return w;
  };
  fork();
  cluster.on('exit', (worker, code) => {
    if (stopping) {
      if (Object.keys(cluster.workers).length === 0) process.exit();
      return;
    }
    if (started < processes) {
      // A worker that cannot start (a port in use, no database) would fail again and again.
      console.error(`server: worker ${worker.process.pid} could not start (${code})`);
      stopping = true;
      for (const w of Object.values(cluster.workers)) w.process.kill('SIGTERM');
      process.exitCode = 1;
      if (Object.keys(cluster.workers).length === 0) process.exit(1);
      return;
    }
    console.error(`server: worker ${worker.process.pid} stopped (${code}), starting another`);
    fork();
  });
  const stop = () => {
    stopping = true;
    for (const w of Object.values(cluster.workers)) w.process.kill('SIGTERM');
    if (Object.keys(cluster.workers).length === 0) process.exit(0);
  };
  process.on('SIGTERM', stop);
  process.on('SIGINT', stop);
} else {
  startOne()
    .then(() => {
      if (cluster.isWorker) {
        // The channel to the primary would keep a stopped worker alive: let go of it on a stop,
        // and leave at the latest after a grace period for requests in flight.
        const leave = () => {
          if (cluster.worker.isConnected()) cluster.worker.disconnect();
          setTimeout(() => process.exit(0), 10000).unref();
        };
        process.once('SIGTERM', leave);
        process.once('SIGINT', leave);
        process.send('ready');
      } else {
        ready();
        console.log(`server: ready on ${publicURL}`);
      }
    })
    .catch((e) => {
      console.error('server: cannot start:', e && e.message ? e.message : e);
      process.exit(1);
    });
}
