// The saved game in the browser's storage is read key by key, as on the desktop: values that do
// not decode are missing fields, the rest continues, and every such value is written back as it
// was; a record that is no JSON object at all is copied aside before the game starts empty.
import * as P from "./page.mjs";
import * as G from "./play.mjs";

const KEY = "kestrel-tower/kestrel06";

// Storage is set from another page of the site, so that no running game writes over it on its way out.
async function setStorage(page, url, items) {
  await page.goto(url + "manifest.webmanifest");
  await page.evaluate((items) => {
    localStorage.clear();
    for (const [k, v] of Object.entries(items)) localStorage.setItem(k, v);
  }, items);
}

const deep = "[".repeat(65) + "]".repeat(65);
const unreadable = {
  zz: "4294967296",
  big: "1e400",
  nul: "null",
  obj: "{}",
  deep,
  surrogate: '"\\ud800"',
  empty: "",
  number: 7,
  list: [1, 2],
};

await P.withSite(async (url) => {
  const browser = await P.openBrowser();
  const { page } = browser;
  try {
    await G.fakeClock(page);

    await P.run("values that cannot be read are missing fields; the game continues and keeps them", async () => {
      await setStorage(page, url, { [KEY]: JSON.stringify({ lastFrame: "5", ...unreadable }) });
      await G.toTitle(page, url);
      await G.expectFrame(page, "loadbtn", 2);
      await G.tapAndRun(page, "loadbtn", 1500);
      await G.expectScreen(page, "f1");
      await page.reload();  // the game saves on its way out
      await P.load(page, url);
      const record = JSON.parse(await page.evaluate((k) => localStorage.getItem(k), KEY));
      if (!("score" in record)) throw new Error(`no save was written: ${Object.keys(record)}`);
      if (record.lastFrame !== "5") throw new Error(`lastFrame ${record.lastFrame}`);
      for (const [k, v] of Object.entries(unreadable))
        if (JSON.stringify(record[k]) !== JSON.stringify(v))
          throw new Error(`'${k}' was ${JSON.stringify(v)}, now ${JSON.stringify(record[k])}`);
    });

    await P.run("a record that is no JSON object is copied aside and the game starts empty", async () => {
      await setStorage(page, url, { [KEY]: '{"lastFrame": "5", ' });
      await G.toTitle(page, url);
      await G.expectFrame(page, "loadbtn", 1);
      const aside = await page.evaluate((k) => localStorage.getItem(k + ".damaged-1"), KEY);
      if (aside !== '{"lastFrame": "5", ') throw new Error(`aside: ${aside}`);
    });
  } finally {
    await browser.close();
  }
});
