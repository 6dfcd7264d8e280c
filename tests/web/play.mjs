// Steps of play through the page as a player makes them: real taps on the canvas, the game's
// clock run by the page's faked timers so the intro's twelve seconds pass at once.
import * as P from "./page.mjs";

// The page's clock, faked before the page loads (requestAnimationFrame and performance.now with it).
export async function fakeClock(page) {
  await page.clock.install();
}

export const advance = (page, ms) => page.clock.runFor(ms);

// Where an overlay (an advert, the rating dialog) shows the item of the given icon or text, in
// stage units; null when none does.
async function overlayItem(page, kind, text) {
  const items = await page.evaluate(() => Kestrel.overlayItems());
  return items.find((o) => o.kind === kind && o.text === text) || null;
}

async function tapStage(page, [x, y, w, h]) {
  const view = page.viewportSize();
  await page.touchscreen.tap((x + w / 2) * view.width / P.STAGE.width, (y + h / 2) * view.height / P.STAGE.height);
}

// The house advert shown at the end of the intro closes with its cross once it may be closed;
// the rating dialog, shown from the third start on, is put off with "Ask Me Later".
export async function closeOverlays(page) {
  for (let waited = 0; waited <= 10000; waited += 500) {
    const later = await overlayItem(page, "text", "Ask Me Later");
    if (later) {
      await tapStage(page, later.rect);
      await advance(page, 200);
      continue;
    }
    const close = await page.evaluate(() => Module.UTF8ToString(Module._web_advert_close()));
    if (close) {
      await tapStage(page, close.split(" ").map(Number));
      await advance(page, 200);
      return;
    }
    await advance(page, 500);
  }
  throw new Error("the advert showed no close button within 10 s");
}

export async function toTitle(page, url) {
  await P.load(page, url);
  await advance(page, 13000);  // the intro: four seconds of loading bar, 250 frames at 30 a second
  if (await P.screen(page) !== "playpage") throw new Error(`after the intro: screen "${await P.screen(page)}"`);
  await closeOverlays(page);
}

export async function tapAndRun(page, name, ms = 500) {
  await P.tap(page, name);
  await advance(page, ms);
}

export async function expectScreen(page, label) {
  const seen = await P.screen(page);
  if (seen !== label) throw new Error(`expected the screen "${label}", the game shows "${seen}"`);
}

export async function expectFrame(page, name, frame) {
  const seen = await page.evaluate((n) => Module.ccall("web_frame", "number", ["string"], [n]), name);
  if (seen !== frame) throw new Error(`expected ${name} on frame ${frame}, it shows ${seen}`);
}

// From the title page through the instructions into the first room.
export async function newGame(page) {
  await tapAndRun(page, "play_btn");
  await expectScreen(page, "instrcutionpage");
  await tapAndRun(page, "next_btn", 1500);
  await expectScreen(page, "main");
}

// Whether an item's tile stands in the strip's visible column: the tiles of items not picked up
// wait off the stage, left of it.
export async function expectInStrip(page, item, inStrip = true) {
  const b = await P.bounds(page, "md" + item);
  const seen = b !== null && b.x >= 0 && b.x + b.w <= P.STAGE.width;
  if (seen !== inStrip) throw new Error(`item ${item} ${inStrip ? "not " : ""}in the strip: its tile at ${JSON.stringify(b)}`);
}

// A phone's browser on the site with the page's clock faked: `body({ url, page, context })` plays,
// and every script error the page met along the way fails the run at its end.
export async function withGamePage(body) {
  await P.withSite(async (url) => {
    const browser = await P.openBrowser();
    const { page, context } = browser;
    const errors = [];
    page.on("pageerror", (e) => errors.push(String(e)));
    try {
      await fakeClock(page);
      await body({ url, page, context });
      await P.run("no script errors on the page", async () => {
        if (errors.length) throw new Error(errors.join("\n"));
      });
    } finally {
      await browser.close();
    }
  });
}

