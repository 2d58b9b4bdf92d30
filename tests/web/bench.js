#!/usr/bin/env node
// Figures of the browser build (a benchmark, not a test): the download a first visit takes,
// compressed as the servers send it; the time from navigation to the menu's first frame on
// loopback; and the game's own time per frame on the table while a finger drags a card, in headless
// Chromium (software WebGL). Runs each a few times and prints the ranges.
//   node tests/web/bench.js [runs]
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const s = require('./support');
const player = require('./player');

const runs = Number(process.argv[2] || 5);
const pct = (xs, p) => { const a = [...xs].sort((x, y) => x - y); return a[Math.min(a.length - 1, Math.floor((p / 100) * a.length))]; };
const range = (xs) => `median ${pct(xs, 50).toFixed(1)}, range ${Math.min(...xs).toFixed(1)} to ${Math.max(...xs).toFixed(1)}`;

(async () => {
  let total = 0;
  for (const f of ['index.html', 'vellumark.js', 'vellumark.wasm', 'vellumark.data', 'manifest.webmanifest', 'sw.js']) {
    const bytes = fs.readFileSync(path.join(s.site, f));
    const packed = zlib.gzipSync(bytes, { level: 6 }).length;
    total += packed;
    console.log(`download ${f}: ${(bytes.length / 1e6).toFixed(2)} MB, ${(packed / 1e6).toFixed(2)} MB gzipped`);
  }
  console.log(`download first visit: ${(total / 1e6).toFixed(2)} MB gzipped`);

  const server = await s.serveSite();
  try {
    const menu = [];
    for (let i = 0; i < runs; i++) {
      const browser = await s.launch();
      try {
        const page = await browser.newPage();
        await page.setViewport({ width: 1280, height: 720, hasTouch: true });
        await page.goto(server.url, { waitUntil: 'domcontentloaded' });
        await s.waitFor(page, (p) => p.scene === 'Menu' && p.buttons.length > 0, 60000, 'the menu');
        // The first frame of the menu: the page's clock from navigation to the frame that drew it.
        menu.push(await page.evaluate(() => new Promise((r) => requestAnimationFrame((t) => r(t)))));
      } finally {
        await browser.close();
      }
    }
    console.log(`navigation to the menu's first frame: ${range(menu)} ms over ${runs} loads`);

    const browser = await s.launch();
    try {
      const page = await s.open(browser, server.url);
      await s.tapButton(page, null, 'New Game');
      await s.waitFor(page, (p) => p.scene === 'Lobby', 10000, 'the lobby');
      await s.tapButton(page, 'StartButton');
      await s.waitFor(page, (p) => p.scene === 'Main' && p.table, 20000, 'the table');
      await s.tapButton(page, 'TurnStartButton', null, 30000);
      const p = await s.waitFor(page, (x) => x.table.phase === player.Phase.Main && x.cards.filter((c) => c.where === 'hand').length >= 5,
        30000, 'the hand');
      await s.sleep(1500);
      const card = p.cards.find((c) => c.where === 'hand');
      const p99s = [];
      for (let r = 0; r < runs; r++) {
        await page.evaluate(() => { Module.vmFrameMs = []; });
        const [x0, y0] = card.at;
        await page.touchscreen.touchStart(x0, y0);
        for (let i = 0; i < 180; i++) {
          const a = (i / 180) * 2 * Math.PI;
          await page.touchscreen.touchMove(x0 + 250 * Math.sin(a), y0 - 200 * (1 - Math.cos(a)) / 2);
          await s.sleep(16);
        }
        await page.touchscreen.touchEnd();
        const times = await page.evaluate(() => Module.vmFrameMs.slice());
        p99s.push(pct(times, 99));
        console.log(`  drag ${r + 1}: ${times.length} frames, p50 ${pct(times, 50).toFixed(2)} ms, p99 ${pct(times, 99).toFixed(2)} ms, max ${Math.max(...times).toFixed(2)} ms`);
        await s.sleep(1500);
      }
      console.log(`table frame with a card dragged, p99: ${range(p99s)} ms over ${runs} drags`);
    } finally {
      await browser.close();
    }
  } finally {
    server.stop();
  }
})().catch((e) => { console.error(e); process.exit(1); });
