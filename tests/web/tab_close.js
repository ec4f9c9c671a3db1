// Closing right after a strike loses at most that strike: in a fight the attack button is held until the
// strikes have cost gold, and at the next change of the gold the tab is closed (its page-hide handlers run)
// or the browser is killed (none run). A new browser on the same profile then reads the record: a closed tab
// has written its last strike on its way out; a killed browser may lose that strike, never one before it.
"use strict";
const { launch, open, waitForGame, sleep, touch, main, check, intoFight, stats } = require("./browser.js");

const kAttack = { x: 1035, y: 550, id: 1 }; // fight: the attack button

const gold = (page) => page.evaluate(() => Module._tessarind_gold());

// How the page goes away, and whether the gold of the last strike must be kept.
const kCloses = [
  { how: "the tab is closed", lastKept: true, close: async (browser, page) => {
    const closed = new Promise((resolve) => page.once("close", resolve));
    await page.close({ runBeforeUnload: true });
    await closed;
  } },
  { how: "the browser is killed", lastKept: false, close: async (browser) => {
    const gone = new Promise((resolve) => browser.process().once("exit", resolve));
    browser.process().kill("SIGKILL");
    await gone;
  } },
];

main(async (cleanup) => {
  const url = process.argv[2];
  for (const c of kCloses) {
    let { browser, profile } = await launch();
    cleanup.push(() => browser.close());
    const page = await open(browser, url);
    await waitForGame(page);
    await intoFight(page);
    await touch(page, "touchStart", [kAttack]);
    const start = await gold(page);
    const deadline = Date.now() + 60000;
    while ((await gold(page)) === start) {
      check(Date.now() < deadline, c.how + ": the strikes cost gold");
      await sleep(20);
    }
    // The last strike: the gold's next change, and the close at once.
    const before = await gold(page);
    let after = before;
    while (after === before) {
      check(Date.now() < deadline, c.how + ": the gold changes again");
      after = await gold(page);
    }
    await c.close(browser, page);
    await browser.close().catch(() => {});

    ({ browser } = await launch({ profile }));
    cleanup.push(() => browser.close());
    const kept = (await stats(browser, url)).gold;
    console.log(`${c.how}: gold ${start} at the first strike, ${before} then ${after} at the close, ${kept} kept`);
    check(kept === after || (!c.lastKept && kept === before),
          `${c.how}: the record keeps the gold at the close${c.lastKept ? "" : " or just before it"}`);
    await browser.close();
  }
});
