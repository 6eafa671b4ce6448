#!/usr/bin/env node
// The pages of `showpic page` in a real browser: headless Chromium, no
// network. Each case makes a picture, writes its page, opens it and checks
// what a reader sees: the emulated PC it boots, the picture on the canvas
// against `showpic extract --as-shown` for that PC's card, the 4:3 screen,
// a key ending the run with its exit code, and running it again.
//
//   node page_test.js SHOWPIC DEMO.png CASE     run one case
//   node page_test.js --list                    the case names (for ctest)
"use strict";
const assert = require("assert/strict");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const browser = require("./browser");

// target: `showpic make --target`; machine: the PC the page should pick,
// or the one the case picks in the page; adapter: the card whose screen
// the canvas must show; press: a key name or "button" (the page's "Press
// a key"), with the exit code it gives.
const cases = {
  "vga256-key-and-run-again": { target: "vga256", machine: "386-vga", adapter: "vga", press: "x", exitCode: 120, again: true },
  "svga256-press-button": { target: "svga256", machine: "486-vesa", adapter: "vesa", press: "button", exitCode: 32 },
  "ega16": { target: "ega16", machine: "at-ega", adapter: "ega", press: "button", exitCode: 32 },
  "cga-on-8088": { target: "cga", machine: "xt-cga", adapter: "cga", press: "Enter", exitCode: 13 },
  "hercules-on-8088": { target: "hercules", machine: "xt-hercules", adapter: "hercules", press: "button", exitCode: 32 },
  "vga16-chosen-tseng": { target: "vga16", choose: "486-tseng", machine: "486-tseng", adapter: "tseng", press: "button", exitCode: 32 },
  // What a batch file would take for redirection, pipes or variables never
  // reaches the command line.
  "switches-hold": { target: "vga256", machine: "386-vga", adapter: "vga", switches: "/W01 >C:\\X.TXT|%PATH%&\"",
                     args: "/W01 C:X.TXTPATH", exitCode: 0 },
  "static-server": { target: "vga256", machine: "386-vga", adapter: "vga", server: true, press: "button", exitCode: 32 },
  // A PC that cannot show the picture: the program's own message stays
  // on the screen and the page shows how it ended (2: this adapter cannot
  // show it).
  "vga256-on-xt-cga-ends": { target: "vga256", open: "machine=xt-cga", endsWith: 2 },
  // Should the emulator trap, the page starts the run again.
  "crash-restarts-the-run": { target: "vga256", machine: "386-vga", adapter: "vga", crash: true, press: "button", exitCode: 32 },
  // Without JavaScript the preview stands in for the emulator.
  "no-javascript": { target: "ega16", noScript: true },
  "gallery": { gallery: ["cga", "vga256", "ega16"] },
};

