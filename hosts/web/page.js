// The page around the game's program: the address's switches as the program's arguments, the record's lock
// (one tab at a time), the browser's storage mounted at /data/ and written back soon after every change, the
// assets later screens need fetched after the first screen (the menus', then the fight's), and the messages
// the page shows over the canvas.
"use strict";

(function () {
  // The desktop switches a page may take from its address (?fight=40001&role=2&autoplay=30&stats).
  const kSwitches = ["fight", "role", "title", "gold", "autoplay", "seconds", "stats", "json", "check-invariants",
                     "dump-tree", "gallery", "server-url", "screenshot", "at"];
  const kDataDir = "/data";
  const kAssetsDir = "/assets";
  // The least time between two writes of the record to the browser's storage.
  const kFlushGapMs = 100;
  const kLockName = "tessarind-record";
  // Storage states, as main.cpp reads them.
  const Storage = { Persistent: 0, InMemory: 1, HeldByAnotherTab: 2 };

  const params = new URLSearchParams(location.search);
  const startsInAFight = params.has("fight") || params.has("autoplay") || params.has("gallery");
  // A link is outside input: the version check's address, which the game keeps, is taken from one only when it
  // is on the page's own origin, so that a link cannot point the game at someone else's server for good.
  const sameOrigin = (address) => {
    try {
      return new URL(address, location.href).origin === location.origin;
    } catch (e) {
      return false;
    }
  };
  const args = [];
  for (const name of kSwitches) {
    if (!params.has(name)) continue;
    const value = params.get(name);
    if (name === "server-url" && !sameOrigin(value)) {
      console.warn("tessarind: server-url is taken from the address only on this page's origin; " + value + " is not");
      continue;
    }
    args.push("--" + name);
    if (value !== "") args.push(value);
  }

  const messageBox = () => document.getElementById("message");
  function showMessage(text, kind) {
    const box = messageBox();
    box.textContent = text;
    box.className = kind;
  }

  // The record's files and folders as last written to the browser's storage: path -> "mtime:size" ("dir" for a
  // folder); and the files the program has written to since, whatever their stamps say (two writes within a
  // millisecond leave the same one).
  let written = new Map();
  const dirty = new Set();
  function snapshot() {
    const seen = new Map();
    const walk = (dir) => {
      for (const name of FS.readdir(dir)) {
        if (name === "." || name === "..") continue;
        const path = dir + "/" + name;
        const st = FS.stat(path);
        if (FS.isDir(st.mode)) {
          seen.set(path, "dir");
          walk(path);
        } else seen.set(path, st.mtime.getTime() + ":" + st.size);
      }
    };
    walk(kDataDir);
    return seen;
  }
  function refused(err) {
    // Everything is written again at the next change.
    written = new Map();
    const text = "浏览器拒绝保存游戏存档（" + ((err && err.message) || err) + "）。可以继续游戏，但此后的进度可能在" +
                 "关闭页面时丢失。";
    console.error("tessarind: " + text);
    if (messageBox().className !== "final") showMessage(text, "notice");
  }
  // Writes the record's files that changed since the last write (every one when forced) to the browser's
  // storage, in the layout the mount reads back. The whole write is handed to IndexedDB before this returns,
  // in one transaction that is committed at once, so a page that is closing (pagehide) still gets it out,
  // and a crash leaves the one before or the one after.
  function flush(force) {
    if (Module.tessarind.storage !== Storage.Persistent) return;
    const now = snapshot();
    const put = [...now.keys()].filter((p) => force || dirty.has(p) || written.get(p) !== now.get(p)).sort();
    const gone = [...written.keys()].filter((p) => !now.has(p));
    dirty.clear();
    if (!put.length && !gone.length) return;
    let tx = null;
    try {
      tx = IDBFS.dbs[kDataDir].transaction([IDBFS.DB_STORE_NAME], "readwrite");
      const store = tx.objectStore(IDBFS.DB_STORE_NAME);
      for (const path of put) {
        IDBFS.loadLocalEntry(path, (err, entry) => {
          if (err) throw err;
          store.put(entry, path);
        });
      }
      for (const path of gone) store.delete(path);
      tx.oncomplete = () => { Module.tessarind.flushes++; };
      tx.onabort = () => refused(tx.error || "aborted");
      if (tx.commit) tx.commit();
      written = now;
    } catch (e) {
      // Nothing of a write cut short is kept.
      if (tx) {
        tx.onabort = null;
        try {
          tx.abort();
        } catch (ignored) {}
      }
      refused(e);
    }
  }
  // A change under the record's folder is written as soon as the program's turn is over (its SQLite
  // transaction done), and not more often than every kFlushGapMs.
  let flushDue = null;
  let lastFlush = 0;
  function changedSoon() {
    if (flushDue !== null) return;
    const wait = Math.max(0, lastFlush + kFlushGapMs - performance.now());
    flushDue = setTimeout(() => {
      flushDue = null;
      lastFlush = performance.now();
      flush(false);
    }, wait);
  }
  // Every call that changes a file or a folder under the record's folder asks for a write.
  function watchRecordFolder() {
    const inRecord = (path) => typeof path === "string" && path.startsWith(kDataDir + "/");
    const write = FS.write;
    FS.write = function (stream) {
      if (inRecord(stream.path)) {
        dirty.add(stream.path);
        changedSoon();
      }
      return write.apply(this, arguments);
    };
    for (const name of ["truncate", "unlink", "rename", "mkdir", "rmdir"]) {
      const call = FS[name];
      FS[name] = function (a, b) {
        if (inRecord(a) || inRecord(b)) changedSoon();
        return call.apply(this, arguments);
      };
    }
    const ftruncate = FS.ftruncate;
    FS.ftruncate = function (fd) {
      const stream = FS.getStream(fd);
      if (stream && inRecord(stream.path)) changedSoon();
      return ftruncate.apply(this, arguments);
    };
  }

  // Takes the record's lock for the life of the page; resolves to false when another tab holds it.
  function takeLock() {
    if (!navigator.locks) return Promise.resolve(true);
    return new Promise((resolve) => {
      navigator.locks.request(kLockName, { ifAvailable: true }, (lock) => {
        resolve(lock !== null);
        // Held until the page goes away.
        return lock ? new Promise(() => {}) : undefined;
      });
    });
  }

  // Mounts the browser's storage at /data/ and reads the record from it; on any refusal the game plays on a
  // record in memory and the page says so.
  function mountStorage() {
    FS.mkdir(kDataDir);
    const inMemory = (why) => {
      try {
        FS.unmount(kDataDir);
      } catch (e) {}
      Module.tessarind.storage = Storage.InMemory;
      const text = "此浏览器不允许游戏保存存档（" + why + "）。可以游戏，但关闭页面后进度将会丢失。";
      console.warn("tessarind: " + text);
      showMessage(text, "notice");
    };
    return new Promise((resolve) => {
      try {
        if (!window.indexedDB) throw new Error("no IndexedDB");
        FS.mount(IDBFS, {}, kDataDir);
      } catch (e) {
        inMemory(e.message);
        resolve();
        return;
      }
      FS.syncfs(true, (err) => {
        if (err) inMemory(String(err && err.message ? err.message : err));
        else {
          Module.tessarind.storage = Storage.Persistent;
          written = snapshot();
          watchRecordFolder();
        }
        resolve();
      });
    });
  }

  // Fetches one bundle of assets that scripts/web/pack-assets made: its index and its bytes.
  async function fetchBundle(name, onProgress) {
    const [index, response] = await Promise.all([fetch(name + ".json").then((r) => r.json()), fetch(name + ".data")]);
    if (!response.ok) throw new Error(name + ".data: HTTP " + response.status);
    const total = index.reduce((sum, entry) => sum + entry[2], 0);
    const data = new Uint8Array(total);
    const reader = response.body.getReader();
    let got = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      data.set(value, got);
      got += value.length;
      if (onProgress) onProgress(got / total);
    }
    return { index, data };
  }

  // Writes a fetched bundle's files under /assets; returns its size.
  function unpackBundle({ index, data }) {
    for (const [path, offset, length] of index) {
      const slash = path.lastIndexOf("/");
      if (slash > 0) FS.createPath(kAssetsDir, path.substring(0, slash), true, true);
      FS.writeFile(kAssetsDir + "/" + path, data.subarray(offset, offset + length));
    }
    return data.length;
  }

  // The veil goes once the menus' assets are in: every screen but the fight may then be touched.
  function menusLoaded(bytes) {
    document.getElementById("veil").remove();
    Module.tessarind.menusReady = true;
    console.log("tessarind: menus' assets loaded, " + bytes + " bytes");
  }
  // The fight's loading screen waits for these (it reads fightPart).
  function fightLoaded(bytes) {
    Module.tessarind.fightPart = 1;
    Module.tessarind.assetsReady = true;
    console.log("tessarind: fight's assets loaded, " + bytes + " bytes");
  }
  const failed = (e) => showMessage("游戏文件无法加载：" + e.message, "final");

  // The assets no first screen needs, fetched once the game runs: the menus' first, behind the veil that holds
  // touches meanwhile, then the fight's, whose arrival the loading screen before a fight shows.
  function loadLaterAssets() {
    const veil = document.getElementById("veil");
    fetchBundle("menus", (part) => { veil.textContent = "正在加载 " + Math.floor(part * 100) + "%"; })
      .then((bundle) => menusLoaded(unpackBundle(bundle)))
      .then(() => fetchBundle("fight", (part) => { Module.tessarind.fightPart = Math.min(part, 0.99); }))
      .then((bundle) => fightLoaded(unpackBundle(bundle)))
      .catch(failed);
  }

  // The lock and the first screen's assets are asked for at once, while the program itself downloads and
  // compiles; a scripted fight needs the rest before it starts as well.
  const lock = takeLock();
  const firstBundle = fetchBundle("first");
  const laterBundles = startsInAFight ? [fetchBundle("menus"), fetchBundle("fight")] : null;

  window.Module = {
    arguments: args,
    canvas: document.getElementById("canvas"),
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    setStatus: (text) => {
      const veil = document.getElementById("veil");
      if (veil && text) veil.textContent = text;
    },
    preRun: [() => {
      addRunDependency("tessarind-page");
      FS.mkdir(kAssetsDir);
      const storage = lock.then((held) => {
        if (held) return mountStorage();
        Module.tessarind.storage = Storage.HeldByAnotherTab;
      });
      // A run that opens a fight at once (a scripted one) needs every asset before it starts.
      const bundles = [firstBundle.then(unpackBundle)];
      if (startsInAFight) {
        bundles.push(laterBundles[0].then((bundle) => menusLoaded(unpackBundle(bundle))));
        bundles.push(laterBundles[1].then((bundle) => fightLoaded(unpackBundle(bundle))));
      }
      Promise.all([storage, ...bundles])
        .then(() => removeRunDependency("tessarind-page"))
        .catch(failed);
    }],

    tessarind: {
      storage: Storage.InMemory,
      flushes: 0,
      over: false,
      // Every asset is in; the menus' are; the part of the fight's that has come (0 … 1).
      assetsReady: false,
      menusReady: false,
      fightPart: 0,
      flush: () => flush(true),
      // The program has drawn its first frame: the rest of the assets may come.
      firstFrame: () => {
        if (!startsInAFight) loadLaterAssets();
      },
      showMessage: (text) => showMessage(text, "final"),
      ended: (code) => {
        Module.tessarind.over = true;
        flush(true);
        // Unless the program has already said why it stopped.
        if (messageBox().className !== "final") showMessage("游戏已结束，重新载入页面即可再玩。", "final");
        console.log("tessarind: ended with " + code);
      },
    },
  };

  // A hidden page (another tab, a locked phone) and a closing one write what changed at once.
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") flush(false);
  });
  window.addEventListener("pagehide", () => flush(false));
})();
