// The first room in the browser looks as it does in the desktop build: the same state, drawn by
// both at the stage's own size, 800 x 480, compared pixel by pixel.
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import * as P from "./page.mjs";
import * as G from "./play.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");

// The two builds rasterise the same art with different engines: anti-aliased edges, text hinting
// and the softness of glows differ by a few levels along every outline, and the banner's button
// text sits a few pixels apart. On the first room that comes to a mean difference of about 2.8 per
// channel (0-255); the neighbouring room differs from it by 55, the title page by 74, the room
// without its advert banner by 10. A threshold of 4 leaves the rasterisers their due and still
// fails a room drawn wrong over a tenth of its area, a wrong room or a missing banner.
const THRESHOLD = 4;

function escapeScript() {
  for (const preset of ["debug", "release", "asan"]) {
    const exe = join(root, "build", preset, "escape-script");
    if (existsSync(exe)) return exe;
  }
  throw new Error("no desktop build with escape-script (cmake --preset debug && cmake --build --preset debug)");
}

// The desktop's picture of the same state: the same taps after the same intro and advert.
function desktopShot(dir) {
  const shot = join(dir, "desktop.png"), script = join(dir, "room.escape");
  writeFileSync(script, ["launch", "wait 13000", "ad close", "wait 200", "tap @play_btn", "wait 500",
                         "tap @next_btn", "wait 1500", "expect root.label main", `screenshot ${shot}`, ""].join("\n"));
  execFileSync(escapeScript(), [script], { stdio: "inherit", timeout: P.STEP_MS });
  return readFileSync(shot);
}

const dir = mkdtempSync(join(tmpdir(), "kestrel-look-"));
try {
  await P.withSite(async (url) => {
    const browser = await P.openBrowser(P.STAGE);
    try {
      await P.run("the first room matches the desktop's picture of it", async () => {
        const desktop = desktopShot(dir);
        const { page } = browser;
        await G.fakeClock(page);
        await G.toTitle(page, url);
        await G.newGame(page);
        const web = await page.screenshot();
        if (process.env.ESCAPE_WEB_SHOTS) writeFileSync(join(process.env.ESCAPE_WEB_SHOTS, "web-room.png"), web);
        const difference = await P.meanDifference(page, desktop, web);
        console.log(`     mean difference ${difference.toFixed(2)} of 255 (threshold ${THRESHOLD})`);
        if (!(difference < THRESHOLD)) throw new Error(`the room differs from the desktop's by ${difference.toFixed(2)}`);
      });
      await P.run("a room painted again only where its clock moved looks as the room painted whole", async () => {
        const { page } = browser;
        await page.evaluate(() => {
          self.partial = 0;
          const draw = Kestrel.drawFrame;
          Kestrel.drawFrame = (numbers, items, clip) => { if (clip) ++self.partial; draw(numbers, items, clip); };
        });
        // The page's time stands still from here but for the steps the test makes; three seconds
        // of the clock, then on to the frame just after one of its ticks, so that no tick falls
        // between the two pictures compared.
        await page.clock.pauseAt(await page.evaluate(() => Date.now() + 100));
        await G.advance(page, 3000);
        const partial = await page.evaluate(() => self.partial);
        for (let ms = 0; ms < 1100 && (await page.evaluate(() => self.partial)) === partial; ms += 20) await G.advance(page, 20);
        const pixels = () => page.evaluate(() => {
          const c = document.getElementById("stage");
          return Array.from(c.getContext("2d").getImageData(0, 0, c.width, c.height).data);
        });
        const inParts = await pixels();
        await page.evaluate(() => Module._web_resize());  // the whole frame painted anew
        await G.advance(page, 40);
        const whole = await pixels();
        if (partial < 2) throw new Error(`${partial} frames painted in part over three seconds of the clock`);
        let differing = 0;
        for (let i = 0; i < whole.length; i += 4)
          if ([0, 1, 2].some((c) => Math.abs(whole[i + c] - inParts[i + c]) > 8)) ++differing;
        console.log(`     ${partial} frames painted in part; ${differing} pixels differ from the whole frame`);
        if (differing > 0) throw new Error(`${differing} pixels differ from the room painted whole`);
      });
    } finally {
      await browser.close();
    }
  });
} finally {
  rmSync(dir, { recursive: true, force: true });
}
