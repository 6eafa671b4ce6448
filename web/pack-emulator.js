#!/usr/bin/env node
// Packs the emulator of the npm package `emulators` (the core of js-dos)
// into one script for the pages `showpic page` writes:
//
//   node pack-emulator.js node_modules/emulators OUT.js
//
// A page opened from file:// may not fetch or XHR its neighbours in
// Chromium, and WebAssembly.instantiateStreaming needs a fetch; a <script>
// tag, though, loads from file:// everywhere. So the script carries the
// code and the wasm gzip-compressed and base64-encoded, and the page
// decompresses them with the browser's own DecompressionStream. Only
// DOSBox-X is packed (no plain DOSBox, no zip library, no JSPI build, no
// symbol files): it is the one core that has the 8086, 286 and 386 CPU
// types and the CGA, Hercules, EGA, VGA and Super VGA machines.
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

const [packageDir, out] = process.argv.slice(2);
if (!packageDir || !out) {
  console.error("usage: pack-emulator.js PACKAGE_DIR OUT.js");
  process.exit(2);
}
const dist = path.join(packageDir, "dist");
const version = JSON.parse(fs.readFileSync(path.join(packageDir, "package.json"), "utf8")).version;
const read = (name) => fs.readFileSync(path.join(dist, name));
const packed = (bytes) => zlib.gzipSync(bytes, { level: 9 }).toString("base64");

// emulators.js defines window.emulators; wdosbox-x.js defines WDOSBOXX,
// the Emscripten factory of DOSBox-X. The page runs both as one script.
const code = Buffer.concat([read("emulators.js"), Buffer.from("\n;\n"), read("wdosbox-x.js")]);
const text =
  `// DOSBox-X for WebAssembly from the npm package emulators ${version}, packed by showpic.\n` +
  `window.showpicEmulator={version:${JSON.stringify(version)},` +
  `code:"${packed(code)}",\nwasm:"${packed(read("wdosbox-x.wasm"))}"};\n`;
fs.mkdirSync(path.dirname(out), { recursive: true });
fs.writeFileSync(out + ".tmp", text);
fs.renameSync(out + ".tmp", out);
