// Figures of the browser build, run by hand after ./escape.sh web --build-only:
//   node bench/web_bench.mjs
// page load to the first frame drawn, the time of one frame of a room screen (the program's pass
// and the page's painting of it) on a phone-sized screen at 1 and at 3 pixels a point, and the
// site's size compressed, as a server would send it.
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join, relative } from "node:path";
import { gzipSync } from "node:zlib";
import * as P from "../tests/web/page.mjs";
import * as G from "../tests/web/play.mjs";

const FRAMES = 300;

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

// One room screen's frames on a phone-sized screen of the given pixels per point: each pass of the
// main loop, timed around the program's frame (its painting inside it).
async function roomFrames(url, pixelRatio) {
  const browser = await P.openBrowser(P.PHONE, true, pixelRatio);
  try {
    const p = browser.page;
    // The faked clock's performance.now counts whole milliseconds: frames are timed by the real
    // one, kept aside before the fake is installed.
    await p.addInitScript(() => { self.realNow = performance.now.bind(performance); });
    await G.fakeClock(p);
    await G.toTitle(p, url);
    await G.newGame(p);
    await p.clock.resume();  // real time from here, so the frames are the browser's own
    const timing = await p.evaluate((frames) => new Promise((done) => {
      const passes = [];
      let begun = 0, paints = 0, paintMs = 0;
      const draw = Kestrel.drawFrame;
      // The canvas records what it is told and rasterises it later; reading a pixel back makes it
      // rasterise the frame before the clock stops.
      const stage = document.getElementById("stage").getContext("2d");
      Kestrel.drawFrame = (...frame) => {
        const t = realNow();
        draw(...frame);
        stage.getImageData(0, 0, 1, 1);
        paintMs += realNow() - t;
        ++paints;
      };
      Module.preMainLoop = () => { begun = realNow(); };
      Module.postMainLoop = () => {
        passes.push(realNow() - begun);
        if (passes.length < frames) return;
        Module.preMainLoop = Module.postMainLoop = undefined;
        Kestrel.drawFrame = draw;
        done({ passes, paints, paintMs: paintMs / Math.max(1, paints) });
      };
    }), FRAMES);
    return timing;
  } finally {
    await browser.close();
  }
}

await P.withSite(async (url) => {
  const browser = await P.openBrowser();
  let firstFrame;
  try {
    // A cold load, real time: from the start of navigation to the first frame the game draws.
    await P.load(browser.page, url);
    firstFrame = await browser.page.evaluate(() => Kestrel.stats.firstFrameMs);
  } finally {
    await browser.close();
  }
  console.log(`page load to the first frame:  ${firstFrame.toFixed(0)} ms`);
  // A room at rest redraws only what moves (its clock, its glows); a frame that paints is the
  // costly one, so the painted share is given too.
  for (const ratio of [1, 3]) {
    const timing = await roomFrames(url, ratio);
    const mean = timing.passes.reduce((a, b) => a + b, 0) / timing.passes.length;
    const sorted = [...timing.passes].sort((a, b) => a - b);
    console.log(`room screen, ${FRAMES} frames, ${ratio} px a point: ${mean.toFixed(2)} ms a frame on average ` +
                `(median ${sorted[FRAMES >> 1].toFixed(2)}, slowest ${sorted[FRAMES - 1].toFixed(2)}); ` +
                `${timing.paints} painted, ${timing.paintMs.toFixed(2)} ms a painting`);
  }
  const { raw, packed, offline } = sizes();
  console.log(`site: ${mb(raw)}, gzip -9 ${mb(packed)} (kept offline ${mb(offline)})`);
});
