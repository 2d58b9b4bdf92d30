// Helpers for the browser build's tests: a server for the build, Debian's Chromium run headless
// through puppeteer-core (no browser download), and touches where the game shows things.
'use strict';
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '..', '..');
const site = process.env.VELLUMARK_WEB_SITE || path.join(root, 'build-web', 'site');
const chromium = process.env.VELLUMARK_CHROMIUM || '/usr/bin/chromium';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Serves the build on a free loopback port, as scripts/play --web does; resolves to its address.
async function serveSite() {
  const child = spawn(process.execPath, [path.join(root, 'web', 'serve.js'), site, '--port', '0'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = /(http:\/\/127\.0\.0\.1:\d+\/)/.exec(out);
      if (m) resolve(m[1]);
    });
    child.once('exit', (code) => reject(new Error(`web/serve.js ended (${code})`)));
  });
  return { url, stop: () => child.kill() };
}

// A browser with a profile of its own (kept across launches when `profile` is given, so a
// relaunch finds the saved game in IndexedDB).
async function launch(profile) {
  const userDataDir = profile || fs.mkdtempSync(path.join(os.tmpdir(), 'vellumark-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
      '--autoplay-policy=no-user-gesture-required', '--disable-background-timer-throttling',
      '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows'],
  });
  browser.profile = userDataDir;
  return browser;
}

// Opens the game in a touch screen of the given size and waits for its first frame of `scene`.
async function open(browser, url, { width = 1280, height = 720, scene = 'Menu' } = {}) {
  const page = await browser.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  page.on('console', (m) => { if (/\[(error|exception)\]|Aborted/.test(m.text())) page.errors.push(m.text()); });
  await page.setViewport({ width, height, hasTouch: true, isMobile: false });
  await page.goto(url, { waitUntil: 'load' });
  await waitFor(page, (s) => s.scene === scene && s.buttons.length > 0, 60000, `scene ${scene}`);
  return page;
}

// What the game shows, from its probe (positions in CSS pixels).
async function probe(page) {
  const text = await page.evaluate(() => (typeof Module !== 'undefined' && Module.calledRun && Module._vm_probe)
    ? UTF8ToString(Module._vm_probe()) : '');
  return text ? JSON.parse(text) : { scene: '', buttons: [], cards: [] };
}

async function waitFor(page, ok, ms, what) {
  const end = Date.now() + ms;
  let last;
  for (;;) {
    last = await probe(page);
    if (ok(last)) return last;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}; last screen: ${JSON.stringify(summary(last))}`);
    await sleep(100);
  }
}

function summary(s) {
  return { scene: s.scene, table: s.table, buttons: (s.buttons || []).map((b) => `${b.name}:${b.text}${b.enabled ? '' : '(off)'}`) };
}

function button(s, name, text) {
  return (s.buttons || []).find((b) => (name ? b.name === name : true) && (text ? b.text === text : true));
}

// One finger: down, up. The game reads presses per frame, so the finger stays a few frames.
async function tap(page, [x, y]) {
  await page.touchscreen.touchStart(x, y);
  await sleep(60);
  await page.touchscreen.touchEnd();
  await sleep(120);
}

async function drag(page, [x0, y0], [x1, y1], steps = 12) {
  await page.touchscreen.touchStart(x0, y0);
  await sleep(60);
  for (let i = 1; i <= steps; i++) {
    await page.touchscreen.touchMove(x0 + ((x1 - x0) * i) / steps, y0 + ((y1 - y0) * i) / steps);
    await sleep(20);
  }
  await page.touchscreen.touchEnd();
  await sleep(150);
}

async function tapButton(page, name, text, ms = 20000) {
  const s = await waitFor(page, (s) => { const b = button(s, name, text); return b && b.enabled; }, ms, `button ${name || ''} ${text || ''}`);
  await tap(page, button(s, name, text).at);
  return s;
}

// Waits until every change to the saved files has been handed to IndexedDB.
async function persisted(page) {
  await page.waitForFunction(() => Module.vmPersisting && !Module.vmPersisting(), { timeout: 20000, polling: 50 });
}

module.exports = { root, site, sleep, serveSite, launch, open, probe, waitFor, summary, button, tap, drag, tapButton, persisted };
