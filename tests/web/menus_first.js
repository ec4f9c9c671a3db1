// The menus before the fight's files: with the fight's bundle held back by the test, the first screen takes a
// touch once the menus' files are in, battlefield selection opens, so do its encyclopedia (every soldier of
// the battlefield, standing or walking), the settings with the gold account and the contact box, and its
// start button leads to the loading screen, which waits (the fight does not begin, nothing is missing) until the bundle is let through; the
// fight then starts.
"use strict";
const { launch, waitForLine, sleep, gameTime, main, check, kEnter, kNoTutorial, kStart, kFightBegun } =
  require("./browser.js");

const kHelp = { x: 735, y: 425 };       // battlefield selection: the battlefield's encyclopedia
const kBack = { x: 1075, y: 60 };       // the encyclopedia: back
const kSettings = { x: 1075, y: 580 };  // battlefield selection: settings
const kAccount = { x: 405, y: 185 };    // settings: the gold account
const kContact = { x: 572, y: 420 };    // settings: contact
const kCloseBox = { x: 773, y: 185 };   // the contact box: back to battlefield selection
// What the game logs for a file it cannot find or read.
const kMissing = /cannot load|cannot read|missing|not a sprite sheet|no frame named|rejected/;

async function waitFor(what, condition, timeoutMs = 60000) {
  const deadline = Date.now() + timeoutMs;
  while (!(await condition())) {
    if (Date.now() > deadline) throw new Error("timed out waiting for " + what);
    await sleep(50);
  }
}

main(async (cleanup) => {
  const url = process.argv[2];
  const { browser } = await launch();
  cleanup.push(() => browser.close());
  const page = await browser.newPage();
  page.lines = [];
  page.on("console", (m) => page.lines.push(m.text()));
  page.on("pageerror", (e) => page.lines.push("pageerror: " + e.message));
  await page.setRequestInterception(true);
  let held = null;
  page.on("request", (r) => {
    if (new URL(r.url()).pathname.endsWith("/fight.data")) held = r;
    else r.continue();
  });
  await page.goto(url, { waitUntil: "load" });
  await waitForLine(page, "First frame presented");
  await page.waitForFunction(() => Module.tessarind.menusReady, { timeout: 60000 });
  await waitFor("the fight's bundle to be asked for", () => held !== null);
  check(!(await page.evaluate(() => Module.tessarind.assetsReady)), "the fight's bundle is still held back");

  const tap = async (at, seconds = 1) => {
    const from = await gameTime(page);
    await page.touchscreen.tap(at.x, at.y);
    await waitFor("the game to run on", async () => (await gameTime(page)) >= from + seconds);
  };
  await tap(kEnter);
  await tap(kNoTutorial);
  for (const at of [kHelp, kBack, kSettings, kAccount, kContact, kCloseBox]) await tap(at);
  await tap(kStart, 3);
  check(!page.lines.some((l) => l.includes(kFightBegun)), "the fight waits for its files");
  const missing = page.lines.filter((l) => kMissing.test(l));
  check(missing.length === 0, "the menus find every file they open:\n" + missing.join("\n"));
  check(await page.evaluate(() => Module.tessarind.fightPart < 1), "the fight's part is not yet in");

  await held.continue();
  await waitForLine(page, kFightBegun);
  await page.waitForFunction(() => Module.tessarind.assetsReady && Module.tessarind.fightPart === 1);
  const fightMissing = page.lines.filter((l) => kMissing.test(l));
  check(fightMissing.length === 0, "the fight finds its files:\n" + fightMissing.join("\n"));
});
