'use strict';
// Email adapter: every mail becomes one JSON file in an outbox folder (the default, so a developer
// or a test can read the reset link), or goes out over SMTP when an SMTP address is configured.
const fs = require('node:fs');
const path = require('node:path');
const crypto = require('node:crypto');

function fileOutbox(folder) {
  fs.mkdirSync(folder, { recursive: true, mode: 0o700 });
  return {
    async sendMail({ to, subject, text }) {
      const name = `${Date.now()}-${crypto.randomBytes(6).toString('hex')}.json`;
      const tmp = path.join(folder, `.${name}.tmp`);
      // Reset links are secrets: owner-only, and only complete files appear under the final name.
      fs.writeFileSync(tmp, JSON.stringify({ to, subject, text }, null, 2), { mode: 0o600 });
      fs.renameSync(tmp, path.join(folder, name));
    },
  };
}

function smtp(url, from) {
  const nodemailer = require('nodemailer');
  const transport = nodemailer.createTransport(url);
  return {
    async sendMail({ to, subject, text }) {
      await transport.sendMail({ from, to, subject, text });
    },
  };
}

module.exports = function emailAdapter({ outbox, smtpUrl, from }) {
  return smtpUrl ? smtp(smtpUrl, from) : fileOutbox(outbox);
};
