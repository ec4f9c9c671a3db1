// Under the browsers' rule that a page makes no sound before the player touches it, the game's sound is held
// until the first touch or key and then plays.
"use strict";
const { launch, open, waitForGame, sleep, main, check } = require("./browser.js");

const audioState = (page) => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ?
  Module.SDL2.audioContext.state : "none"));

main(async (cleanup) => {
  for (const input of ["touch", "key"]) {
    const { browser } = await launch({ gestureForSound: true });
    cleanup.push(() => browser.close());
    const page = await open(browser, process.argv[2]);
    await waitForGame(page);
    await sleep(500);
    const before = await audioState(page);
    check(before === "suspended", `${input}: the sound waits for the player (${before})`);
    // A touch on the empty sky of warrior selection, or a key the screen does not use.
    if (input === "touch") await page.touchscreen.tap(600, 60);
    else await page.keyboard.press("Shift");
    await sleep(500);
    const after = await audioState(page);
    check(after === "running", `${input}: the sound starts on it (${after})`);
    await browser.close();
  }
});
