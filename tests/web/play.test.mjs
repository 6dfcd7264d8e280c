// The game in a phone's browser, played with real taps: from the title page to the first room and
// the next; the inventory of a continued game; a reload that continues the saved game; a start with
// no network once the page has been loaded.
import * as P from "./page.mjs";
import * as G from "./play.mjs";

const SAVE = "kestrel-tower/kestrel06";  // the saved game's record in the page's storage

await P.withSite(async (url) => {
  const browser = await P.openBrowser();
  const { page, context } = browser;
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  try {
    await G.fakeClock(page);

    await P.run("title to the first room with taps", async () => {
      await G.toTitle(page, url);
      await G.expectFrame(page, "loadbtn", 1);  // nothing to continue on a first start
      await G.newGame(page);
      await G.tapAndRun(page, "Right_btn", 1000);
      await G.expectScreen(page, "f1");
    });

    await P.run("sound starts with the first touches and the rooms' music plays", async () => {
      const sound = await page.evaluate(() => [Kestrel.audio.state(), Kestrel.audio.playing()]);
      if (sound[0] !== "running" || !sound[1].includes("bgSound")) throw new Error(`sound: ${JSON.stringify(sound)}`);
    });

    await P.run("a phone held upright is asked to turn", async () => {
      const turn = () => page.evaluate(() => getComputedStyle(document.getElementById("turn")).display);
      await page.setViewportSize({ width: P.PHONE.height, height: P.PHONE.width });
      const upright = await turn();
      await page.setViewportSize(P.PHONE);
      if (upright !== "flex" || (await turn()) !== "none") throw new Error(`the turn screen: ${upright} upright`);
      await G.advance(page, 200);
      await G.expectScreen(page, "f1");
    });

    await P.run("a reload continues the saved game", async () => {
      await page.reload();
      await G.toTitle(page, url);
      await G.expectFrame(page, "loadbtn", 2);
      await G.tapAndRun(page, "loadbtn", 1500);
      await G.expectScreen(page, "f1");
    });

    await P.run("a continued game's items are in the strip and a tap selects one", async () => {
      // No pick-up is reachable in the rooms yet, so the items come in through the save, as a
      // player's would: the record is rewritten between the old page's last write and the new
      // page's first read.
      await page.addInitScript(([key]) => {
        if (sessionStorage.getItem("give-items")) return;
        sessionStorage.setItem("give-items", "1");
        const record = JSON.parse(localStorage.getItem(key));
        record.array = "[26,18]";
        record.wood_taken = "true";
        localStorage.setItem(key, JSON.stringify(record));
      }, [SAVE]);
      await page.reload();
      await G.toTitle(page, url);
      await G.tapAndRun(page, "loadbtn", 1500);
      await G.expectScreen(page, "f1");
      await G.expectFrame(page, "md26", 1);
      await G.expectFrame(page, "md18", 1);
      await G.tapAndRun(page, "md26", 300);
      await G.expectFrame(page, "md26", 2);
      await G.expectFrame(page, "ntxt", 26);  // its caption
      await G.tapAndRun(page, "md26", 300);
      await G.expectFrame(page, "md26", 1);
    });

    await P.run("offline after the first load the game still starts", async () => {
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: P.STEP_MS });
      await context.setOffline(true);
      try {
        await page.reload();
        await G.toTitle(page, url);
        await G.expectFrame(page, "loadbtn", 2);
        await G.tapAndRun(page, "loadbtn", 1500);
        await G.expectScreen(page, "f1");
      } finally {
        await context.setOffline(false);
      }
    });

    await P.run("every picture the scenes name is on the page", async () => {
      const missing = await page.evaluate(() => Kestrel.missingIcons());
      if (missing.length) throw new Error(`drawn as placeholders: ${[...new Set(missing)].join(", ")}`);
    });

    await P.run("no script errors on the page", async () => {
      if (errors.length) throw new Error(errors.join("\n"));
    });
  } finally {
    await browser.close();
  }
});
