// The version check in the page goes through the browser's own HTTP with the desktop's limits: a file of the
// page's origin downloads; a missing one, a body over the size limit and an address that is not http or https
// fail, and the game plays on.
"use strict";
const { launch, open, waitForLine, main, check } = require("./browser.js");

const kDownloaded = "下载配置文件成功";
const kFailed = "VersionManager: the server configuration could not be downloaded";

main(async (cleanup) => {
  const origin = process.argv[2];
  const cases = [
    { what: "a file of the page's origin", url: origin + "first.json", expect: kDownloaded },
    { what: "a missing file", url: origin + "no-such-file.json", expect: kFailed },
    { what: "a body over the size limit", url: origin + "later.data", expect: kFailed },
    { what: "an address that is not http", url: "file:///etc/passwd", expect: kFailed },
  ];
  for (const c of cases) {
    const { browser } = await launch();
    cleanup.push(() => browser.close());
    const page = await open(browser, origin + "?server-url=" + encodeURIComponent(c.url));
    const line = await waitForLine(page, /下载配置文件成功|could not be downloaded/, 60000);
    const why = page.lines.filter((l) => l.startsWith("HttpDown:")).join("; ");
    console.log(`${c.what}: ${line}${why ? " (" + why + ")" : ""}`);
    check(line.includes(c.expect), `${c.what}: "${line}", expected "${c.expect}"`);
    await browser.close();
  }
});
