// Plays the browser build by sight, as a phone's player does: a script of touches at the pixels of
// the screenshots it takes, on a phone-sized landscape screen with touch. The browser profile (and
// so the saved game) lives in the given folder and the page is served at one address, so a second
// run is the game closed and reopened; each run ends as a phone's browser does when the player
// leaves: the page is hidden, then unloaded.
//
//   node tests/web/by_sight.mjs --profile DIR SCRIPT
//
// SCRIPT holds one command a line ('#' starts a comment):
//   tap X Y               a tap of the touch screen at the screenshot's pixel X, Y
//   drag X1 Y1 X2 Y2      a finger put down, moved in small steps and lifted
//   wait MS               the game's clock runs MS milliseconds (the page's timers are faked)
//   screenshot FILE.png   what the screen shows, at the phone's size
import { mkdirSync, readFileSync } from "node:fs";
import { chromium } from "playwright-core";
import * as P from "./page.mjs";

function parseArgs(argv) {
  const at = argv.indexOf("--profile");
  if (at < 0 || !argv[at + 1] || argv.length !== 3) {
    console.error("usage: node tests/web/by_sight.mjs --profile DIR SCRIPT");
    process.exit(2);
  }
  const profile = argv[at + 1];
  const script = argv.filter((_, i) => i !== at && i !== at + 1)[0];
  return { profile, script };
}

function parseScript(text) {
  const arity = { tap: 2, drag: 4, wait: 1, screenshot: 1 };
  return text.split("\n").map((line, i) => [line.replace(/#.*/, "").trim(), i + 1])
    .filter(([line]) => line)
    .map(([line, number]) => {
      const [name, ...args] = line.split(/\s+/);
      if (!(name in arity) || args.length !== arity[name])
        throw new Error(`line ${number}: "${line}": expected ${Object.keys(arity).join(", ")} with their arguments`);
      if (name !== "screenshot" && args.some((a) => !Number.isFinite(Number(a))))
        throw new Error(`line ${number}: "${line}": numbers expected`);
      return { name, args, number };
    });
}

// A finger's drag through the DevTools protocol: the page's touchscreen only taps.
async function drag(cdp, [x1, y1, x2, y2]) {
  const point = (x, y) => [{ x, y, id: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(x1, y1) });
  const steps = 12;
  for (let s = 1; s <= steps; ++s)
    await cdp.send("Input.dispatchTouchEvent",
                   { type: "touchMove", touchPoints: point(x1 + (x2 - x1) * s / steps, y1 + (y2 - y1) * s / steps) });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

async function play(url, profile, commands) {
  mkdirSync(profile, { recursive: true });
  const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync"];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: P.findChromium(), headless: true, args, viewport: P.PHONE,
    hasTouch: true, isMobile: true, deviceScaleFactor: 1, serviceWorkers: "allow",
  });
  try {
    const page = context.pages()[0] || (await context.newPage());
    page.on("pageerror", (e) => console.error(`page error: ${e}`));
    await page.clock.install();
    await P.load(page, url);
    const cdp = await context.newCDPSession(page);
    for (const { name, args: a, number } of commands) {
      const n = a.map(Number);
      if (name === "tap") await page.touchscreen.tap(n[0], n[1]);
      else if (name === "drag") await drag(cdp, n);
      else if (name === "wait") await page.clock.runFor(n[0]);
      else await page.screenshot({ path: a[0] });
      // Each touch is followed by a few frames, as a finger is.
      if (name !== "wait" && name !== "screenshot") await page.clock.runFor(100);
      console.log(`${number}: ${name} ${a.join(" ")}`);
    }
    // The player leaves: the page is hidden (the game rests and saves), then unloaded.
    await page.evaluate(() => {
      Object.defineProperty(document, "hidden", { value: true, configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    });
    await page.clock.runFor(1000);
    await page.goto("about:blank");
  } finally {
    await context.close();
  }
}

const { profile, script } = parseArgs(process.argv.slice(2));
const commands = parseScript(readFileSync(script, "utf8"));
// One address for every run, so the browser finds the saved game of the run before.
const server = await P.serveSite(P.site, 18765);
try { await play(server.url, profile, commands); } finally { await server.stop(); }
