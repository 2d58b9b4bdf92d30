'use strict';
// The cloud functions of the Vellumark backend. Clients reach data only through these (every class
// is closed to them); each function checks the session, its parameters and the game's rules, and
// works with the master key inside this process. The rules are written down in server/README.md.
require('./accounts');
require('./friends');
require('./games');
