// The smallest PNG writer for 8-bit RGB screens: one IDAT, no filtering.
"use strict";

const zlib = require("zlib");

const CrcTable = new Uint32Array(256).map((_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let crc = 0xffffffff;
  for (const byte of bytes) crc = CrcTable[(crc ^ byte) & 0xff] ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const typeAndData = Buffer.concat([Buffer.from(type, "latin1"), data]);
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(typeAndData));
  return Buffer.concat([length, typeAndData, crc]);
}

const Signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const BitDepth = 8;
const ColourTypeRgb = 2;

// rgb: width * height * 3 bytes, rows top to bottom.
function encodeRgbPng(width, height, rgb) {
  const rowBytes = width * 3;
  const raw = Buffer.alloc((rowBytes + 1) * height);  // each row: filter type 0, then the row
  for (let y = 0; y < height; ++y) raw.set(rgb.subarray(y * rowBytes, (y + 1) * rowBytes), y * (rowBytes + 1) + 1);
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = BitDepth;
  header[9] = ColourTypeRgb;
  return Buffer.concat([Signature, chunk("IHDR", header), chunk("IDAT", zlib.deflateSync(raw)),
                        chunk("IEND", Buffer.alloc(0))]);
}

module.exports = { encodeRgbPng };
