// Figures of the browser build, run by hand after ./escape.sh web --build-only:
//   node bench/web_bench.mjs [load|paint|rest]
// page load to the first frame drawn, the time of one frame of a room screen (the program's pass
// and the page's painting of it) on a phone-sized screen at 1 and at 3 pixels a point, and the
// site's size compressed, as a server would send it, and the processor time the whole browser
// takes with a room at rest beside the same browser showing a blank page.
import { readdirSync, readFileSync, readlinkSync, statSync } from "node:fs";
import { join, relative } from "node:path";
import { gzipSync } from "node:zlib";
import * as P from "../tests/web/page.mjs";

const FRAMES = 100;
const RUNS = Number(process.env.RUNS || 5);         // figures are medians of this many runs
const REST_MS = 6000;   // the time at rest each run measures

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

// Processor time (user and system, ms) of every process below this one but the site's server:
// the browser, its renderer, GPU and utility processes.
function browserCpuMs() {
  const ticksMs = 10;  // USER_HZ is 100 on Linux
  const procs = new Map();
  for (const name of readdirSync("/proc")) {
    if (!/^[0-9]+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      const exe = (() => { try { return readlinkSync(`/proc/${name}/exe`); } catch { return ""; } })();
      procs.set(Number(name), { ppid: Number(fields[1]), cpu: (Number(fields[11]) + Number(fields[12])) * ticksMs, exe });
    } catch { /* ended while read */ }
  }
  const mine = (pid) => {
    for (let p = pid; p > 1; p = procs.get(p)?.ppid ?? 0) if (p === process.pid) return true;
    return false;
  };
  let total = 0;
  for (const [pid, p] of procs) if (pid !== process.pid && mine(pid) && !p.exe.includes("python")) total += p.cpu;
  return total;
}

// The share of one core the browser takes over REST_MS of real time: `prepare` brings the page to
// the state to measure; a second of settling first.
async function restShare(prepare) {
  // A server of its own for each run: one that served a browser closed mid-load may hang.
  const server = await P.serveSite();
  const browser = await P.openBrowser();
  try {
    await prepare(browser.page, server.url);
    await new Promise((r) => setTimeout(r, 1000));
    const before = browserCpuMs(), begun = performance.now();
    // The game's passes and paintings meanwhile (none on a blank page).
    const counts = () => browser.page.evaluate(() => (typeof Kestrel === "undefined" ? [0, 0] : [Kestrel.stats.paints, self.passes || 0]));
    await browser.page.evaluate(() => { if (typeof Module !== "undefined") Module.postMainLoop = () => { self.passes = (self.passes || 0) + 1; }; });
    const [paints0, passes0] = await counts();
    await new Promise((r) => setTimeout(r, REST_MS));
    const [paints1, passes1] = await counts();
    return { share: (browserCpuMs() - before) / (performance.now() - begun), paints: paints1 - paints0, passes: passes1 - passes0 };
  } finally {
    await browser.close();
    await server.stop();
  }
}

// Into the first room on the page's own clock: a faked one costs a core's fifth by itself.
async function toRoomInRealTime(page, url) {
  await page.goto(url, { waitUntil: "domcontentloaded", timeout: 60000 });
  await page.waitForFunction(() => self.Module && Module._web_screen && Kestrel.stats.firstFrameMs !== null,
                             null, { timeout: 60000 });
  await P.waitForScreen(page, "playpage", 30000);
  // The house advert at the intro's end, closed with its cross once it may be closed.
  const close = await P.waitFor(page, () => page.evaluate(() => Module.UTF8ToString(Module._web_advert_close())),
                                (c) => c !== "", 30000);
  const [x, y, w, h] = close.split(" ").map(Number), view = page.viewportSize();
  await page.touchscreen.tap((x + w / 2) * view.width / P.STAGE.width, (y + h / 2) * view.height / P.STAGE.height);
  await page.waitForTimeout(500);
  await P.tap(page, "play_btn");
  await P.waitForScreen(page, "instrcutionpage", 5000);
  await page.waitForTimeout(500);
  await P.tap(page, "next_btn");
  await P.waitForScreen(page, "main", 5000);
}

// A room at rest with its music playing, as a player has it, and with the music stopped, beside
// a blank page.
async function atRest() {
  const blank = [], room = [], silent = [], paints = [], passes = [];

  for (let run = 0; run < RUNS; ++run) {
    blank.push((await restShare((p) => p.goto("about:blank"))).share);
    const r = await restShare(toRoomInRealTime);
    room.push(r.share);
    paints.push(r.paints);
    passes.push(r.passes);
    silent.push((await restShare(async (p, url) => {
      await toRoomInRealTime(p, url);
      await p.evaluate(() => Kestrel.audio.stopAll());
    })).share);
  }
  const pct = (v) => (100 * v).toFixed(2) + " %";
  const list = (values) => values.map(pct).join(", ");
  console.log(`at rest, the whole browser, median of ${RUNS} runs of ${REST_MS / 1000} s: ` +
              `a room ${pct(median(room))} of a core (${median(passes)} passes of its loop, ${median(paints)} paintings), ` +
              `with the music stopped ${pct(median(silent))}, a blank page ${pct(median(blank))}\n` +
              `  runs: room ${list(room)}; music stopped ${list(silent)}; blank ${list(blank)}`);
}

