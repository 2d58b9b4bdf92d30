// An online game between the browser build, served by the real server at /play, and the headless
// online player (vellumark-bot), for three rounds: the browser signs in and plays its turns by touch,
// each uploaded through the page's fetch; the bot plays the other seat from its own process.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const s = require('./support');
const player = require('./player');

const log = (m) => console.log(`  ${m}`);

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer().once('error', reject).listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// scripts/server on a port of its own, with a data folder of its own; another port when a
// program took that one meanwhile.
async function startServer() {
  for (let attempt = 1; ; attempt++) {
    try {
      return await startServerOn(await freePort());
    } catch (e) {
      if (attempt >= 3 || !/port is in use/.test(e.message)) throw e;
    }
  }
}

async function startServerOn(port) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'vellumark-web-server-'));
  const child = spawn(path.join(s.root, 'scripts', 'server'), ['--port', String(port), '--data', data],
    { stdio: ['ignore', 'pipe', 'pipe'], env: { ...process.env, VELLUMARK_WEB_DIR: s.site }, detached: true });
  let out = '';
  child.stderr.on('data', (d) => { out += d; });
  const ready = await new Promise((resolve, reject) => {
    child.stdout.on('data', (d) => {
      out += d;
      const m = /server: (\S+)\n(?:.*\n)*application id: (\S+)\n/.exec(out);
      if (m) resolve({ url: m[1], appId: m[2] });
    });
    child.once('exit', (code) => reject(new Error(`scripts/server ended (${code}):\n${out}`)));
  });
  assert.match(out, /play in a browser: \S+\/play\//);
  return { ...ready, data, stop: () => { try { process.kill(-child.pid, 'SIGTERM'); } catch {} } };
}

function rest(server) {
  const installation = crypto.randomUUID();
  return async (route, body, token) => {
    const headers = { 'Content-Type': 'application/json', 'X-Parse-Application-Id': server.appId,
      'X-Parse-Installation-Id': installation };
    if (token) headers['X-Parse-Session-Token'] = token;
    const r = await fetch(server.url + route, { method: 'POST', headers, body: JSON.stringify(body) });
    const json = await r.json();
    if (!r.ok) throw new Error(`${route}: ${r.status} ${JSON.stringify(json)}`);
    return json;
  };
}

test('three rounds of an online game between the browser and a bot client', { timeout: 10 * 60 * 1000 }, async () => {
  const server = await startServer();
  const call = rest(server);
  const tag = `${process.pid}${Date.now() % 100000}`;
  const bot = { email: `bot${tag}@example.com`, password: 'botpass1', name: `Bot${tag}` };
  const web = { email: `web${tag}@example.com`, password: 'webpass1', name: `Web${tag}` };
  let browser;
  let botRun;
  try {
    // The bot's account makes a game of two seats; the browser's account takes the open one.
    const account = async (a) => {
      await call('/parse/users', { username: a.email, password: a.password, displayName: a.name });
      return (await call('/parse/login', { username: a.email, password: a.password })).sessionToken;
    };
    const botToken = await account(bot);
    const webToken = await account(web);
    await call('/parse/functions/createGame', { typeId: 1, slots: [{ type: 'creator' }, { type: 'open' }],
      fameCards: { 'The Chinatown Connection': 0, 'Dead Planet': 0, 'Vicious Triangle': 60, 'Lady of the West': 0 },
      turnMaxSec: 2147483647 }, botToken);
    const games = (await call('/parse/functions/listGames', { typeId: 1, limit: 20, skip: 0 }, botToken)).result;
    const gameId = games.games[0].objectId;
    await call('/parse/functions/joinGame', { gameId }, webToken);

    const botOut = path.join(server.data, 'bot.txt');
    botRun = new Promise((resolve) => {
      const child = spawn(path.join(s.root, 'build', 'bin', 'vellumark-bot'), ['--server', server.url, '--app-id', server.appId,
        '--email', bot.email, '--password', bot.password, '--difficulty', 'easy', '--turns', '3', '--wait', '300'],
      { stdio: ['ignore', fs.openSync(botOut, 'w'), 'pipe'] });
      let err = '';
      child.stderr.on('data', (d) => { err += d; });
      child.once('exit', (code) => resolve({ code, err, out: () => fs.readFileSync(botOut, 'utf8') }));
    });

    // The browser: the game at the server's own /play, signed in on the online screen.
    browser = await s.launch();
    const page = await s.open(browser, `${server.url}/play/`);
    await s.tapButton(page, null, 'Online');
    await s.waitFor(page, (p) => s.button(p, 'LoginButton'), 20000, 'the sign-in panel');
    for (const [field, text] of [['E-mail', web.email], ['Password', web.password]]) {
      const f = (await s.probe(page)).buttons.find((b) => b.field === field);
      await s.tap(page, f.at);
      await page.keyboard.type(text, { delay: 20 });
      // The field takes typed text at its next frame.
      await s.waitFor(page, (p) => p.buttons.some((b) => b.field === field && b.text.length >= Math.min(text.length, 1)) &&
        p.buttons.find((b) => b.field === field).text.length === text.length, 5000, `the ${field} typed`);
    }
    await s.tapButton(page, 'LoginButton');
    await s.waitFor(page, (p) => s.button(p, 'RefreshButton'), 20000, 'the games list');

    let played = 0;
    for (let round = 0; round < 3; round++) {
      // Its turn shows in its list; the list is refreshed until then.
      for (const end = Date.now() + 240000; ;) {
        const p = await s.probe(page);
        const play = p.buttons.find((b) => b.enabled && b.text === 'Play Turn');
        if (play) { await s.tap(page, play.at); break; }
        if (Date.now() > end) throw new Error(`no turn came: ${JSON.stringify(s.summary(p))}`);
        const refresh = s.button(p, 'RefreshButton');
        if (refresh && refresh.enabled) await s.tap(page, refresh.at);
        await s.sleep(3000);
      }
      await s.waitFor(page, (p) => p.scene === 'Main' && p.table, 30000, 'the online table');
      await s.tapButton(page, 'TurnStartButton', null, 30000);
      const word = await player.playTurn(page, log);
      log(`browser turn ${round + 1}: ${word || '(no word)'}`);
      played++;
      // The turn is uploaded and the lists come back.
      await s.waitFor(page, (p) => p.scene === 'Internet' && s.button(p, 'RefreshButton'), 60000, 'the lists after the upload');
    }
    assert.equal(played, 3);
    const done = await botRun;
    assert.equal(done.code, 0, done.err);
    const botTurns = done.out().split('\n').filter(Boolean);
    log(`bot: ${botTurns.join(' | ')}`);
    assert.equal(botTurns.length, 3);
    const turns = (await call('/parse/functions/listTurns', { gameId, limit: 10 }, webToken)).result;
    const count = (Array.isArray(turns) ? turns : turns.turns).length;
    assert.ok(count >= 6, `six turns stored, not ${count}`);
    assert.deepEqual(page.errors, []);
  } finally {
    if (browser) await browser.close();
    server.stop();
  }
});
