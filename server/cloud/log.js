'use strict';
// What a failed call leaves in the logs: one line with the call, the account, the answer, the size of
// the input and a short prefix of it, never the whole input (an upload is up to a megabyte, and a
// flood of refused ones must not fill the disk). Errors that are not the game's own refusals (a
// database that does not answer, a fault in the code) are logged in full and reach the client only
// as a plain "try again" (their texts name hosts, ports and drivers).
const Parse = global.Parse;

const PREFIX = 120;
const MESSAGE = 300;

// The answers the game gives on purpose; every other error is a fault of the server.
const OWN_CODES = new Set([
  Parse.Error.OBJECT_NOT_FOUND,
  Parse.Error.OPERATION_FORBIDDEN,
  Parse.Error.VALIDATION_ERROR,
  Parse.Error.DUPLICATE_VALUE,
  Parse.Error.INVALID_SESSION_TOKEN,
  Parse.Error.REQUEST_LIMIT_EXCEEDED,
]);

const SERVER_FAULT = 'The server cannot do that just now. Please try again in a moment.';

function shorten(text, n) {
  return text.length > n ? `${text.slice(0, n)}…` : text;
}

// "N bytes: {prefix…}" of a request's input.
function describeInput(input) {
  let text;
  try {
    text = JSON.stringify(input) || '';
  } catch {
    text = String(input);
  }
  return `${text.length} bytes: ${shorten(text, PREFIX)}`;
}

// Logs a failed call and returns the error the client is to see.
function failed(log, what, user, input, e) {
  const own = e instanceof Parse.Error && OWN_CODES.has(e.code);
  const message = e && e.message !== undefined ? String(e.message) : String(e);
  const line = `${what} failed for user ${user || '-'}: ${own ? e.code : 'fault'} ${shorten(message, MESSAGE)}; input ${describeInput(input)}`;
  if (own) {
    log.warn(line);
    return e;
  }
  log.error(e && e.stack ? `${line}\n${shorten(e.stack, 2000)}` : line);
  return new Parse.Error(Parse.Error.INTERNAL_SERVER_ERROR, SERVER_FAULT);
}

module.exports = { failed, describeInput, SERVER_FAULT, OWN_CODES };
