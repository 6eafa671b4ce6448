#!/usr/bin/env node
// The pages of `showpic page` in headless Chromium (no network): the time
// from the page's navigation to the picture complete on the emulator's
// canvas, and the page's weight in bytes, emulator included. References
// measured in the same run: the same picture's preview PNG on a page of
// its own (what sharing a screenshot costs), and the emulator's files as
// the npm package ships them.
//
//   node bench/page/page_bench.js build/showpic build/demo.png [RUNS]
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const browser = require("../../tests/page/browser");

const targets = [
  { target: "vga256", adapter: "vga" },
  { target: "svga256", adapter: "vesa" },
  { target: "vga16", adapter: "vga" },
  { target: "ega16", adapter: "ega" },
  { target: "cga", adapter: "cga" },
  { target: "hercules", adapter: "hercules" },
];

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const size = (file) => fs.statSync(file).size;
const gzipped = (file) => zlib.gzipSync(fs.readFileSync(file), { level: 6 }).length;
const mb = (bytes) => (bytes / 1e6).toFixed(2) + " MB";
const ms = (value) => value.toFixed(0).padStart(6) + " ms";

// One load in a fresh browser context (an empty cache): the page's own
// timestamps, relative to its navigation start.
async function loadPicture(chrome, url, expected) {
  const context = await chrome.createBrowserContext();
  const page = await browser.openPage(context);
  await page.goto(url);
  await browser.waitForStillPicture(page);
  const { times, crashes } = await page.evaluate(() => window.showpicPage);
  const compared = await browser.compareCanvas(page, expected);
  await context.close();
  return { ...times, crashes, matches: compared.differ === 0 };
}

async function loadPreviewOnly(chrome, url) {
  const context = await chrome.createBrowserContext();
  const page = await browser.openPage(context);
  await page.goto(url, { waitUntil: "load" });
  const shown = await page.evaluate(() => performance.getEntriesByType("navigation")[0].loadEventStart);
  await context.close();
  return shown;
}

async function main() {
  const [showpicBinary, demoPng, runsText] = process.argv.slice(2);
  if (!showpicBinary || !demoPng) {
    console.error("usage: page_bench.js SHOWPIC DEMO.png [RUNS]");
    process.exit(2);
  }
  const why = browser.missing();
  if (why) {
    console.log(`page benchmark skipped: ${why}`);
    return;
  }
  const runs = Number(runsText || 3);
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "showpic-page-bench-"));
  const chrome = await browser.launch();
  try {
    console.log(`showpic page in headless Chromium, median of ${runs} loads each, from file://`);
    console.log("target     emulator ready  program start  picture complete  preview alone  ratio   page weight (gzip)");
    let assetsDir = null;
    let allMatched = true;
    let crashes = 0;
    let loadCount = 0;
    for (const { target, adapter } of targets) {
      const exe = path.join(scratch, `${target.toUpperCase()}.EXE`);
      const site = path.join(scratch, target);
      const expected = path.join(scratch, `${target}.png`);
      browser.showpic(showpicBinary, ["make", demoPng, "-o", exe, "--target", target]);
      browser.showpic(showpicBinary, ["page", exe, "-o", site]);
      browser.showpic(showpicBinary, ["extract", exe, "-o", expected, "--as-shown", adapter]);
      const previewPage = path.join(site, "preview-only.html");
      fs.writeFileSync(previewPage, `<!doctype html><img src="${path.basename(exe, ".EXE")}.png">`);
      assetsDir = path.join(site, "assets");

      const loads = [];
      const previews = [];
      for (let i = 0; i < runs; ++i) {
        loads.push(await loadPicture(chrome, browser.fileUrl(path.join(site, "index.html")), expected));
        previews.push(await loadPreviewOnly(chrome, browser.fileUrl(previewPage)));
      }
      const complete = median(loads.map((l) => l.lastFrame));
      allMatched = allMatched && loads.every((l) => l.matches);
      crashes += loads.reduce((sum, l) => sum + l.crashes, 0);
      loadCount += loads.length;
      const preview = median(previews);
      const files = ["index.html", `${path.basename(exe, ".EXE")}.png`, "assets/page.js", "assets/page.css",
                     "assets/dosbox-x.js"].map((f) => path.join(site, f));
      const weight = files.reduce((sum, f) => sum + size(f), 0);
      const wire = files.reduce((sum, f) => sum + gzipped(f), 0);
      console.log(
        `${target.padEnd(9)} ${ms(median(loads.map((l) => l.emulatorReady)))}       ${ms(median(loads.map((l) => l.programStart)))}` +
        `      ${ms(complete)}${loads.every((l) => l.matches) ? " " : "!"}        ${ms(preview)}  ${(complete / preview).toFixed(1).padStart(5)}x` +
        `   ${mb(weight)} (${mb(wire)})`);
    }
    if (!allMatched) console.log("(!: the canvas did not match extract --as-shown in every load)");
    console.log(`emulator crashes the page restarted from: ${crashes} in ${loadCount} loads (their time included)`);

    const pack = path.join(assetsDir, "dosbox-x.js");
    const dist = path.join(browser.repo, "web/node_modules/emulators/dist");
    const shipped = ["emulators.js", "wdosbox-x.js", "wdosbox-x.wasm"].map((f) => path.join(dist, f));
    const everything = fs.readdirSync(dist).filter((f) => !fs.statSync(path.join(dist, f)).isDirectory())
      .map((f) => path.join(dist, f));
    const raw = shipped.reduce((sum, f) => sum + size(f), 0);
    const rawWire = shipped.reduce((sum, f) => sum + gzipped(f), 0);
    const all = everything.reduce((sum, f) => sum + size(f), 0);
    console.log("\nthe emulator                          bytes      gzip on the wire");
    console.log(`packed (assets/dosbox-x.js)        ${mb(size(pack)).padStart(9)}   ${mb(gzipped(pack)).padStart(9)}`);
    console.log(`as shipped: DOSBox-X's three files ${mb(raw).padStart(9)}   ${mb(rawWire).padStart(9)}   packed/shipped ${(size(pack) / raw).toFixed(2)}`);
    console.log(`the package's whole dist/          ${mb(all).padStart(9)}               packed/dist    ${(size(pack) / all).toFixed(2)}`);
  } finally {
    await chrome.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
