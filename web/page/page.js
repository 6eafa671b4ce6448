// The page of one self-displaying picture: boots DOSBox-X (WebAssembly)
// in the browser as the PC the picture was made for, runs the picture's
// program from a batch file, draws the emulated screen on a canvas in the
// 4:3 shape of a monitor, and shows the program's exit code when it ends.
//
// Everything comes from files beside the page, loaded by <script> tags:
// that is what a browser allows a page opened from file:// (no fetch, no
// XHR, no workers from file URLs), and it works the same from any static
// server. The picture's own description and program are in the page
// (#showpic-picture); the emulator is assets/dosbox-x.js.
"use strict";

(() => {
  const picture = JSON.parse(document.getElementById("showpic-picture").textContent);
  const element = (id) => document.getElementById(id);
  const screen = element("screen");
  const canvas = element("canvas");
  const preview = element("preview");
  const status = element("status");
  const machineChoice = element("machine");
  const switches = element("switches");
  const ended = element("ended");

  // What the page is doing, for people (the status line) and for tests and
  // benchmarks (data-state on <body>, window.showpicPage).
  const page = {
    state: "loading",
    machine: null,
    args: "",
    exitCode: null,
    error: null,
    // performance.now() of the moments that matter.
    times: { emulatorReady: null, programStart: null, firstFrame: null, lastFrame: null, programEnd: null },
    frames: 0,
    crashes: 0,  // emulator crashes the page restarted from
  };
  window.showpicPage = page;

  function setState(state, message) {
    page.state = state;
    document.body.dataset.state = state;
    status.textContent = message;
  }

  // --- The emulator, loaded once and kept for every restart ---

  function base64Bytes(text) {
    if (Uint8Array.fromBase64) return Uint8Array.fromBase64(text);
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  async function gunzip(bytes) {
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("gzip"));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  let emulatorLoaded = null;
  function loadEmulator() {
    emulatorLoaded ??= (async () => {
      const pack = window.showpicEmulator;
      if (!pack) throw new Error("the emulator (assets/dosbox-x.js) did not load");
      if (typeof WebAssembly !== "object" || typeof DecompressionStream !== "function")
        throw new Error("this browser lacks WebAssembly or DecompressionStream");
      const [code, wasm] = await Promise.all([gunzip(base64Bytes(pack.code)), gunzip(base64Bytes(pack.wasm))]);
      // Both scripts expect to run at the top level, as <script> tags.
      (0, eval)(new TextDecoder().decode(code));
      const module = await WebAssembly.compile(wasm);
      pack.code = pack.wasm = null;
      // emulators.js looks up its compiled cores by name before it would
      // download one: hand it DOSBox-X compiled from the packed bytes.
      window.compiled.WDOSBOXX = Promise.resolve({
        instantiate: async (emscriptenModule) => {
          emscriptenModule.instantiateWasm = (imports, done) => {
            WebAssembly.instantiate(module, imports).then((instance) => done(instance, module));
            return {};
          };
          await window.WDOSBOXX(emscriptenModule);
        },
      });
      page.times.emulatorReady = performance.now();
    })();
    return emulatorLoaded;
  }

  // --- The emulated PC ---

  const dosName = picture.dosName;
  const program = base64Bytes(picture.program);
  const startMark = "@@SHOWPIC-START";
  const exitMark = "@@SHOWPIC-EXIT";

  function machineById(id) {
    return picture.machines.find((m) => m.id === id) || picture.machines.find((m) => m.id === picture.machine);
  }

  function dosboxConf(machine) {
    return [
      "[sdl]", "autolock=false",
      "[dosbox]", `machine=${machine.dosbox}`, "memsize=16", "fastbioslogo=true", "startbanner=false",
      "[cpu]", "core=normal", `cputype=${machine.cputype}`, `cycles=fixed ${machine.cycles}`,
      // Without ANSI.SYS the shell does not clear the screen with ESC[2J
      // as it starts: that write traps this DOSBox-X build (unreachable in
      // device_CON::Write) in about one boot in six.
      "[dos]", "ansi.sys=false",
      "[mixer]", "nosound=true",
      "[speaker]", "pcspeaker=false",
      "[render]", "monochrome_pal=white",
      "[autoexec]", "@echo off", "mount c .", "c:", "SHOWPIC.BAT",
    ].join("\n") + "\n";
  }

  // Only what a DOS command line can hold and a batch file passes on
  // unchanged: no redirection, pipes, percent signs or quotes.
  function cleanArgs(text) {
    return text.replace(/[^A-Za-z0-9/?.:=_ -]/g, "").replace(/\s+/g, " ").trim().slice(0, 100);
  }

  // The batch file runs the program and reports through DOSBox-X's console
  // (echo to NUL, which leaves the screen alone) where it starts and with
  // what exit code it ends. This DOSBox-X does not expand %ERRORLEVEL%, so
  // the code is found with IF ERRORLEVEL, which tests "at least N".
  function batchFile(args) {
    const lines = ["@echo off", `echo ${startMark}>NUL`, `${dosName}${args ? " " + args : ""}`];
    for (let n = 0; n < 256; ++n) lines.push(`if errorlevel ${n} set EL=${n}`);
    lines.push(`echo ${exitMark} %EL%>NUL`);
    return new TextEncoder().encode(lines.join("\r\n") + "\r\n");
  }

  // --- The screen ---

  const context = canvas.getContext("2d");
  let image = null;
  let frameSize = { width: 0, height: 0 };
  let programRunning = false;
  // The mode the viewer shows the picture in on this PC, and the width of
  // the emulator's frames of it once one came (DOSBox-X draws 320x200 as
  // 640x400).
  let programScreen = null;
  let programWidth = 0;

  // A monitor shows every mode on the same 4:3 face. The canvas keeps the
  // emulator's pixels; CSS scales it without smoothing to a whole multiple
  // of the mode's width where the window allows, the height following 4:3
  // (nearest scan line, as `showpic run --four-three` does). The size is
  // that of the program's own mode: the text mode it returns to at the end
  // (720 columns) is shown in the same face, as a monitor does.
  function layout() {
    if (!frameSize.width) return;
    const width = programWidth || frameSize.width;
    const height = (width * 3) / 4;
    const room = screen.parentElement.clientWidth;
    const roomHeight = Math.max(240, window.innerHeight - 160);
    const fit = Math.min(room / width, roomHeight / height);
    const scale = fit >= 1 ? Math.floor(fit) : fit;
    screen.style.width = `${Math.round(width * scale)}px`;
    screen.style.height = `${Math.round(height * scale)}px`;
  }
  window.addEventListener("resize", layout);

  function draw(ci, rgb, rgba) {
    const width = ci.width();
    const height = ci.height();
    if (width !== frameSize.width || height !== frameSize.height || !image) {
      const scale = programScreen ? width / programScreen.width : 0;
      if (!programWidth && Number.isInteger(scale) && scale > 0 && height === programScreen.height * scale)
        programWidth = width;
      frameSize = { width, height };
      canvas.width = width;
      canvas.height = height;
      image = context.createImageData(width, height);
      image.data.fill(255);
      layout();
    }
    const pixels = image.data;
    if (rgba) {
      pixels.set(rgba.subarray(0, pixels.length));
    } else if (rgb) {
      for (let i = 0, j = 0; j < pixels.length; i += 3, j += 4) {
        pixels[j] = rgb[i];
        pixels[j + 1] = rgb[i + 1];
        pixels[j + 2] = rgb[i + 2];
      }
    }
    context.putImageData(image, 0, 0);
    page.frames += 1;
    const now = performance.now();
    page.times.firstFrame ??= now;
    page.times.lastFrame = now;
    // The preview stays until the program has started and changed the
    // screen (set its mode), so that the text of the boot never flashes up
    // in its place.
    if (canvas.hidden && programRunning) reveal();
  }

  function reveal() {
    canvas.hidden = false;
    preview.hidden = true;
  }

  // --- Keys: the browser's key codes to the emulator's (GLFW's) ---

  const namedKeys = {
    Space: 32, Quote: 39, Comma: 44, Minus: 45, Period: 46, Slash: 47, Semicolon: 59, Equal: 61,
    BracketLeft: 91, Backslash: 92, BracketRight: 93, Backquote: 96,
    Escape: 256, Enter: 257, Tab: 258, Backspace: 259, Insert: 260, Delete: 261,
    ArrowRight: 262, ArrowLeft: 263, ArrowDown: 264, ArrowUp: 265, PageUp: 266, PageDown: 267,
    Home: 268, End: 269, NumpadDecimal: 330, NumpadDivide: 331, NumpadMultiply: 332,
    NumpadSubtract: 333, NumpadAdd: 334, NumpadEnter: 335,
    ShiftLeft: 340, ControlLeft: 341, AltLeft: 342, ShiftRight: 344, ControlRight: 345, AltRight: 346,
  };
  function emulatorKey(code) {
    let match;
    if ((match = /^Key([A-Z])$/.exec(code))) return match[1].charCodeAt(0);
    if ((match = /^Digit([0-9])$/.exec(code))) return 48 + Number(match[1]);
    if ((match = /^Numpad([0-9])$/.exec(code))) return 320 + Number(match[1]);
    if ((match = /^F([0-9]+)$/.exec(code)) && Number(match[1]) <= 12) return 289 + Number(match[1]);
    return namedKeys[code];
  }

  function forwardKey(event, pressed) {
    if (!session || event.target.closest("input, select, button, a")) return;
    const key = emulatorKey(event.code);
    if (key === undefined) return;
    event.preventDefault();
    session.ci.sendKeyEvent(key, pressed);
  }
  document.addEventListener("keydown", (event) => forwardKey(event, true));
  document.addEventListener("keyup", (event) => forwardKey(event, false));

  function pressKey() {
    if (!session) return;
    const ci = session.ci;
    ci.sendKeyEvent(namedKeys.Space, true);
    setTimeout(() => ci.sendKeyEvent(namedKeys.Space, false), 60);
  }

  // --- Runs: one emulator session at a time ---

  let session = null;
  // Every start counts; a start that a later one overtook gives up.
  let generation = 0;

  function onStdout(line) {
    if (line.includes(startMark)) {
      page.times.programStart = performance.now();
      programRunning = true;
      crashRetries = 0;
      setState("running", `Running ${dosName}${page.args ? " " + page.args : ""} on ${page.machine.label}`);
    }
    const exit = line.indexOf(exitMark);
    if (exit >= 0) {
      const code = parseInt(line.slice(exit + exitMark.length), 10);
      page.exitCode = Number.isNaN(code) ? null : code;
      page.times.programEnd = performance.now();
      reveal();
      element("exit-code").textContent = page.exitCode === null ? "unknown" : String(page.exitCode);
      const meaning = exitMeaning(page.exitCode);
      element("exit-meaning").textContent = meaning ? `: ${meaning}` : "";
      ended.hidden = false;
      setState("ended", `${dosName} ended with exit code ${element("exit-code").textContent}${element("exit-meaning").textContent}`);
      element("again").focus();
    }
  }

  // What the viewer's exit code says: the code of the key that ended the
  // hold, or why it showed nothing.
  const keyNames = { 8: "Backspace", 9: "Tab", 13: "Enter", 27: "Esc", 32: "Space" };
  function exitMeaning(code) {
    if (code === null) return "";
    if (code === 0) return "a hold that ran out, or a key without a character";
    if (code === 1) return "no graphics card found";
    if (code === 2) return "this card cannot show the picture";
    if (keyNames[code]) return `the key ${keyNames[code]}`;
    if (code > 32 && code < 127) return `the key ${String.fromCharCode(code)}`;
    return "the code of the key pressed";
  }

  // A crashed emulator may never answer.
  function stopQuietly(ci) {
    return Promise.race([ci.exit().catch(() => {}), new Promise((done) => setTimeout(done, 1000))]);
  }

  // Should the emulator still trap ("unreachable"), a crash before the
  // program has ended starts the run again, twice at most. The browser
  // hides the error of a script from a file:// page ("Script error."), so
  // any uncaught error during a run counts: the page's own code throws
  // none. A boot that never reaches the program counts too.
  let crashRetries = 0;
  const bootLimitMs = 20000;
  function crashed() {
    if (page.state !== "starting" && page.state !== "running") return;
    if (session) stopQuietly(session.ci);
    session = null;
    page.crashes += 1;
    if (crashRetries < 2) {
      crashRetries += 1;
      restart();
    } else {
      setState("failed", "The emulated PC crashed: choose Restart to start it again.");
    }
  }
  window.addEventListener("error", crashed);

  async function startSession(machine, args) {
    const mine = ++generation;
    if (session) {
      const old = session;
      session = null;
      await stopQuietly(old.ci);
    }
    if (mine !== generation) return;
    page.machine = machine;
    page.args = args;
    page.exitCode = null;
    page.frames = 0;
    page.times.programStart = page.times.firstFrame = page.times.lastFrame = page.times.programEnd = null;
    programRunning = false;
    programScreen = picture.screens[machine.id] || null;
    programWidth = 0;
    image = null;
    ended.hidden = true;
    canvas.hidden = true;
    preview.hidden = false;
    setState("starting", `Starting ${machine.label}…`);
    await loadEmulator();
    if (mine !== generation) return;
    setTimeout(() => {
      if (mine === generation && !programRunning) crashed();
    }, bootLimitMs);
    const ci = await window.emulators.dosboxXDirect([
      dosboxConf(machine),
      { path: dosName, contents: program },
      { path: "SHOWPIC.BAT", contents: batchFile(args) },
    ]);
    if (mine !== generation) {
      stopQuietly(ci);
      return;
    }
    session = { ci };
    ci.events().onStdout((line) => {
      if (session && session.ci === ci) onStdout(line);
    });
    ci.events().onFrame((rgb, rgba) => {
      if (session && session.ci === ci) draw(ci, rgb, rgba);
    });
  }

  function restart() {
    const machine = machineById(machineChoice.value);
    const args = cleanArgs(switches.value);
    switches.value = args;
    const state = new URLSearchParams({ machine: machine.id, args });
    history.replaceState(null, "", `#${state}`);
    return startSession(machine, args).catch((error) => {
      page.error = String(error && error.message ? error.message : error);
      setState("failed", `The emulator could not start: ${page.error}`);
    });
  }

  // --- Controls ---

  for (const machine of picture.machines) {
    const option = document.createElement("option");
    option.value = machine.id;
    option.textContent = machine.label + (machine.id === picture.machine ? " (made for)" : "");
    machineChoice.append(option);
  }
  const wanted = new URLSearchParams(location.hash.slice(1));
  machineChoice.value = machineById(wanted.get("machine") || picture.machine).id;
  switches.value = cleanArgs(wanted.get("args") || "");

  const switchList = element("switch-list");
  for (const known of picture.switches) {
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = known.switch;
    button.title = known.meaning;
    button.addEventListener("click", () => {
      const words = switches.value.split(" ").filter(Boolean);
      const at = words.indexOf(known.switch);
      if (at >= 0) words.splice(at, 1);
      else words.push(known.switch);
      switches.value = words.join(" ");
    });
    switchList.append(button);
  }

  machineChoice.addEventListener("change", restart);
  element("controls").addEventListener("submit", (event) => {
    event.preventDefault();
    restart();
  });
  element("again").addEventListener("click", restart);
  element("press-key").addEventListener("click", pressKey);
  screen.addEventListener("click", () => screen.focus());
  element("controls").hidden = false;

  restart();
})();
