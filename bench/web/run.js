// The browser page's benchmarks, in Debian's headless chromium (SwiftShader), against the bare SDL page built
// the same way (bench/web/bare.cpp) in the same run: first frame, the download before the first screen, and a
// fight's frames at 1136 x 640 played by the autoplay bot. Prints one line a figure.
//   run.js URL [REPEATS]
"use strict";
const { launch, open, waitForLine, sleep } = require("../../tests/web/browser.js");

const fs = require("fs");

const url = process.argv[2];
const kTicks = 100;  // clock ticks a second in /proc (USER_HZ)

// CPU seconds (user and system) the process and all its descendants have used so far: the browser, its
// renderer, its GPU process (where SwiftShader draws) and the rest.
function treeCpuSeconds(root) {
  const stats = new Map();
  for (const name of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const text = fs.readFileSync(`/proc/${name}/stat`, "utf8");
      const rest = text.slice(text.lastIndexOf(")") + 2).split(" ");
      stats.set(Number(name), { ppid: Number(rest[1]), cpu: Number(rest[11]) + Number(rest[12]) });
    } catch (e) {}
  }
  let total = 0;
  const walk = (pid) => {
    const s = stats.get(pid);
    if (s) total += s.cpu;
    for (const [child, c] of stats) if (c.ppid === pid) walk(child);
  };
  walk(root);
  return total / kTicks;
}
const repeats = Number(process.argv[3] || 3);
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const pct = (xs, p) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(s.length * p))]; };

// One load on a fresh profile (nothing cached): the time from asking for the page to its first present, and
// what came over the wire for it.
async function firstFrame(address) {
  const { browser } = await launch();
  try {
    const page = await browser.newPage();
    page.lines = [];
    let seenAt = null;
    page.on("console", (m) => {
      page.lines.push(m.text());
      if (seenAt === null && m.text().startsWith("First frame presented")) seenAt = Date.now();
    });
    const t0 = Date.now();
    await page.goto(address, { waitUntil: "load" });
    await waitForLine(page, "First frame presented");
    await sleep(300);
    const wire = await page.evaluate(() => {
      const all = [performance.getEntriesByType("navigation")[0], ...performance.getEntriesByType("resource")];
      const needed = all.filter((e) => !/(menus|fight)\.(data|json)$/.test(e.name));
      const first = all.find((e) => /first\.data$/.test(e.name));
      return { bytes: needed.reduce((s, e) => s + e.transferSize, 0),
               assetsMs: first ? first.responseEnd - first.startTime : 0 };
    });
    return { ms: seenAt - t0, ...wire };
  } finally {
    await browser.close();
  }
}

// Ten seconds of animation frames after the first second of the page (the game's: a fight the bot plays):
// the intervals between frames and each frame's own work.
async function frames(address, ready) {
  const { browser } = await launch({ width: 1136, height: 640 });
  try {
    const page = await open(browser, address);
    await waitForLine(page, ready);
    await sleep(1000);
    const pid = browser.process().pid;
    const cpu0 = treeCpuSeconds(pid);
    const r = await page.evaluate(async () => {
      const from = Module._tessarind_turn_count();
      const stamps = await new Promise((resolve) => {
        const ts = [];
        const tick = (t) => {
          ts.push(t);
          if (t - ts[0] < 10000) requestAnimationFrame(tick);
          else resolve(ts);
        };
        requestAnimationFrame(tick);
      });
      const to = Module._tessarind_turn_count();
      const work = [];
      for (let i = from; i < to; ++i) work.push(Module._tessarind_turn_ms(i));
      const gaps = stamps.slice(1).map((t, i) => t - stamps[i]);
      return { gaps, work };
    });
    r.cpuMsPerFrame = ((treeCpuSeconds(pid) - cpu0) * 1000) / r.gaps.length;
    return r;
  } finally {
    await browser.close();
  }
}

(async () => {
  const game = [], bare = [];
  for (let i = 0; i < repeats; ++i) {
    game.push(await firstFrame(url));
    bare.push(await firstFrame(url + "bare/"));
  }
  const g = median(game.map((r) => r.ms)), b = median(bare.map((r) => r.ms));
  const assets = median(game.map((r) => r.assetsMs));
  console.log(`web first frame (median of ${repeats}, fresh profiles): game ${g} ms (of it the first screen's ` +
              `assets ${assets.toFixed(0)} ms), bare SDL page ${b} ms, ratio ${(g / b).toFixed(2)}; ` +
              `without the asset transfer ${((g - assets) / b).toFixed(2)} (goal: at most 2)`);
  const gb = median(game.map((r) => r.bytes)), bb = median(bare.map((r) => r.bytes));
  console.log(`web download before the first screen: game ${(gb / 1e6).toFixed(2)} MB over the wire, bare page ` +
              `${(bb / 1e6).toFixed(2)} MB, ratio ${(gb / bb).toFixed(1)} (goal: at most 10 MB)`);

  const fight = await frames(url + "?fight=40001&autoplay=60", "场景倍率");
  const still = await frames(url + "bare/", "First frame presented");
  const line = (name, r) => `${name}: ${r.gaps.length} frames, interval p50 ${median(r.gaps).toFixed(2)} ms, ` +
    `p99 ${pct(r.gaps, 0.99).toFixed(2)} ms, worst ${Math.max(...r.gaps).toFixed(2)} ms; work p50 ` +
    `${median(r.work).toFixed(2)} ms, p99 ${pct(r.work, 0.99).toFixed(2)} ms`;
  console.log("web fight at 1136x640, " + line("game", fight));
  console.log("web bare page at 1136x640, " + line("bare", still));
  console.log(`web fight frame work / bare page frame work at p50: ratio ` +
              `${(median(fight.work) / median(still.work)).toFixed(2)}`);
  console.log(`web CPU per frame, the whole browser (renderer, GPU process with SwiftShader, the rest): fight ` +
              `${fight.cpuMsPerFrame.toFixed(2)} ms, bare page ${still.cpuMsPerFrame.toFixed(2)} ms, ratio ` +
              `${(fight.cpuMsPerFrame / still.cpuMsPerFrame).toFixed(2)}`);
  console.log(`web goal: fight frame interval p99 within 16.7 ms: ${pct(fight.gaps, 0.99).toFixed(2)} ms, ` +
              `${pct(fight.gaps, 0.99) <= 16.7 ? "met" : "NOT met"}; no frame over 33 ms after the first ` +
              `second: worst ${Math.max(...fight.gaps).toFixed(2)} ms, ${Math.max(...fight.gaps) <= 33 ? "met" : "NOT met"}`);
  console.log(`WEB_FIGHT_CPU_MS_PER_FRAME ${fight.cpuMsPerFrame.toFixed(3)}`);
})();
