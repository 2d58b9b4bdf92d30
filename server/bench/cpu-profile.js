'use strict';
// Loaded into each server process by `turns.js --profile DIR` (NODE_OPTIONS=--require, which may
// not carry --cpu-prof): profiles the whole process and writes PID.cpuprofile into
// VELLUMARK_PROFILE_DIR when it ends (open it in Chrome's DevTools, or sum it with
// `node server/bench/turns.js --sum-profiles FILES`).
const dir = process.env.VELLUMARK_PROFILE_DIR;
if (dir) {
  const inspector = require('node:inspector');
  const fs = require('node:fs');
  const path = require('node:path');
  const session = new inspector.Session();
  session.connect();
  session.post('Profiler.enable');
  session.post('Profiler.setSamplingInterval', { interval: 200 });
  session.post('Profiler.start');
  process.once('exit', () => {
    session.post('Profiler.stop', (e, r) => {
      if (!e) fs.writeFileSync(path.join(dir, `${process.pid}.cpuprofile`), JSON.stringify(r.profile));
    });
  });
}
