// The page's first screen: drawn, and the same picture as the desktop program's at the same game time
// within a small tolerance (the browser draws through WebGL, the desktop through its own renderer).
//   first_screen.js URL DESKTOP-PROGRAM [PICTURE-DIR]
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { launch, open, waitForLine, main, check } = require("./browser.js");

const kWidth = 1136, kHeight = 640;
const kSeconds = 1;

// Mean difference per channel (0..255) and the share of pixels off by more than 48 in any channel.
async function compare(page, a, b) {
  const url = (file) => "data:image/png;base64," + fs.readFileSync(file).toString("base64");
  return page.evaluate(async (ua, ub, w, h) => {
    const pixels = async (u) => {
      const img = new Image();
      img.src = u;
      await img.decode();
      const c = new OffscreenCanvas(w, h);
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0, w, h);
      return g.getImageData(0, 0, w, h).data;
    };
    const [pa, pb] = [await pixels(ua), await pixels(ub)];
    let sum = 0, off = 0, lit = 0;
    for (let i = 0; i < pa.length; i += 4) {
      let worst = 0;
      for (let c = 0; c < 3; ++c) {
        const d = Math.abs(pa[i + c] - pb[i + c]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > 48) ++off;
      if (pa[i] + pa[i + 1] + pa[i + 2] > 60) ++lit;
    }
    const n = pa.length / 4;
    return { mean: sum / (n * 3), off: off / n, lit: lit / n };
  }, url(a), url(b), kWidth, kHeight);
}

main(async (cleanup) => {
  const [url, desktop, dir = fs.mkdtempSync(path.join(os.tmpdir(), "tessarind-web-first-"))] = process.argv.slice(2);
  fs.mkdirSync(dir, { recursive: true });
  const browserShot = path.join(dir, "first_screen_web.png");
  const desktopShot = path.join(dir, "first_screen_desktop.png");
  const pageShot = path.join(dir, "first_screen_web_at_1s.png");

  const data = fs.mkdtempSync(path.join(os.tmpdir(), "tessarind-web-desktop-"));
  cleanup.push(async () => fs.rmSync(data, { recursive: true, force: true }));
  execFileSync("xvfb-run", ["-a", "-s", "-screen 0 1280x720x24", desktop, "--window", `${kWidth}x${kHeight}`,
    "--seconds", String(kSeconds), "--screenshot", desktopShot, "--at", String(kSeconds), "--data-dir", data],
    { stdio: "ignore", timeout: 60000 });

  const { browser } = await launch({ width: kWidth, height: kHeight });
  cleanup.push(() => browser.close());
  // The program's own picture of the frame at that game time, read back from WebGL as the desktop's is from
  // its renderer, and what the browser shows meanwhile.
  const shotInPage = "/tmp/first.png";
  const page = await open(browser, `${url}?seconds=${kSeconds}&screenshot=${shotInPage}&at=${kSeconds}`);
  await waitForLine(page, "First frame presented");
  await page.screenshot({ path: browserShot });
  await waitForLine(page, "tessarind: ended with 0");
  const png = await page.evaluate((p) => Array.from(FS.readFile(p)), shotInPage);
  fs.writeFileSync(pageShot, Buffer.from(png));

  const shown = await compare(page, browserShot, browserShot);
  check(shown.lit > 0.5, `the first screen is drawn on the page (${(shown.lit * 100).toFixed(1)} % lit)`);
  const d = await compare(page, pageShot, desktopShot);
  console.log(`first screen: mean difference ${d.mean.toFixed(2)} of 255, ${(d.off * 100).toFixed(2)} % of ` +
              `pixels off by more than 48, ${(d.lit * 100).toFixed(1)} % lit; pictures in ${dir}`);
  check(d.mean < 1 && d.off < 0.005, "the page's first screen matches the desktop's");
});
