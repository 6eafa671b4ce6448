// Key names (the xdotool names the DOSBox 0.74 harness takes: a, Z, Return,
// Escape, space, F1, shift+z, ctrl+b) turned into the GLFW key codes that
// DOSBox-X's sendKeyEvent expects. DOSBox-X maps them to the scan codes of
// a US keyboard, so the character the program reads follows from the key
// and the modifiers held with it.
"use strict";

const Modifier = { shift: 340, ctrl: 341, control: 341, alt: 342 };

const Named = {
  space: 32, Return: 257, Enter: 257, Escape: 256, Tab: 258, BackSpace: 259,
  Insert: 260, Delete: 261, Right: 262, Left: 263, Down: 264, Up: 265,
  Page_Up: 266, Prior: 266, Page_Down: 267, Next: 267, Home: 268, End: 269,
  apostrophe: 39, comma: 44, minus: 45, period: 46, slash: 47, semicolon: 59,
  equal: 61, bracketleft: 91, backslash: 92, bracketright: 93, grave: 96,
};
for (let n = 1; n <= 12; ++n) Named[`F${n}`] = 289 + n;  // F1 is 290

// The unshifted characters of a US keyboard, as themselves.
const Punctuation = { "'": 39, ",": 44, "-": 45, ".": 46, "/": 47, ";": 59, "=": 61, "[": 91, "\\": 92, "]": 93, "`": 96 };

// One key without modifiers: its GLFW code, and whether Shift goes with it
// (an upper-case letter names the shifted key).
function baseKey(name) {
  if (/^[a-z]$/.test(name)) return { code: name.toUpperCase().charCodeAt(0), shifted: false };
  if (/^[A-Z]$/.test(name)) return { code: name.charCodeAt(0), shifted: true };
  if (/^[0-9]$/.test(name)) return { code: name.charCodeAt(0), shifted: false };
  if (name in Punctuation) return { code: Punctuation[name], shifted: false };
  if (Object.prototype.hasOwnProperty.call(Named, name)) return { code: Named[name], shifted: false };
  return null;
}

// "shift+z" -> { codes: [340, 90] }: the modifiers first, pressed in
// order and released in reverse. Throws an Error naming the part that is
// not a key.
function parseKey(text) {
  const parts = text.split("+");
  const key = baseKey(parts[parts.length - 1]);
  if (!key) throw new Error(`unknown key '${parts[parts.length - 1]}' in '${text}'`);
  const codes = [];
  for (const modifier of parts.slice(0, -1)) {
    const code = Modifier[modifier.toLowerCase()];
    if (code === undefined) throw new Error(`unknown modifier '${modifier}' in '${text}' (shift, ctrl, alt)`);
    codes.push(code);
  }
  if (key.shifted && !codes.includes(Modifier.shift)) codes.push(Modifier.shift);
  codes.push(key.code);
  return { codes };
}

module.exports = { parseKey };
