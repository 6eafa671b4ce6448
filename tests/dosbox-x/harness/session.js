// One DOSBox-X session, run in a child process of run-dosbox-x so that the
// parent can bound it by killing it: the WebAssembly emulator shares this
// process's event loop and a crash inside it ("unreachable") ends the
// process.
//
// The parent sends one request (configuration, drive C, the machine,
// processor and cycles it names, keys, what to capture, time bounds) and
// gets one answer:
//   { kind: "done", exitCode, console, screen, rawScreen, timing }
//   { kind: "failed", reason, lost }   lost: the emulator itself failed,
//                                      the run may be made again
//
// Time: DOSBox-X runs its fixed cycles per emulated millisecond, and on a
// busy machine emulated time falls behind the wall clock. The mixer's
// samples are the emulated clock (a frequency's worth of them a second):
// a screen counts as standing still when no frame came for a stretch of
// emulated time, so a slow host cannot pass a program still drawing (behind
// a black palette, say) for one that waits. Wall-clock bounds only limit
// how long the harness waits.
"use strict";

const path = require("path");
const { fits, sampleDown } = require("./frame");
const { Marker } = require("./dos_files");
const { parseKey } = require("./keys");
const { EmulatorDist: Dist } = require("./emulator_dist");

const PollMs = 10;
const KeyHoldSeconds = 0.05;  // of emulated time between a key's press and release

class RunFailure extends Error {
  constructor(reason, lost = false) {
    super(reason);
    this.lost = lost;
  }
}

function answer(message) {
  process.send(message, () => process.exit(0));
}

function lostRun(reason) {
  answer({ kind: "failed", reason, lost: true });
}

// "unreachable in device_CON::Write": the innermost emulator function of a
// crash, named from the symbol list shipped beside the WebAssembly module.
function crashDescription(error) {
  const message = error && error.message ? error.message : String(error);
  const frame = String(error && error.stack).match(/wasm-function\[(\d+)\]/);
  if (!frame) return message;
  try {
    const symbols = require("fs").readFileSync(path.join(Dist, "wdosbox-x.js.symbols"), "latin1");
    const name = symbols.match(new RegExp(`^${frame[1]}:(.*)$`, "m"));
    return name ? `${message} in ${name[1].replace(/\(.*$/, "")}` : message;
  } catch {
    return message;
  }
}

process.on("uncaughtException", (error) => lostRun(`DOSBox-X crashed: ${crashDescription(error)}`));
process.on("unhandledRejection", (error) => lostRun(`DOSBox-X crashed: ${crashDescription(error)}`));

