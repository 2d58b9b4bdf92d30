// The browser build in headless Chromium, played by touch: the menu, a whole game against a Hard
// computer seat, a reload in the middle of a game, and a save cut off by the browser's end.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const s = require('./support');
const player = require('./player');

let server;
test.before(async () => { server = await s.serveSite(); });
test.after(() => server && server.stop());

const log = (m) => console.log(`  ${m}`);

// From the menu: one human and a Hard computer seat, the prestige target as low as it goes.
async function newGameAgainstHard(page) {
  await s.tapButton(page, null, 'New Game');
  await s.waitFor(page, (p) => p.scene === 'Lobby', 10000, 'the lobby');
  await s.tapButton(page, 'SeatButton1');
  await s.tapButton(page, 'SlotChoice2');  // Computer
  await s.tapButton(page, 'IconButton1');
  await s.tapButton(page, 'DiffChoice2');  // Hard
  await s.tapButton(page, 'OptionsButton');
  let p = await s.waitFor(page, (x) => x.sliders.length > 0, 5000, 'the options');
  const target = p.sliders[0];
  await s.drag(page, target.handle, [target.at[0] - 600, target.handle[1]]);
  p = await s.probe(page);
  const low = p.sliders[0].value;
  await s.tapButton(page, 'OptionsDone');
  await s.tapButton(page, 'StartButton');
  await s.waitFor(page, (x) => x.scene === 'Main' && x.table, 20000, 'the table');
  return low;
}

const saveFile = '/data/Save/OneSaveToRuleThemAll.vmSave';
const readSave = (page) => page.evaluate((f) => FS.analyzePath(f).exists ? Array.from(FS.readFile(f)) : null, saveFile);

// Whether the save tool reads the bytes as a whole saved game.
function decodes(bytes) {
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'vellumark-save-')), 'game.vmSave');
  fs.writeFileSync(file, Buffer.from(bytes));
  try {
    execFileSync(path.join(s.root, 'build', 'bin', 'vellumark-save'), ['check', file], { stdio: 'pipe' });
    return true;
  } catch {
    return false;
  } finally {
    fs.rmSync(path.dirname(file), { recursive: true, force: true });
  }
}

test('the menu appears and its buttons answer a touch', async () => {
  const browser = await s.launch();
  try {
    const page = await s.open(browser, server.url);
    const menu = await s.waitFor(page, (p) => s.button(p, null, 'New Game'), 20000, 'the menu buttons');
    for (const text of ['New Game', 'Continue', 'Online', 'Tutorial']) assert.ok(s.button(menu, null, text), text);
    await s.tapButton(page, null, 'New Game');
    await s.waitFor(page, (p) => p.scene === 'Lobby', 10000, 'the lobby');
    assert.deepEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});

test('a whole game against a Hard computer seat, played by touch at 1280x720', { timeout: 15 * 60 * 1000 }, async () => {
  const browser = await s.launch();
  try {
    const page = await s.open(browser, server.url, { width: 1280, height: 720 });
    const target = await newGameAgainstHard(page);
    log(`prestige target ${target}`);
    const words = await player.playGame(page, log);
    const end = await s.probe(page);
    assert.ok(end.table && end.table.gameOver, 'the game is over');
    assert.ok(end.table.seats.some((seat) => seat.prestige >= target), `someone reached ${target}: ${JSON.stringify(end.table.seats)}`);
    assert.ok(words.length > 0, 'the human spelled words by touch');
    await page.screenshot({ path: path.join(os.tmpdir(), 'vellumark-web-game-over.png') });
    assert.deepEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});

test('after a reload in the middle of a game Continue resumes the same turn', { timeout: 5 * 60 * 1000 }, async () => {
  const browser = await s.launch();
  try {
    let page = await s.open(browser, server.url);
    await newGameAgainstHard(page);
    // The human's first turn, then the computer's, up to the next turn-start screen.
    for (let i = 0; i < 2; i++) {
      let p = await s.waitFor(page, (x) => s.button(x, 'TurnStartButton') && s.button(x, 'TurnStartButton').enabled, 60000, 'a turn start');
      if (!p.table.seats.find((x) => x.name === p.table.seat).ai) {
        await s.tapButton(page, 'TurnStartButton');
        await player.playTurn(page, log);
      } else break;
    }
    const before = await s.waitFor(page, (x) => s.button(x, 'TurnStartButton') && s.button(x, 'TurnStartButton').enabled, 60000, 'a turn start');
    await s.persisted(page);
    await page.reload({ waitUntil: 'load' });
    await s.waitFor(page, (p) => p.scene === 'Menu', 60000, 'the menu');
    await s.tapButton(page, null, 'Continue');
    const after = await s.waitFor(page, (x) => x.scene === 'Main' && s.button(x, 'TurnStartButton'), 30000, 'the resumed table');
    assert.equal(after.table.turnCount, before.table.turnCount);
    assert.equal(after.table.seat, before.table.seat);
    assert.deepEqual(after.table.seats, before.table.seats);
    assert.deepEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});

test('a save cut off by the browser ending leaves the old save whole', { timeout: 5 * 60 * 1000 }, async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vellumark-chromium-'));
  let browser = await s.launch(profile);
  let old;
  try {
    const page = await s.open(browser, server.url);
    await newGameAgainstHard(page);
    // A turn of each seat, each saved after it.
    await s.tapButton(page, 'TurnStartButton', null, 30000);
    await player.playTurn(page, log);
    const next = await s.waitFor(page, (x) => s.button(x, 'TurnStartButton') && s.button(x, 'TurnStartButton').enabled &&
      !x.table.seats.find((seat) => seat.name === x.table.seat).ai, 60000, "the human's next turn");
    assert.ok(next.table.turnCount > 0);
    await s.persisted(page);
    old = await readSave(page);
    assert.ok(old && decodes(old), 'the first save is whole');
    // Every later hand-over to IndexedDB stalls inside its transaction, and the browser is killed
    // there: the transaction never commits.
    await page.evaluate(() => {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        const r = put.apply(this, args);
        console.log('vellumark-test: writing ' + args[1]);
        const until = Date.now() + 3000;
        while (Date.now() < until);
        return r;
      };
    });
    const writing = new Promise((resolve) => page.on('console', (m) => { if (m.text().startsWith('vellumark-test: writing')) resolve(); }));
    await s.tapButton(page, 'TurnStartButton');
    await player.playTurn(page, log);
    await writing;
    browser.process().kill('SIGKILL');
    await new Promise((r) => browser.process().once('exit', r));
  } catch (e) {
    await browser.close();
    throw e;
  }
  browser = await s.launch(profile);
  try {
    const page = await s.open(browser, server.url);
    const kept = await readSave(page);
    assert.ok(kept, 'a save is there');
    assert.ok(decodes(kept), 'the save is whole');
    assert.deepEqual(kept, old, 'the old save stayed');
    await s.tapButton(page, null, 'Continue');
    await s.waitFor(page, (x) => x.scene === 'Main' && s.button(x, 'TurnStartButton'), 30000, 'the resumed table');
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
});
