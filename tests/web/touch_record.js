// Fingers through the whole way into a fight: the warrior selection's enter button, the tutorial question's
// cancel, the battlefield's start button; in the fight one finger holds the attack button while a second one
// pushes the joystick. The strikes cost gold; the record, written to the browser's storage within a second,
// shows the new gold after the browser is killed and started again on the same profile.
"use strict";
const { launch, open, waitForGame, sleep, touch, main, check, intoFight, stats } = require("./browser.js");

const kAttack = { x: 1035, y: 550, id: 1 }; // fight: the attack button
const kStick = { x: 130, y: 520, id: 2 };   // fight: the joystick's centre

main(async (cleanup) => {
  const url = process.argv[2];
  let { browser, profile } = await launch();
  cleanup.push(() => browser.close());
  const page = await open(browser, url);
  await waitForGame(page);
  await intoFight(page);
  await sleep(1500);

  // Attack held, then the stick pushed left and right with the other finger, for three seconds.
  await touch(page, "touchStart", [kAttack]);
  await sleep(100);
  await touch(page, "touchStart", [kAttack, kStick]);
  for (let i = 0; i < 30; ++i) {
    const dx = i < 15 ? -60 : 60;
    await touch(page, "touchMove", [kAttack, { ...kStick, x: kStick.x + dx }]);
    await sleep(100);
  }
  await touch(page, "touchEnd", []);
  // A strike's gold is written to the record at once (the gold of its falls 0.1 s later), and the record is in
  // the browser's storage within a second: the browser is then killed, so no page-hide flush can help.
  await sleep(1000);
  const gone = new Promise((resolve) => browser.process().once("exit", resolve));
  browser.process().kill("SIGKILL");
  await gone;

  ({ browser } = await launch({ profile }));
  const after = await stats(browser, url);
  check(after.gold !== 1000, `the strikes changed the record's gold (1000 at the start, now ${after.gold})`);
  check(after.totleCost > 0, `the record counts the gold staked: ${JSON.stringify(after)}`);
});