async function runSession(request) {
  require(path.join(Dist, "emulators.js"));
  global.emulators.pathPrefix = Dist + "/";
  const bootedAt = Date.now();
  // Each file in an ArrayBuffer of its own: the emulator takes a byte
  // array's whole buffer, and what comes through the IPC channel (like a
  // Buffer from readFileSync) may be a view into a larger pool.
  const files = request.files.map(({ path: name, contents }) => ({ path: name, contents: new Uint8Array(contents) }));
  const ci = await global.emulators.dosboxXNode([request.configuration, ...files]);

  const seen = { console: "", startedAt: null, startEmu: 0, endedAt: null, exitCode: null, exitEmu: 0 };
  let frame = null, frameEmu = 0, samples = 0, pushes = 0, panic = null;
  const emulatedSeconds = () => (ci.soundFrequency() > 0 ? samples / ci.soundFrequency() : 0);

  const events = ci.events();
  events.onSoundPush((pushed) => {
    samples += pushed.length;
    ++pushes;
  });
  // A new size starts as a black frame; only the lines that change after
  // it come as frames (a cleared text screen may never send one).
  events.onFrameSize((width, height) => {
    frame = { width, height, rgb: new Uint8Array(width * height * 3) };
    frameEmu = emulatedSeconds();
  });
  events.onFrame((rgb) => {
    // The emulator updates this buffer in place: keep a copy.
    frame = { width: ci.width(), height: ci.height(), rgb: Uint8Array.from(rgb) };
    frameEmu = emulatedSeconds();
  });
  events.onMessage((type, ...args) => {
    if (type === "error" && String(args[0]).includes("[panic]")) panic = String(args[0]);
  });
  events.onStdout((text) => {
    seen.console += text;
    if (seen.startedAt === null && seen.console.includes(Marker.start + "\r\n")) {
      seen.startedAt = Date.now();
      seen.startEmu = emulatedSeconds();
    }
    if (seen.endedAt === null && seen.console.includes(Marker.end + "\r\n")) seen.endedAt = Date.now();
    const exit = seen.console.match(new RegExp(`${Marker.exit} (\\d+)\\r\\n`));
    if (exit && seen.exitCode === null) {
      seen.exitCode = Number(exit[1]);
      seen.exitEmu = emulatedSeconds();
    }
  });

  // The last lines of DOSBox-X's console, for a run that went wrong before
  // the program (a refused configuration, a shell error).
  const consoleTail = () => {
    const lines = seen.console.replace(/\x1b\[[0-9;]*[A-Za-z]/g, "").split("\r\n").filter((l) => l.trim());
    if (!lines.length) return "; DOSBox-X's console stayed empty";
    return `; DOSBox-X's console ended with: ${lines.slice(-3).join(" | ")}`;
  };

  // Polls until `done()` holds; fails the run with `timeoutReason()` at
  // the wall-clock deadline, and as lost when the emulator panicked.
  const until = (done, deadline, timeoutReason, lostOnTimeout = false) =>
    new Promise((resolve, reject) => {
      const poll = () => {
        if (panic) return reject(new RunFailure(`DOSBox-X stopped: ${panic}`, true));
        let result;
        try {
          result = done();
        } catch (error) {
          return reject(error);
        }
        if (result) return resolve(result);
        if (Date.now() >= deadline) {
          const lost = typeof lostOnTimeout === "function" ? lostOnTimeout() : lostOnTimeout;
          return reject(new RunFailure(timeoutReason(), lost));
        }
        setTimeout(poll, PollMs);
      };
      poll();
    });

  await until(() => seen.startedAt !== null, bootedAt + request.startSeconds * 1000,
    () => `the program did not start within ${request.startSeconds} s${consoleTail()}`, true);
  const bootSeconds = (seen.startedAt - bootedAt) / 1000;
  const deadline = seen.startedAt + request.timeoutSeconds * 1000;
  const exitCodeText = () => (seen.exitCode === null ? "unknown" : String(seen.exitCode));
  const size = request.size;
  const heldScreenshot = request.screenshot && !request.afterExit;
  const lastFrameText = () => (frame ? `last frame was ${frame.width}x${frame.height}` : "no frame came");
  const noFrameText = () => `DOSBox-X sent no frame at all in ${request.timeoutSeconds} s, not even its boot ` +
    `screen (machine ${request.machine}, cputype ${request.cputype} at ${request.cycles} cycles a millisecond)`;

  // The screen stands still: none came for the quiet stretch of emulated
  // time since `since()`, and the frame fits the mode where the screenshot
  // is taken of this screen. While the program runs, its end before that
  // fails the run, saying what it came before.
  const steady = (since, ofTheMode) =>
    frame && (!ofTheMode || fits(frame, size)) && emulatedSeconds() - Math.max(frameEmu, since) >= request.quietSeconds;
  const waitForSteadyScreen = async (since, ofTheMode, beforeWhat) => {
    const sizeText = ofTheMode ? ` at ${size.width}x${size.height} (or a whole multiple of it)` : "";
    await until(() => {
      if (beforeWhat && seen.exitCode !== null) {
        throw new RunFailure(`the program ended (exit code ${exitCodeText()}) before ${beforeWhat}`);
      }
      return steady(since(), ofTheMode);
    }, deadline, () => (frame ? `timeout after ${request.timeoutSeconds} s: the screen never settled${sizeText}; ` +
                                  `${lastFrameText()}` : noFrameText()),
    // An emulator that never drew a frame, not even its boot screen, lost
    // the session itself (seen now and then on a loaded machine).
    () => frame === null);
    return frame;
  };
  // The key is held for a stretch of emulated time that starts with the
  // first samples made after the press: samples already on their way when
  // it was pressed were made before the emulator saw it, and a key
  // released in the same emulated moment may never reach the program.
  const typeKey = async (codes) => {
    for (const code of codes) ci.sendKeyEvent(code, true);
    const pushesAtPress = pushes;
    let heldFrom = null;
    await until(() => {
      if (heldFrom === null && pushes > pushesAtPress) heldFrom = emulatedSeconds();
      return heldFrom !== null && emulatedSeconds() - heldFrom >= KeyHoldSeconds;
    }, deadline, () => `timeout after ${request.timeoutSeconds} s while typing a key: the emulator stood still`);
    for (const code of [...codes].reverse()) ci.sendKeyEvent(code, false);
  };

  let held = null;
  for (const key of request.keys) {
    if (key.atSeconds === null) {
      const shown = await waitForSteadyScreen(() => seen.startEmu, heldScreenshot, `the key '${key.name}' was typed`);
      if (!held) held = shown;
    } else {
      await until(() => {
        if (seen.exitCode !== null) {
          throw new RunFailure(`the program ended (exit code ${exitCodeText()}) before the key '${key.name}' was typed`);
        }
        return emulatedSeconds() - seen.startEmu >= key.atSeconds;
      }, deadline, () => `timeout after ${request.timeoutSeconds} s before the key '${key.name}' ` +
                         `(at ${key.atSeconds} s of emulated time) was typed`);
      if (!held && frame) held = frame;
    }
    await typeKey(key.codes);
  }
  if (heldScreenshot && !held) {
    held = await waitForSteadyScreen(() => seen.startEmu, true, "its screen could be captured");
  }

  await until(() => seen.exitCode !== null, deadline,
    () => `timeout after ${request.timeoutSeconds} s: the program did not end (still waiting for a key?)`);
  const programSeconds = (seen.endedAt - seen.startedAt) / 1000;
  if (request.afterExit) {
    held = await waitForSteadyScreen(() => seen.exitEmu, true, null);
    await typeKey(parseKey("space").codes);  // the key that ends HOLD.COM
  }

  // A key typed at a time may find the screen in another mode.
  if (size && held && !fits(held, size)) {
    throw new RunFailure(`the screen was ${held.width}x${held.height} when the key was typed, ` +
                         `not ${size.width}x${size.height} (or a whole multiple of it)`);
  }
  const startOfOutput = seen.console.indexOf(Marker.start + "\r\n") + Marker.start.length + 2;
  return {
    kind: "done",
    exitCode: seen.exitCode,
    console: seen.console.slice(startOfOutput, seen.console.lastIndexOf(Marker.end)),
    screen: held && size ? sampleDown(held, size) : null,
    rawScreen: held,
    timing: { bootSeconds, programSeconds, emulatedSeconds: emulatedSeconds() - seen.startEmu },
  };
}

process.once("message", (request) => {
  runSession(request).then(answer, (error) => {
    if (error instanceof RunFailure) answer({ kind: "failed", reason: error.message, lost: error.lost });
    else lostRun(`DOSBox-X failed: ${error.message}`);
  });
});
