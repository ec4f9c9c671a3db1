// The version check in the page goes through the browser's own HTTP with the desktop's limits: a file of the
// page's origin downloads; a missing one and a body over the size limit fail, and the game plays on. An address
// of another origin, or one that is not http, is not taken from the page's address at all.
"use strict";
const { launch, open, waitForLine, waitForGame, sleep, main, check } = require("./browser.js");

const kDownloaded = "下载配置文件成功";
const kFailed = "VersionManager: the server configuration could not be downloaded";
const kRefused = "server-url is taken from the address only on this page's origin";

main(async (cleanup) => {
  const origin = process.argv[2];
  const cases = [
    { what: "a file of the page's origin", url: origin + "first.json", expect: kDownloaded },
    { what: "a missing file", url: origin + "no-such-file.json", expect: kFailed },
    { what: "a body over the size limit", url: origin + "fight.data", expect: kFailed },
    { what: "another origin", url: "http://192.0.2.1/server.json", expect: kRefused },
    { what: "an address that is not http", url: "file:///etc/passwd", expect: kRefused },
  ];
  for (const c of cases) {
    const { browser } = await launch();
    cleanup.push(() => browser.close());
    const page = await open(browser, origin + "?server-url=" + encodeURIComponent(c.url));
    if (c.expect === kRefused) {
      await waitForLine(page, kRefused);
      await waitForGame(page);
      await sleep(2000);
      check(!page.lines.some((l) => l.includes(kDownloaded) || l.includes(kFailed)), `${c.what}: nothing is fetched`);
      console.log(`${c.what}: not taken from the address`);
    } else {
      const line = await waitForLine(page, /下载配置文件成功|could not be downloaded/, 60000);
      const why = page.lines.filter((l) => l.startsWith("HttpDown:")).join("; ");
      console.log(`${c.what}: ${line}${why ? " (" + why + ")" : ""}`);
      check(line.includes(c.expect), `${c.what}: "${line}", expected "${c.expect}"`);
    }
    await browser.close();
  }
});
