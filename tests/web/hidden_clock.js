// A hidden page (the browser's window minimised, as a locked phone or another tab hides it) stops the game's
// clock, and on its return the game goes on from where it stood, without catching up on the time away.
"use strict";
const { launch, open, waitForGame, gameTime, sleep, main, check } = require("./browser.js");

main(async (cleanup) => {
  const { browser } = await launch();
  cleanup.push(() => browser.close());
  const page = await open(browser, process.argv[2]);
  await waitForGame(page);
  await sleep(500);
  const cdp = await page.target().createCDPSession();
  const { windowId } = await cdp.send("Browser.getWindowForTarget");
  const before = await gameTime(page);
  check(before > 0, `the game clock runs while the page is shown (at ${before} s)`);

  await cdp.send("Browser.setWindowBounds", { windowId, bounds: { windowState: "minimized" } });
  await page.waitForFunction(() => document.visibilityState === "hidden", { timeout: 5000 });
  await sleep(200);
  const hidden = await gameTime(page);
  await sleep(2000);
  const stillHidden = await gameTime(page);
  check(stillHidden === hidden, `the clock stood still while hidden: ${hidden} s, then ${stillHidden} s`);
  check(page.lines.some((l) => l.startsWith("The window went to the background at game time")),
        "the game was told it went to the background");

  await cdp.send("Browser.setWindowBounds", { windowId, bounds: { windowState: "normal" } });
  await page.waitForFunction(() => document.visibilityState === "visible", { timeout: 5000 });
  await sleep(1000);
  const after = await gameTime(page);
  check(after > stillHidden, `the clock runs again on return (${stillHidden} s, then ${after} s)`);
  // Two seconds away, one second back: what was away is not caught up.
  check(after - stillHidden < 1.6, `no catch-up after the return: ${(after - stillHidden).toFixed(2)} s in 1 s`);
});
