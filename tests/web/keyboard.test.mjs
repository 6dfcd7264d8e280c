// The game in a desktop browser, with a mouse and the keyboard: the hand cursor and the hover look
// over what can be pressed, Escape for the title menu, Tab and Enter to start a game, the arrow
// keys between rooms; the page's own Tab focus and scrolling stay out of the way.
import * as P from "./page.mjs";
import * as G from "./play.mjs";

const DESKTOP = { width: 1200, height: 720 };

async function centreOf(page, name) {
  const b = await P.bounds(page, name);
  if (!b) throw new Error(`no ${name} on the page`);
  return [(b.x + b.w / 2) * DESKTOP.width / P.STAGE.width, (b.y + b.h / 2) * DESKTOP.height / P.STAGE.height];
}

// The intro, then the advert at its end closed with the mouse (the rating dialog is not asked on a
// first start).
async function toTitle(page, url) {
  await P.load(page, url);
  await G.advance(page, 13000);
  await G.expectScreen(page, "playpage");
  for (let waited = 0; waited <= 10000; waited += 500) {
    const close = await page.evaluate(() => Module.UTF8ToString(Module._web_advert_close()));
    if (close) {
      const [x, y, w, h] = close.split(" ").map(Number);
      await page.mouse.click((x + w / 2) * DESKTOP.width / P.STAGE.width, (y + h / 2) * DESKTOP.height / P.STAGE.height);
      await G.advance(page, 300);
      return;
    }
    await G.advance(page, 500);
  }
  throw new Error("the advert showed no close button within 10 s");
}

async function key(page, name, ms = 500) {
  await page.keyboard.press(name);
  await G.advance(page, ms);
}

await P.withSite(async (url) => {
  const browser = await P.openBrowser(DESKTOP, false);
  const { page } = browser;
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  try {
    await G.fakeClock(page);
    await toTitle(page, url);

    await P.run("the hand cursor and the hover look over a button, the arrow elsewhere", async () => {
      const [x, y] = await centreOf(page, "play_btn");
      await page.mouse.move(x, y);
      await G.advance(page, 100);
      const over = await page.evaluate(() => [document.getElementById("stage").style.cursor, Kestrel.overlayItems().length]);
      await page.mouse.move(20, DESKTOP.height / 2);
      await G.advance(page, 100);
      const away = await page.evaluate(() => [document.getElementById("stage").style.cursor, Kestrel.overlayItems().length]);
      if (over[0] !== "pointer" || away[0] !== "default") throw new Error(`cursor ${over[0]} over, ${away[0]} away`);
      if (over[1] <= away[1]) throw new Error(`no hover look: ${over[1]} overlay items over, ${away[1]} away`);
    });

    await P.run("Escape opens and closes the title menu", async () => {
      await key(page, "Escape");
      const shown = (await P.bounds(page, "menubg1.closebtn")).y;
      await key(page, "Escape");
      const hidden = (await P.bounds(page, "menubg1.closebtn")).y;
      if (!(shown > 0 && hidden < 0)) throw new Error(`the menu's close button at y ${shown}, then ${hidden}`);
    });

    await P.run("Tab and Enter start a game, the arrow keys move between rooms", async () => {
      for (let i = 0; i < 3; ++i) await key(page, "Tab", 50);  // the rate and menu buttons, then play
      if (await page.evaluate(() => document.activeElement !== document.body && document.activeElement !== null))
        throw new Error("Tab moved the page's own focus");
      await key(page, "Enter", 600);
      await G.expectScreen(page, "instrcutionpage");
      const [x, y] = await centreOf(page, "next_btn");  // no touch screen here: the mouse
      await page.mouse.click(x, y);
      await G.advance(page, 1200);
      await G.expectScreen(page, "main");
      await key(page, "ArrowRight", 800);
      await G.expectScreen(page, "f1");
      await key(page, "ArrowLeft", 800);
      await G.expectScreen(page, "main");
    });

    await P.run("no script errors on the page", async () => {
      if (errors.length) throw new Error(errors.join("\n"));
    });
  } finally {
    await browser.close();
  }
});
