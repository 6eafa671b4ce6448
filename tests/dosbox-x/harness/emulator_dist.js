// Where DOSBox-X is: the `dist` folder of the npm package `emulators`,
// installed once for the pages and these tests alike from the version that
// web/package-lock.json pins (scripts/install-deps runs `npm ci` there).
"use strict";

const path = require("path");

module.exports = {
  EmulatorDist: path.join(__dirname, "..", "..", "..", "web", "node_modules", "emulators", "dist"),
};
