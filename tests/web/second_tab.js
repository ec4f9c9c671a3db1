// A second tab of the game on the same origin does not play the same record: it says so, as the desktop's
// second window does, and the first tab plays on.
"use strict";
const { launch, open, waitForGame, waitForLine, gameTime, sleep, main, check } = require("./browser.js");

main(async (cleanup) => {
  const { browser } = await launch();
  cleanup.push(() => browser.close());
  const first = await open(browser, process.argv[2]);
  await waitForGame(first);
  const second = await open(browser, process.argv[2]);
  await waitForLine(second, "tessarind: ended with 3");
  // The desktop's words, in the game's language, and the record's folder.
  await waitForLine(second, "另一个游戏正在使用这个存档目录");
  await waitForLine(second, "/data/");
  const shown = await second.$eval("#message", (m) => [m.textContent, getComputedStyle(m).display]);
  check(shown[0].startsWith("另一个游戏正在使用这个存档目录") && shown[1] !== "none",
        `the second tab shows the message: ${shown}`);
  check(!second.lines.some((l) => l.includes("First frame presented")), "the second tab never starts the game");

  await first.bringToFront();
  const t0 = await gameTime(first);
  await sleep(1000);
  check((await gameTime(first)) > t0, "the first tab plays on");
});
