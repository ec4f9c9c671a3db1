// Shared by the page's tests: Debian's chromium, headless, driven through the DevTools protocol
// (puppeteer-core), with a profile of the test's own and the game's console kept for the checks.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The folders this process made: browser profiles (some 20 MB each) and the browsers' own temporary folders
// (where a browser that is killed leaves its lock socket behind). They are removed when the process ends,
// after the browsers that used them, a restart on the same profile among them.
const madeFolders = [];
process.on("exit", () => {
  for (const dir of madeFolders) fs.rmSync(dir, { recursive: true, force: true });
});

// A fresh, empty folder under the system's temporary folder, removed when the process ends.
function freshFolder(prefix) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
  madeFolders.push(dir);
  return dir;
}

// A fresh, empty browser profile folder.
function freshProfile() {
  return freshFolder("tessarind-web-profile-");
}

// Starts chromium on the profile (a fresh one when none is given); the window is width x height points. Sound
// may start without a touch unless gestureForSound asks for the browsers' usual rule.
async function launch({ profile = freshProfile(), width = 1136, height = 640, gestureForSound = false } = {}) {
  const args = ["--headless=new", "--disable-gpu", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--disable-quic", "--no-first-run", "--disable-background-networking", "--disable-component-update",
    "--disable-sync", "--mute-audio", `--window-size=${width},${height}`];
  if (!gestureForSound) args.push("--autoplay-policy=no-user-gesture-required");
  // chromium refuses to run as root inside its sandbox; only then is the sandbox left off.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROME || "/usr/bin/chromium", headless: "new", args, userDataDir: profile,
    defaultViewport: { width, height, hasTouch: true },
    env: { ...process.env, TMPDIR: freshFolder("tessarind-web-browser-tmp-") },
  });
  return { browser, profile };
}

// Opens the page in a new tab and records its console lines in page.lines.
async function open(browser, url) {
  const page = await browser.newPage();
  page.lines = [];
  page.on("console", (m) => page.lines.push(m.text()));
  page.on("pageerror", (e) => page.lines.push("pageerror: " + e.message));
  await page.goto(url, { waitUntil: "load" });
  return page;
}

// Waits until a console line contains the text (or matches the pattern); returns the line.
async function waitForLine(page, text, timeoutMs = 60000) {
  const deadline = Date.now() + timeoutMs;
  const hit = () => page.lines.find((l) => (text instanceof RegExp ? text.test(l) : l.includes(text)));
  while (!hit()) {
    if (Date.now() > deadline) throw new Error(`no console line with ${text} in ${timeoutMs} ms; last lines:\n` +
      page.lines.slice(-15).join("\n"));
    await sleep(50);
  }
  return hit();
}

// Waits until the game's first frame is on the canvas and every asset has arrived (the veil over the canvas
// is gone).
async function waitForGame(page) {
  await waitForLine(page, "First frame presented");
  await page.waitForFunction(() => Module.tessarind.assetsReady, { timeout: 60000 });
}

// The game time the page's program has reached, in seconds.
function gameTime(page) {
  return page.evaluate(() => Module._tessarind_game_time());
}

// Touches through the DevTools protocol, several fingers at once: points is [{x, y, id}], the fingers down.
async function touch(page, type, points) {
  const cdp = page.cdp || (page.cdp = await page.target().createCDPSession());
  await cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id })) });
}

// The colours [r, g, b] of a PNG file at the given points, read in the page (no image library needed here).
async function coloursAt(page, file, points) {
  const url = "data:image/png;base64," + require("fs").readFileSync(file).toString("base64");
  return page.evaluate(async (u, pts) => {
    const img = new Image();
    img.src = u;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    return pts.map(([x, y]) => Array.from(g.getImageData(x, y, 1, 1).data.slice(0, 3)));
  }, url, points);
}

// Runs the test body, prints the outcome and sets the exit code; closes what the body opened.
function main(body) {
  const cleanup = [];
  body(cleanup).then(
    () => { console.log("PASS"); },
    (e) => { console.error("FAIL: " + (e && e.stack ? e.stack : e)); process.exitCode = 1; })
    .finally(async () => { for (const f of cleanup.reverse()) await f().catch(() => {}); });
}

function check(condition, what) {
  if (!condition) throw new Error(what);
}

module.exports = { sleep, freshProfile, launch, open, waitForLine, waitForGame, gameTime, touch, coloursAt, main,
  check };