async function run(showpicBinary, demoPng, name) {
  const c = cases[name];
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), `showpic-page-${name}-`));
  const chrome = await browser.launch();
  try {
    const make = (target) => {
      const exe = path.join(scratch, `${target.toUpperCase()}.EXE`);
      browser.showpic(showpicBinary, ["make", demoPng, "-o", exe, "--target", target]);
      return exe;
    };
    if (c.gallery) return await galleryCase(c, chrome, showpicBinary, scratch, c.gallery.map(make));
    const exe = make(c.target);
    const site = path.join(scratch, "site");
    browser.showpic(showpicBinary, ["page", exe, "-o", site]);
    const expected = path.join(scratch, "expected.png");
    if (c.adapter) browser.showpic(showpicBinary, ["extract", exe, "-o", expected, "--as-shown", c.adapter]);

    let server = null;
    let url = browser.fileUrl(path.join(site, "index.html"), c.open);
    if (c.server) {
      server = await serveFolder(site);
      url = `http://127.0.0.1:${server.address().port}/index.html`;
    }
    const page = await browser.openPage(chrome);
    if (c.noScript) await page.setJavaScriptEnabled(false);
    await page.goto(url);
    try {
      if (c.noScript) {
        await checkPreviewOnly(page, site);
      } else if (c.endsWith !== undefined) {
        await checkEnd(page, c.endsWith);
      } else {
        if (c.choose) {
          await browser.waitForState(page, ["running"]);
          await page.select("#machine", c.choose);
        }
        if (c.switches) {
          await page.$eval("#switches", (input, text) => { input.value = text; }, c.switches);
          await page.click("#controls button[type=submit]");
        }
        if (c.crash) {
          await browser.waitForStillPicture(page);
          const firstStart = await page.evaluate(() => window.showpicPage.times.programStart);
          // What a trap inside the emulator's code looks like to the page.
          await page.evaluate(() => window.dispatchEvent(new ErrorEvent("error", { message: "Script error." })));
          await page.waitForFunction((before) => window.showpicPage.times.programStart > before, {}, firstStart);
        }
        await checkRun(page, c, expected);
        if (c.again) {
          await page.click("#again");
          await checkRun(page, c, expected);
        }
      }
      assert.deepEqual(ownErrors(page), [], "the page had errors");
      assert.deepEqual(page.refused, [], "the page reached for the network");
    } finally {
      if (server) server.close();
    }
  } finally {
    await chrome.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

// The page's errors but the emulator's own trap, which the page survives
// by starting the run again.
function ownErrors(page) {
  return page.errors.filter((message) => !/RuntimeError: unreachable/.test(message));
}

// The page as a browser without JavaScript shows it: the preview, the
// program to download, no controls that could not work.
async function checkPreviewOnly(page, site) {
  const seen = await page.evaluate(() => ({
    preview: document.getElementById("preview").naturalWidth,
    hidden: document.getElementById("preview").hidden,
    controls: document.getElementById("controls").hidden,
    download: document.querySelector("a[download]").getAttribute("href"),
  }));
  assert.deepEqual(seen, { preview: 640, hidden: false, controls: true, download: "./EGA16.EXE" });
  assert.ok(fs.existsSync(path.join(site, "EGA16.EXE")));
}

// What the page says each exit code means.
const exitMeanings = { 0: ": a hold that ran out, or a key without a character", 2: ": this card cannot show the picture",
                       13: ": the key Enter", 32: ": the key Space", 120: ": the key x" };

// A program that ends by itself: its last screen and its exit code.
async function checkEnd(page, exitCode) {
  await browser.waitForState(page, ["ended"], 30000);
  assert.equal(await page.$eval("#exit-code", (e) => e.textContent), String(exitCode), "the exit code shown");
  assert.equal(await page.$eval("#exit-meaning", (e) => e.textContent), exitMeanings[exitCode], "what it means");
  assert.deepEqual(await page.evaluate(() => [document.getElementById("canvas").hidden,
                                              document.getElementById("preview").hidden]),
                   [false, true], "the emulator's screen, not the preview, shows how it ended");
}

// One run: the picture on the canvas, then the end and its exit code.
async function checkRun(page, c, expected) {
  if (c.switches) {
    // A /W hold ends by itself.
    await checkEnd(page, c.exitCode);
    assert.equal(await page.evaluate(() => window.showpicPage.args), c.args, "the command line given");
  } else {
    await browser.waitForStillPicture(page);
    const machine = await page.evaluate(() => window.showpicPage.machine.id);
    assert.equal(machine, c.machine, "the PC the picture runs on");
    const compared = await browser.compareCanvas(page, expected);
    assert.equal(compared.error, undefined, compared.error);
    assert.equal(compared.differ, 0, `pixels that differ from the ${c.adapter} screen: ${JSON.stringify(compared)}`);
    const box = await checkFourThree(page);
    if (c.press === "button") await page.click("#press-key");
    else {
      await page.focus("#screen");
      await page.keyboard.press(c.press);
    }
    await browser.waitForState(page, ["ended"], 30000);
    const after = await screenBox(page);
    assert.deepEqual([after.width, after.height], [box.width, box.height],
                     "the screen keeps its size when the program returns to text mode");
  }
  const shown = await page.$eval("#exit-code", (e) => e.textContent);
  assert.equal(shown, String(c.exitCode), "the exit code the page shows");
  assert.equal(await page.$eval("#exit-meaning", (e) => e.textContent), exitMeanings[c.exitCode], "what it means");
  assert.equal(await page.$eval("#ended", (e) => e.hidden), false, "the end with 'run again' is shown");
}

// The screen has a monitor's 4:3 shape and, where the window has room, a
// whole multiple of the mode's width.
async function checkFourThree(page) {
  const box = await screenBox(page);
  assert.ok(Math.abs(box.width * 3 - box.height * 4) <= 4, `screen ${box.width}x${box.height} is not 4:3`);
  assert.equal(box.width % box.canvas, 0, `screen width ${box.width} is not a multiple of ${box.canvas}`);
  return box;
}

function screenBox(page) {
  return page.evaluate(() => {
    const s = document.getElementById("screen");
    return { width: s.clientWidth, height: s.clientHeight, canvas: document.getElementById("canvas").width };
  });
}

async function galleryCase(c, chrome, showpicBinary, scratch, exes) {
  const site = path.join(scratch, "site");
  browser.showpic(showpicBinary, ["page", ...exes, "-o", site, "--title", "Test gallery"]);
  const page = await browser.openPage(chrome);
  await page.goto(browser.fileUrl(path.join(site, "index.html")));
  const items = await page.$$eval(".gallery li", (list) =>
    list.map((li) => ({ name: li.querySelector(".name").textContent, shown: li.querySelector("img").naturalWidth > 0,
                        href: li.querySelector("a").getAttribute("href") })));
  assert.deepEqual(items.map((i) => i.name), exes.map((e) => path.basename(e, ".EXE")));
  for (const item of items) assert.ok(item.shown || (await waitForImage(page, item.href)), `preview of ${item.name}`);
  // The second picture's page, from the gallery.
  await Promise.all([page.waitForNavigation(), page.click(`.gallery li:nth-child(2) a`)]);
  await browser.waitForStillPicture(page);
  const expected = path.join(scratch, "expected.png");
  browser.showpic(showpicBinary, ["extract", exes[1], "-o", expected, "--as-shown", "vga"]);
  const compared = await browser.compareCanvas(page, expected);
  assert.equal(compared.differ, 0, JSON.stringify(compared));
  assert.ok(await page.$("a[href='index.html']"), "the way back to the gallery");
  assert.deepEqual(ownErrors(page), []);
  assert.deepEqual(page.refused, []);
}

async function waitForImage(page, href) {
  await page.waitForFunction((h) => [...document.querySelectorAll(".gallery a")]
    .some((a) => a.getAttribute("href") === h && a.querySelector("img").complete && a.querySelector("img").naturalWidth > 0),
  { timeout: 10000 }, href);
  return true;
}

// A static web server for the folder: files as they are, nothing else.
function serveFolder(folder) {
  const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".png": "image/png" };
  const server = http.createServer((request, response) => {
    const file = path.join(folder, decodeURIComponent(new URL(request.url, "http://x").pathname));
    if (!file.startsWith(folder) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

async function main() {
  const args = process.argv.slice(2);
  if (args[0] === "--list") {
    console.log(Object.keys(cases).join(";"));
    return;
  }
  const [showpicBinary, demoPng, name] = args;
  if (!cases[name]) {
    console.error(`usage: page_test.js SHOWPIC DEMO.png CASE (cases: ${Object.keys(cases).join(", ")})`);
    process.exit(2);
  }
  const why = browser.missing();
  if (why) {
    console.log(`skipped: ${why}`);
    process.exit(browser.kSkipped);
  }
  await run(showpicBinary, demoPng, name);
  console.log(`${name}: passed`);
}

main().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
