'use strict';
// The turn checker (tools/vellumark-check) kept running: a small pool of long-lived processes fed
// one JSON line per request, so that an upload never pays for starting a program. A process that
// dies is started again; its open requests fail with a server error, never as a refusal.
const { spawn } = require('node:child_process');
const path = require('node:path');
const readline = require('node:readline');

const tool = process.env.VELLUMARK_CHECK_TOOL || path.join(__dirname, '..', '..', 'build', 'bin', 'vellumark-check');
const size = Math.max(1, Number(process.env.VELLUMARK_CHECKERS || 1));
const timeoutMs = Math.max(100, Number(process.env.VELLUMARK_CHECK_TIMEOUT_MS || 20000));

class Worker {
  constructor(onDeath, { tool, args, timeoutMs }) {
    this.waiting = new Map();
    this.onDeath = onDeath;
    this.timeoutMs = timeoutMs;
    this.child = spawn(tool, args, { stdio: ['pipe', 'pipe', 'pipe'] });
    this.child.on('error', (e) => this.die(`cannot run: ${e.code || e.message}`));
    this.child.on('exit', (code, signal) => this.die(`stopped (${signal || code})`));
    this.child.stdin.on('error', () => {});
    this.child.stderr.on('data', () => {});
    readline.createInterface({ input: this.child.stdout }).on('line', (line) => {
      let answer;
      try {
        answer = JSON.parse(line);
      } catch {
        return;
      }
      const w = this.waiting.get(answer.id);
      if (!w) return;
      this.waiting.delete(answer.id);
      clearTimeout(w.timer);
      w.resolve(answer);
    });
  }

  send(id, request, resolve, reject) {
    const timer = setTimeout(() => {
      // A request that hangs may hold the process for good: start a fresh one.
      this.waiting.delete(id);
      reject(new Error('the turn checker took too long'));
      this.child.kill('SIGKILL');
    }, this.timeoutMs);
    this.waiting.set(id, { resolve, reject, timer });
    this.child.stdin.write(JSON.stringify({ ...request, id }) + '\n');
  }

  die(why) {
    if (this.dead) return;
    this.dead = true;
    this.onDeath(this);
    for (const w of this.waiting.values()) {
      clearTimeout(w.timer);
      w.reject(new Error(`the turn checker ${why}`));
    }
    this.waiting.clear();
  }
}

// A pool of `size` checker processes (started on first use, each started again when it dies):
// check(request) resolves to the process's answer to it, stop() ends them. The bench uses its own
// pools (`--play` makes turns).
function pool({ tool: program = tool, args = [], size: count = size, timeoutMs: limit = timeoutMs } = {}) {
  const workers = [];
  let next = 0;
  let counter = 0;
  const worker = () => {
    for (let i = workers.length; i < count; i++) {
      const w = new Worker(
        (dead) => {
          const at = workers.indexOf(dead);
          if (at >= 0) workers.splice(at, 1);
        },
        { tool: program, args, timeoutMs: limit },
      );
      workers.push(w);
    }
    // Requests queue on each process's pipe; the fewest waiting takes the next.
    let best = workers[next++ % workers.length];
    for (const w of workers) if (w.waiting.size < best.waiting.size) best = w;
    return best;
  };
  return {
    check: (request) => new Promise((resolve, reject) => worker().send(++counter, request, resolve, reject)),
    // The checkers end with their server process: a closed input ends each, and with them the
    // pipes that would keep the process alive.
    stop() {
      for (const w of workers.splice(0)) {
        w.dead = true;
        w.child.stdin.end();
        w.child.kill('SIGTERM');
      }
    },
  };
}

const server = pool();
process.once('SIGTERM', server.stop);
process.once('SIGINT', server.stop);

// Replays one upload; resolves to the checker's answer ({ok: true, next, gameOver, final, result}
// or {ok: false, code, message, detail}), rejects when the checker cannot answer.
const checkTurn = server.check;

module.exports = { checkTurn, pool };
