// Headless Chromium for the page tests and the page benchmark: Debian's
// /usr/bin/chromium driven by puppeteer-core (web/node_modules), with a
// fresh profile and no network: every request that is not for a file,
// data or blob address (or the test's own local server) is refused and
// recorded, so a page that reaches out fails its test.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");

const repo = path.resolve(__dirname, "../..");
const chromium = "/usr/bin/chromium";
const modules = path.join(repo, "web/node_modules");

// Exit status that ctest reads as "skipped" (SKIP_RETURN_CODE).
const kSkipped = 77;

// Why the browser tests cannot run here, or null.
function missing() {
  if (!fs.existsSync(chromium)) return `${chromium} is not installed`;
  if (!fs.existsSync(path.join(modules, "puppeteer-core"))) return "web/node_modules is missing (npm ci in web/)";
  return null;
}

async function launch() {
  const puppeteer = require(path.join(modules, "puppeteer-core"));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "showpic-chromium-"));
  const args = [
    "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`,
    // Nothing outside this machine resolves.
    "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
  ];
  // Chromium's sandbox refuses to start as root.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args, userDataDir: profile });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

const local = /^(file|data|blob):|^http:\/\/127\.0\.0\.1[:/]/;

// A page whose requests beyond this machine are refused; page.refused
// lists them, page.errors the page's uncaught errors.
async function openPage(browser, viewport = { width: 1100, height: 900 }) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.refused = [];
  page.errors = [];
  await page.setRequestInterception(true);
  page.on("request", (request) => {
    if (local.test(request.url())) request.continue();
    else {
      page.refused.push(request.url());
      request.abort("blockedbyclient");
    }
  });
  page.on("pageerror", (error) => page.errors.push(error.message));
  return page;
}

function fileUrl(file, hash = "") {
  return "file://" + path.resolve(file).split(path.sep).map(encodeURIComponent).join("/") + (hash ? "#" + hash : "");
}

// Runs the built showpic; throws with its error output when it fails.
function showpic(binary, args) {
  return execFileSync(binary, args, { encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] });
}

// What the page says about itself, for a failure's message.
async function describe(page) {
  return page.evaluate(() => `state ${document.body.dataset.state}, status "${document.getElementById("status")?.textContent}", ` +
                              JSON.stringify(window.showpicPage));
}

async function waitOrExplain(page, what, wait) {
  try {
    await wait;
  } catch (error) {
    throw new Error(`${what}: ${error.message}; ${await describe(page)}; errors ${JSON.stringify(page.errors)}`);
  }
}

// Waits until the page's state is one of `states` (data-state on <body>).
async function waitForState(page, states, timeout = 30000) {
  await waitOrExplain(page, `waiting for ${states.join(" or ")}`,
    page.waitForFunction((wanted) => wanted.includes(document.body.dataset.state), { timeout, polling: 50 }, states));
  return page.evaluate(() => document.body.dataset.state);
}

// Waits until the emulator has drawn the program's screen and then not
// changed it for `stillMs`: the picture is complete and waits for a key.
async function waitForStillPicture(page, stillMs = 1200, timeout = 60000) {
  await waitOrExplain(page, "waiting for the picture", page.waitForFunction(
    (still) => {
      const p = window.showpicPage;
      return p && p.state === "running" && !document.getElementById("canvas").hidden &&
             p.times.lastFrame !== null && performance.now() - p.times.lastFrame > still;
    },
    { timeout, polling: 100 },
    stillMs,
  ));
}

// Compares the canvas the emulator draws on with a PNG of the screen as
// the adapter shows it (`showpic extract --as-shown`). The emulator may
// draw the mode's lines twice (320x200 as 640x400), so the canvas is read
// at whole multiples of the expected size, from the top left. Two-colour
// pictures are compared as light and dark (the emulator's monochrome
// monitors have their own shade of white); others with a tolerance for
// the ways a 6-bit DAC value is widened to 8 bits.
async function compareCanvas(page, pngFile) {
  const png = fs.readFileSync(pngFile).toString("base64");
  return page.evaluate(async (data) => {
    const expected = new Image();
    expected.src = "data:image/png;base64," + data;
    await expected.decode();
    const w = expected.naturalWidth, h = expected.naturalHeight;
    const scratch = document.createElement("canvas");
    scratch.width = w;
    scratch.height = h;
    const sx = scratch.getContext("2d");
    sx.drawImage(expected, 0, 0);
    const want = sx.getImageData(0, 0, w, h).data;
    const canvas = document.getElementById("canvas");
    const cw = canvas.width, ch = canvas.height;
    const kx = Math.max(1, Math.round(cw / w)), ky = Math.max(1, Math.round(ch / h));
    if (w * kx > cw || h * ky > ch) return { error: `canvas ${cw}x${ch} is smaller than the picture ${w}x${h}` };
    const got = canvas.getContext("2d").getImageData(0, 0, cw, ch).data;
    const colours = new Set();
    for (let i = 0; i < want.length; i += 4) colours.add((want[i] << 16) | (want[i + 1] << 8) | want[i + 2]);
    const twoColour = colours.size <= 2;
    const light = (d, i) => d[i] * 0.3 + d[i + 1] * 0.59 + d[i + 2] * 0.11 > 60;
    let differ = 0, first = null;
    for (let y = 0; y < h; ++y)
      for (let x = 0; x < w; ++x) {
        const i = (y * w + x) * 4, j = (y * ky * cw + x * kx) * 4;
        const same = twoColour ? light(want, i) === light(got, j)
          : Math.abs(want[i] - got[j]) <= 6 && Math.abs(want[i + 1] - got[j + 1]) <= 6 && Math.abs(want[i + 2] - got[j + 2]) <= 6;
        if (!same) {
          differ += 1;
          first ??= `(${x},${y}) want ${want[i]},${want[i + 1]},${want[i + 2]} got ${got[j]},${got[j + 1]},${got[j + 2]}`;
        }
      }
    return { width: w, height: h, canvas: `${cw}x${ch}`, differ, first };
  }, png);
}

module.exports = { kSkipped, missing, launch, openPage, fileUrl, showpic, waitForState, waitForStillPicture, compareCanvas, repo };
