// The game in a phone's browser, played with real taps: from the title page to the first room, an
// item picked up there, and the next room; a reload that continues the saved game with the item; a
// start with no network once the page has been loaded.
import * as P from "./page.mjs";
import * as G from "./play.mjs";

await G.withGamePage(async ({ url, page, context }) => {
  await P.run("title to the first room and an item picked up with taps", async () => {
    await G.toTitle(page, url);
    await G.expectFrame(page, "loadbtn", 1);  // nothing to continue on a first start
    await G.newGame(page);
    await G.expectInStrip(page, 1, false);
    // The candle holder: its spot, its little door, and the round stone behind it.
    await G.tapAndRun(page, "d7", 600);
    await G.tapAndRun(page, "open1.mc", 400);
    await G.tapAndRun(page, "open1.pt1", 2500);
    await G.expectInStrip(page, 1);
    await G.tapAndRun(page, "md1", 300);
    await G.expectFrame(page, "md1", 2);  // selected
    await G.expectFrame(page, "ntxt", 1);  // its caption
    await G.tapAndRun(page, "md1", 300);
    await G.expectFrame(page, "md1", 1);
    await G.tapAndRun(page, "Down_btn", 600);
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
    await G.expectInStrip(page, 1);  // the stone is still there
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
      await G.expectInStrip(page, 1);
    } finally {
      await context.setOffline(false);
    }
  });

  await P.run("every picture the scenes name is on the page", async () => {
    const missing = await page.evaluate(() => Kestrel.missingIcons());
    if (missing.length) throw new Error(`drawn as placeholders: ${[...new Set(missing)].join(", ")}`);
  });
});
