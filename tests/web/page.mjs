// What the browser tests share: a loopback server for the built site, a headless Chromium on a
// phone-sized landscape screen with touch, and the game's own view of what it shows.
import { spawn } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { delimiter, dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
export const site = process.env.ESCAPE_WEB_SITE || join(root, "build/web/site");
export const PHONE = { width: 844, height: 390 };
export const STAGE = { width: 800, height: 480 };

// Every wait of these tests is bounded; a test that hangs is a failed test.
export const STEP_MS = 20000;

export function findChromium() {
  for (const dir of (process.env.PATH || "").split(delimiter))
    for (const name of ["chromium", "chromium-browser", "google-chrome"])
      if (dir && existsSync(join(dir, name))) return join(dir, name);
  throw new Error("no chromium on PATH");
}

function freePort() {
  return new Promise((done, fail) => {
    const probe = createServer();
    probe.once("error", fail);
    probe.listen(0, "127.0.0.1", () => { const { port } = probe.address(); probe.close(() => done(port)); });
  });
}

// python3's one-line server, the same one ./escape.sh web uses.
// `port` 0: any free one. A fixed one keeps the page at one address, and so its saved game (the
// browser keeps storage per address).
export async function serveSite(dir = site, port = 0) {
  if (!existsSync(join(dir, "kestrel.wasm"))) throw new Error(`no web build in ${dir}`);
  port = port || await freePort();
  const server = spawn("python3", ["-m", "http.server", String(port), "--bind", "127.0.0.1", "--directory", dir],
                       { stdio: ["ignore", "ignore", "pipe"] });
  // It logs every request on its standard error: read, so that a full pipe never stops it (the
  // offline cache alone asks for a few hundred files a browser).
  server.stderr.resume();
  const url = `http://127.0.0.1:${port}/`;
  const until = Date.now() + STEP_MS;
  for (;;) {
    try { if ((await fetch(url)).ok) break; } catch { /* not listening yet */ }
    if (server.exitCode !== null || Date.now() > until) { server.kill(); throw new Error("the site server did not start"); }
    await new Promise((r) => setTimeout(r, 100));
  }
  return { url, stop: () => new Promise((r) => { server.once("exit", r); server.kill(); }) };
}

// A fresh browser profile each time, so no saved game or cache is carried from another run.
export async function openBrowser(viewport = PHONE, touch = true, pixelRatio = 1) {
  const profile = mkdtempSync(join(tmpdir(), "kestrel-web-"));
  const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync",
                // Sound only after a touch, as on a phone.
                "--autoplay-policy=user-gesture-required"];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(), headless: true, args, viewport,
    hasTouch: touch, isMobile: touch, deviceScaleFactor: pixelRatio, serviceWorkers: "allow",
  });
  context.setDefaultTimeout(STEP_MS);
  const close = async () => { await context.close(); rmSync(profile, { recursive: true, force: true }); };
  return { context, page: context.pages()[0] || (await context.newPage()), close };
}

export const screen = (page) => page.evaluate(() => Module.UTF8ToString(Module._web_screen()));

export async function bounds(page, name) {
  const text = await page.evaluate((n) => Module.ccall("web_bounds", "string", ["string"], [n]), name);
  if (!text) return null;
  const [x, y, w, h] = text.split(" ").map(Number);
  return { x, y, w, h };
}

export async function waitFor(page, what, test, ms = STEP_MS) {
  const until = Date.now() + ms;
  for (;;) {
    const seen = await what();
    if (test(seen)) return seen;
    if (Date.now() > until) throw new Error(`timed out waiting: last seen ${JSON.stringify(seen)}`);
    await page.waitForTimeout(100);
  }
}

export const waitForScreen = (page, label, ms) => waitFor(page, () => screen(page), (s) => s === label, ms);

// Loads the page and waits for the game's first frame.
export async function load(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => self.Module && Module._web_screen && Kestrel.stats.firstFrameMs !== null,
                             null, { timeout: STEP_MS });
}

// A real tap of the touch screen at the centre of the named object, stage units scaled to CSS pixels.
export async function tap(page, name) {
  const b = await waitFor(page, () => bounds(page, name), (b) => b !== null);
  const view = page.viewportSize();
  const x = (b.x + b.w / 2) * view.width / STAGE.width, y = (b.y + b.h / 2) * view.height / STAGE.height;
  await page.touchscreen.tap(x, y);
  await page.waitForTimeout(50);
}

// Runs a test body with a browser and the site's server, always closing both.
export async function withSite(body, dir = site) {
  const server = await serveSite(dir);
  try { await body(server.url); } finally { await server.stop(); }
}

export async function run(name, body) {
  const started = Date.now();
  try {
    await body();
    console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    console.error(`FAIL ${name}: ${e.stack || e}`);
    process.exitCode = 1;
  }
}

// Mean absolute difference per channel of two PNGs of the same size, worked out by the browser.
export async function meanDifference(page, a, b) {
  return page.evaluate(async ([a, b]) => {
    const pixels = async (base64) => {
      const image = await createImageBitmap(await (await fetch("data:image/png;base64," + base64)).blob());
      const canvas = new OffscreenCanvas(image.width, image.height);
      const ctx = canvas.getContext("2d");
      ctx.drawImage(image, 0, 0);
      return ctx.getImageData(0, 0, image.width, image.height);
    };
    const [x, y] = [await pixels(a), await pixels(b)];
    if (x.width !== y.width || x.height !== y.height) throw new Error(`sizes ${x.width}x${x.height} and ${y.width}x${y.height}`);
    let sum = 0, count = 0;
    for (let i = 0; i < x.data.length; i += 4)
      for (let c = 0; c < 3; ++c) { sum += Math.abs(x.data[i + c] - y.data[i + c]); ++count; }
    return sum / count;
  }, [a.toString("base64"), b.toString("base64")]);
}
