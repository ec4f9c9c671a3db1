// The exit question in the page, with a desktop browser's keys and mouse: Esc asks it, as the phone's back key
// does; a click on confirm ends the game, and since a page cannot close itself it says the game has ended, with
// the record written.
"use strict";
const { launch, open, waitForGame, waitForLine, sleep, main, check } = require("./browser.js");

const kConfirm = { x: 473, y: 411 };  // the question's confirm button in the 1136 x 640 window

main(async (cleanup) => {
  const { browser } = await launch();
  cleanup.push(() => browser.close());
  const page = await open(browser, process.argv[2]);
  await waitForGame(page);
  await page.keyboard.press("Escape");
  await sleep(800);
  check(!(await page.evaluate(() => Module.tessarind.over)), "the question waits for an answer");
  await page.mouse.click(kConfirm.x, kConfirm.y);
  await waitForLine(page, "tessarind: ended with 0", 10000);
  const text = await page.$eval("#message", (m) => m.textContent);
  check(text.includes("游戏已结束"), `the page says the game has ended: "${text}"`);
  await page.waitForFunction(() => Module.tessarind.flushes > 0, { timeout: 5000 });
});
