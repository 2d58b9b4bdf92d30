// Plays the human seat of a local game in the browser by touch, as a person would: it reads what
// the screen shows (the game's probe), spells the longest word its hand allows, skips the choices,
// buys nothing and ends the turn. The computer seats play themselves.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const s = require('./support');

let words;
function dictionary() {
  if (!words) {
    const file = path.join(s.root, 'build', 'assets', 'words', 'dict.txt');
    words = fs.readFileSync(file, 'utf8').split(',').map((w) => w.trim().toUpperCase()).filter((w) => /^[A-Z]{2,}$/.test(w));
  }
  return words;
}

// The longest word the letters spell, as the letters' indexes in order; null when none.
function bestWord(letters) {
  const have = {};
  for (const l of letters) have[l] = (have[l] || 0) + 1;
  let best = null;
  for (const w of dictionary()) {
    if (w.length > letters.length || (best && w.length <= best.length)) continue;
    const left = { ...have };
    let ok = true;
    for (const ch of w) if (!(left[ch] > 0)) { ok = false; break; } else left[ch]--;
    if (ok) best = w;
  }
  if (!best) return null;
  const used = new Set();
  return { word: best, order: [...best].map((ch) => {
    const i = letters.findIndex((l, j) => l === ch && !used.has(j));
    used.add(i);
    return i;
  }) };
}

const Phase = { None: 0, Main: 1, Choices: 2, Score: 3, Buy: 4, End: 5 };
const visible = (p, name) => s.button(p, name);
const confirmNames = ['ConfirmYes', 'YesButton', 'ConfirmButton'];

// Answers an open question with its first "yes"-like button; true when there was one.
async function answerYes(page) {
  const p = await s.probe(page);
  const yes = (p.buttons || []).find((b) => b.enabled && (confirmNames.includes(b.name) || b.text === 'Yes'));
  if (!yes) return false;
  await s.tap(page, yes.at);
  return true;
}

// One human turn from the turn-start screen; returns the word played (or '' for none).
async function playTurn(page, log) {
  // The other seats' last turns may be replayed first; the hand is dealt after them.
  let p;
  for (const end = Date.now() + 60000; ;) {
    p = await s.probe(page);
    if (!p.table || p.table.gameOver) return '';
    const skip = s.button(p, 'ReplaySkipButton');
    if (skip && skip.enabled) await s.tap(page, skip.at);
    else if (p.table.phase === Phase.Main && p.cards.filter((c) => c.where === 'hand').length >= 5) break;
    if (Date.now() > end) throw new Error(`no hand came: ${JSON.stringify(s.summary(p))}`);
    await s.sleep(150);
  }
  const me = p.table.seat;
  await s.sleep(800);  // the cards fly in
  p = await s.probe(page);
  const hand = p.cards.filter((c) => c.where === 'hand');
  const found = bestWord(hand.map((c) => c.letter));
  let played = '';
  if (found) {
    // One card at a time, looked up again each time: the hand closes up behind a card taken.
    for (const [n, ch] of [...found.word].entries()) {
      p = await s.probe(page);
      const card = p.cards.find((c) => c.where === 'hand' && c.letter === ch);
      if (!card) break;
      await s.tap(page, card.at);
      await s.waitFor(page, (x) => x.cards.filter((c) => c.where === 'area').length > n, 3000, `card ${n + 1} in the play area`)
        .catch(() => null);
      await s.sleep(350);  // the card settles in its place
    }
    await s.sleep(400);
    p = await s.probe(page);
    const area = p.cards.filter((c) => c.where === 'area').sort((a, b) => a.at[0] - b.at[0]).map((c) => c.letter).join('');
    if (area === found.word) {
      await s.tapButton(page, 'SubmitButton');
      p = await s.waitFor(page, (x) => x.table.phase !== Phase.Main || x.table.gameOver, 5000, 'the word taken').catch(() => null);
      if (p && p.table.phase !== Phase.Main) played = found.word;
    } else log(`laid ${area} instead of ${found.word}`);
  }
  // Choices are skipped: the scoring button, then yes to the question whether to skip them.
  for (let guard = 0; guard < 20; guard++) {
    p = await s.probe(page);
    if (p.scene !== 'Main' || !p.table || p.table.gameOver || p.table.phase === Phase.End || p.table.seat !== me) break;
    if (p.table.overlay) {
      if (!(await answerYes(page))) {
        const cancel = p.buttons.find((b) => b.enabled && /Cancel|Skip|Close/.test(b.text));
        if (cancel) await s.tap(page, cancel.at);
      }
    } else if (p.table.phase === Phase.Main) {
      await s.tapButton(page, 'EndTurnButton');
    } else if (p.table.phase === Phase.Choices) {
      await s.tapButton(page, 'SubmitButton');
    } else if (p.table.phase === Phase.Buy) {
      const b = visible(p, 'EndTurnButton') && visible(p, 'EndTurnButton').enabled ? 'EndTurnButton' : 'SubmitButton';
      await s.tapButton(page, b);
    }
    await s.sleep(300);
  }
  return played;
}

// Plays until the game ends; returns the words the human spelled.
async function playGame(page, log = () => {}) {
  const spelled = [];
  for (let turns = 0; turns < 200; turns++) {
    const p = await s.waitFor(page, (x) => !x.table || x.table.gameOver || (s.button(x, 'TurnStartButton') && s.button(x, 'TurnStartButton').enabled) ||
      (s.button(x, 'ReplaySkipButton') && s.button(x, 'ReplaySkipButton').enabled), 120000, 'a turn to start');
    if (!p.table || p.table.gameOver) return spelled;
    if (s.button(p, 'ReplaySkipButton')) {
      await s.tapButton(page, 'ReplaySkipButton');
      continue;
    }
    await s.tapButton(page, 'TurnStartButton');
    await s.sleep(300);
    const q = await s.probe(page);
    if (q.table && !q.table.seats.find((x) => x.name === q.table.seat).ai) {
      const word = await playTurn(page, log);
      log(`turn ${q.table.turnCount}: ${word || '(no word)'}`);
      if (word) spelled.push(word);
    }
  }
  throw new Error('the game did not end in 200 turns');
}

module.exports = { bestWord, playGame, playTurn, answerYes, Phase };
