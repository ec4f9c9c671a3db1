// Where the browser refuses storage (private windows, IndexedDB switched off) the page says so and the game
// plays on a record in memory: never a blank page. Where it refuses a later write (a full quota) the page says
// that too and play goes on.
"use strict";
const { launch, open, waitForGame, sleep, main, check } = require("./browser.js");

main(async (cleanup) => {
  const { browser } = await launch();
  cleanup.push(() => browser.close());
  const page = await browser.newPage();
  page.lines = [];
  page.on("console", (m) => page.lines.push(m.text()));
  // IndexedDB refuses to open, as it does in a private window of some browsers.
  await page.evaluateOnNewDocument(() => {
    const refuse = () => { throw new DOMException("The user denied permission to access the database.", "SecurityError"); };
    Object.defineProperty(IDBFactory.prototype, "open", { value: refuse });
  });
  await page.goto(process.argv[2], { waitUntil: "load" });
  await waitForGame(page);
  const [text, display] = await page.$eval("#message", (m) => [m.textContent, getComputedStyle(m).display]);
  check(display !== "none" && text.includes("不允许游戏保存存档") &&
        text.includes("进度将会丢失"), `the page says the record is not kept: "${text}"`);
  check(await page.evaluate(() => Module.tessarind.storage === 1), "the record is in memory");
  // The game plays: its first screen is drawn and its clock runs.
  const t0 = await page.evaluate(() => Module._tessarind_game_time());
  await sleep(800);
  check((await page.evaluate(() => Module._tessarind_game_time())) > t0, "the game runs");
  await browser.close();

  // Storage at the start, then full.
  const later = await launch();
  cleanup.push(() => later.browser.close());
  const full = await open(later.browser, process.argv[2]);
  await waitForGame(full);
  check(await full.evaluate(() => Module.tessarind.storage === 0), "the record is in the browser's storage");
  await full.evaluate(() => {
    IDBDatabase.prototype.transaction = () => { throw new DOMException("The quota has been exceeded.", "QuotaExceededError"); };
    Module.tessarind.flush();
  });
  await full.waitForFunction(() => document.getElementById("message").className === "notice", { timeout: 5000 });
  const said = await full.$eval("#message", (m) => m.textContent);
  check(said.includes("浏览器拒绝保存游戏存档") && said.includes("quota"), `the page says so: "${said}"`);
  const t1 = await full.evaluate(() => Module._tessarind_game_time());
  await sleep(800);
  check((await full.evaluate(() => Module._tessarind_game_time())) > t1, "the game plays on");
});
