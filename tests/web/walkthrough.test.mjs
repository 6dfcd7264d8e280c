// The walk button in a phone's browser: the first time its rewarded video, and when that closes
// the walkthrough opens as a page of the site, at the step the new game is at; after a step of
// play, with the network gone, the button opens it again from the offline cache at the next step,
// the step before it folded away.
import * as P from "./page.mjs";
import * as G from "./play.mjs";

// The walkthrough page the game opened: its address, the step it shows first, the steps shown.
async function walkthroughOf(popup) {
  await popup.waitForLoadState("load");
  return popup.evaluate(async () => {
    const shown = [...document.querySelectorAll(".step")].filter((s) => getComputedStyle(s).display !== "none");
    const here = document.querySelector(".step.here");
    const picture = here && here.querySelector("img");
    return {
      url: location.pathname + location.hash,
      here: here ? here.id : null,
      first: shown.length ? shown[0].id : null,
      steps: document.querySelectorAll(".step").length,
      // Fetched as the page fetches it (from the offline cache when there is no network).
      picture: picture ? await fetch(picture.src).then((r) => (r.ok ? r.blob() : null)).then((b) => (b ? b.size : 0)) : 0,
      answerOpen: [...document.querySelectorAll("details.answer")].some((d) => d.open),
    };
  });
}

function expectAt(seen, step) {
  const id = `step-${step}`;
  if (!seen.url.endsWith(`/pages/walkthrough/index.html#${id}`)) throw new Error(`opened ${seen.url}`);
  if (seen.here !== id || seen.first !== id) throw new Error(`shows ${seen.first} first, marks ${seen.here}`);
  if (seen.steps < 100) throw new Error(`only ${seen.steps} steps on the page`);
  if (!(seen.picture > 1000)) throw new Error(`the step's picture did not load (${seen.picture} bytes)`);
  if (seen.answerOpen) throw new Error("an answer shows unasked");
}

await G.withGamePage(async ({ url, page, context }) => {
  await P.run("the bulb's video closed opens the walkthrough at the first step", async () => {
    await G.toTitle(page, url);
    await G.newGame(page);
    await G.tapAndRun(page, "walk_btn", 300);
    const opened = context.waitForEvent("page");
    await G.tapAndRun(page, "vid_Btn", 500);
    await G.advance(page, 16000);  // the rewarded video plays fifteen seconds before its cross
    await G.closeOverlays(page);
    const popup = await opened;
    expectAt(await walkthroughOf(popup), 1);
    await popup.close();
  });

  await P.run("offline, after a step of play, the bulb opens it at the next step", async () => {
    // The flower pot's drawer opened: the first step of the solution.
    await G.tapAndRun(page, "d3", 600);
    await G.tapAndRun(page, "open2.mc", 600);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: P.STEP_MS });
    await context.setOffline(true);
    try {
      const opened = context.waitForEvent("page");
      await P.tap(page, "walk_btn");  // unlocked now: the page opens at once
      const popup = await opened;
      const seen = await walkthroughOf(popup);
      expectAt(seen, 2);
      await popup.close();
    } finally {
      await context.setOffline(false);
    }
  });
});