function siteFiles(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? siteFiles(path) : [path];
  });
}

function sizes() {
  let raw = 0, packed = 0, offline = 0;
  const kept = new Set(JSON.parse(readFileSync(join(P.site, "files.json"), "utf8")));
  for (const file of siteFiles(P.site)) {
    const bytes = readFileSync(file);
    const gz = gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    packed += gz;
    if (kept.has(relative(P.site, file)) || file.endsWith("sw.js")) offline += gz;
  }
  return { raw, packed, offline };
}

const mb = (n) => (n / 1048576).toFixed(2) + " MB";

// A room's whole frame painted on a phone-sized screen of the given pixels per point, FRAMES
// times on the page's own clock: the program's pass (its painting inside it) and the painting,
// beside the floor of the same frame, the pictures it copied drawn again with one drawImage each
// at the same pixels (a text as a copy of a bitmap of its box). Medians, in ms.
async function roomPaint(url, pixelRatio) {
  const browser = await P.openBrowser(P.PHONE, true, pixelRatio);
  try {
    const p = browser.page;
    await toRoomInRealTime(p, url);
    await p.waitForTimeout(1000);  // the late pictures in
    return await p.evaluate((frames) => new Promise((done) => {
      const passes = [], paints = [], floors = [];
      let begun = 0;
      const draw = Kestrel.drawFrame;
      // The canvas records what it is told and rasterises it later; reading a pixel back makes it
      // rasterise the frame before the clock stops.
      const canvas = document.getElementById("stage"), stage = canvas.getContext("2d");
      const textBitmaps = new Map();
      const floor = (record) => {
        const t = performance.now();
        stage.setTransform(1, 0, 0, 1, 0, 0);
        for (const r of record) {
          if (r.length === 5) { stage.drawImage(r[0], r[1], r[2], r[3], r[4]); continue; }
          const w = Math.max(1, Math.round(r[2])), h = Math.max(1, Math.round(r[3])), key = w + "x" + h;
          if (!textBitmaps.has(key)) { const c = document.createElement("canvas"); c.width = w; c.height = h; textBitmaps.set(key, c); }
          stage.drawImage(textBitmaps.get(key), Math.round(r[0]), Math.round(r[1]), w, h);
        }
        stage.getImageData(0, 0, 1, 1);
        return performance.now() - t;
      };
      Kestrel.drawFrame = (...frame) => {
        if (Kestrel.stats.record !== undefined) Kestrel.stats.record = [];
        const t = performance.now();
        draw(...frame);
        stage.getImageData(0, 0, 1, 1);
        paints.push(performance.now() - t);
        const record = Kestrel.stats.record;
        if (record) {
          Kestrel.stats.record = null;
          floors.push(floor(record));
          Module._web_resize();  // the floor drew over the frame: the next one is whole again
        }
      };
      let wanted = false;
      const next = () => { wanted = true; Module._web_resize(); };
      Module.preMainLoop = () => { if (wanted) begun = performance.now(); wanted = false; };
      Module.postMainLoop = () => {
        if (!begun) return;
        passes.push(performance.now() - begun);
        begun = 0;
        if (passes.length < frames) return setTimeout(next, 20);
        Module.preMainLoop = Module.postMainLoop = undefined;
        Kestrel.drawFrame = draw;
        const med = (v) => (v.length ? [...v].sort((x, y) => x - y)[v.length >> 1] : NaN);
        done({ pass: med(passes), paint: med(paints), floor: med(floors) });
      };
      next();
    }), FRAMES);
  } finally {
    await browser.close();
  }
}

// Page load to the first frame the game draws: a cold load (a fresh profile), real time.
async function firstFrames(url) {
  const times = [];
  for (let run = 0; run < RUNS; ++run) {
    const browser = await P.openBrowser();
    try {
      await P.load(browser.page, url);
      times.push(await browser.page.evaluate(() => Kestrel.stats.firstFrameMs));
    } finally {
      await browser.close();
    }
  }
  console.log(`page load to the first frame, median of ${RUNS}: ${median(times).toFixed(0)} ms ` +
              `(runs ${times.map((t) => t.toFixed(0)).join(", ")})`);
}

async function paints(url) {
  for (const ratio of [1, 3]) {
    const t = await roomPaint(url, ratio);
    console.log(`a room's whole frame, ${ratio} px a point, medians of ${FRAMES}: the pass ${t.pass.toFixed(2)} ms, ` +
                `its painting ${t.paint.toFixed(2)} ms, beside the floor of the same pictures drawn once each ` +
                `${t.floor.toFixed(2)} ms (${(t.paint / t.floor).toFixed(2)}x)`);
  }
}

// node bench/web_bench.mjs [load|paint|rest]: one part only; none: all of them.
const part = process.argv[2];
await P.withSite(async (url) => {
  if (!part || part === "load") await firstFrames(url);
  if (!part || part === "paint") await paints(url);
  if (!part || part === "rest") await atRest();
  const { raw, packed, offline } = sizes();
  console.log(`site: ${mb(raw)}, gzip -9 ${mb(packed)} (kept offline ${mb(offline)})`);
});
