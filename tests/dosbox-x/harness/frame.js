// DOSBox-X's frames and the mode's own size. DOSBox-X draws some modes
// doubled (320x200 as 640x400, 640x200 as 640x400): a frame fits a mode
// when it is the mode's size or a whole multiple of it, at most twice in
// each direction, and is sampled down to it by taking one pixel of each
// block.
"use strict";

function fits(frame, size) {
  const sx = frame.width / size.width, sy = frame.height / size.height;
  return Number.isInteger(sx) && Number.isInteger(sy) && sx >= 1 && sx <= 2 && sy >= 1 && sy <= 2;
}

function sampleDown(frame, size) {
  const sx = frame.width / size.width, sy = frame.height / size.height;
  const rgb = new Uint8Array(size.width * size.height * 3);
  for (let y = 0; y < size.height; ++y) {
    for (let x = 0; x < size.width; ++x) {
      const from = ((y * sy) * frame.width + x * sx) * 3, to = (y * size.width + x) * 3;
      rgb[to] = frame.rgb[from];
      rgb[to + 1] = frame.rgb[from + 1];
      rgb[to + 2] = frame.rgb[from + 2];
    }
  }
  return { width: size.width, height: size.height, rgb };
}

module.exports = { fits, sampleDown };
