// The canvas follows the browser window: turned to a portrait phone's shape after the start, the page's
// drawing buffer takes the new size, the picture is stretched over it as on the desktop (the design size is
// chosen at launch), and a touch lands on the button drawn under the finger.
"use strict";
const os = require("os");
const path = require("path");
const { launch, open, waitForGame, sleep, coloursAt, main, check } = require("./browser.js");

const kWidth = 700, kHeight = 900;
// Warrior selection's enter button at design point (567, 565) of 1136 x 640, stretched to the new window.
const kEnter = { x: Math.round((567 * kWidth) / 1136), y: Math.round((565 * kHeight) / 640) };
// Battlefield selection's dark brown field left of its card, where warrior selection shows its grey hills.
const kField = [40, Math.round((300 * kHeight) / 640)];

main(async (cleanup) => {
  const { browser } = await launch();
  cleanup.push(() => browser.close());
  const page = await open(browser, process.argv[2]);
  await waitForGame(page);
  await page.setViewport({ width: kWidth, height: kHeight, hasTouch: true });
  await sleep(800);
  const size = await page.evaluate(() => [canvas.width, canvas.height, devicePixelRatio]);
  check(size[0] === kWidth * size[2] && size[1] === kHeight * size[2], `the drawing buffer follows: ${size}`);
  const shot = path.join(os.tmpdir(), `tessarind-web-resize-${process.pid}.png`);
  await page.screenshot({ path: shot });
  const [before] = await coloursAt(page, shot, [kField]);
  await page.touchscreen.tap(kEnter.x, kEnter.y);
  await sleep(1500);
  await page.screenshot({ path: shot });
  const [after] = await coloursAt(page, shot, [kField]);
  require("fs").rmSync(shot, { force: true });
  const brown = (c) => c[0] > 30 && c[0] < 110 && c[1] > 10 && c[1] < 70 && c[2] < 30 && c[0] > c[1] && c[1] > c[2];
  check(!brown(before), `warrior selection is drawn before the touch (${before})`);
  check(brown(after), `the touch on the stretched enter button opened battlefield selection (${after})`);
});
