// What a phone's home screen and a desktop browser take from the page: the manifest's icons (PNG
// 192 and 512, a maskable one) and the apple-touch-icon load as the pictures they say they are;
// the "turn your phone" screen shows on a phone held upright and never in a tall desktop window;
// and the whole download stays small.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import * as P from "./page.mjs";

await P.withSite(async (url) => {
  await P.run("the manifest's icons and the apple-touch-icon load at their sizes", async () => {
    const browser = await P.openBrowser();
    try {
      const { page } = browser;
      await P.load(page, url);
      const found = await page.evaluate(async () => {
        const href = document.querySelector('link[rel="manifest"]').href;
        const manifest = await (await fetch(href)).json();
        const size = async (src) => {
          const answer = await fetch(new URL(src, href));
          if (!answer.ok) return `${src}: ${answer.status}`;
          const image = await createImageBitmap(await answer.blob());
          return `${image.width}x${image.height}`;
        };
        const icons = [];
        for (const icon of manifest.icons)
          icons.push({ ...icon, seen: icon.type === "image/png" ? await size(icon.src) : (await fetch(new URL(icon.src, href))).status });
        const apple = document.querySelector('link[rel="apple-touch-icon"]');
        return { id: manifest.id, icons, apple: apple ? await size(apple.getAttribute("href")) : null };
      });
      if (!found.id) throw new Error("the manifest has no id");
      const png = (purpose, sizes) => found.icons.find((i) => i.type === "image/png" && i.purpose === purpose && i.sizes === sizes);
      for (const [purpose, sizes] of [["any", "192x192"], ["any", "512x512"], ["maskable", "512x512"]]) {
        const icon = png(purpose, sizes);
        if (!icon) throw new Error(`no ${purpose} PNG icon of ${sizes}: ${JSON.stringify(found.icons)}`);
        if (icon.seen !== sizes) throw new Error(`${icon.src} loads as ${icon.seen}, not ${sizes}`);
      }
      for (const icon of found.icons.filter((i) => i.type !== "image/png"))
        if (icon.seen !== 200) throw new Error(`${icon.src}: ${icon.seen}`);
      if (found.apple !== "180x180") throw new Error(`apple-touch-icon: ${found.apple}`);
    } finally {
      await browser.close();
    }
  });

  const cases = [
    { what: "a phone held upright", viewport: { width: 390, height: 844 }, touch: true, turn: true },
    { what: "a phone on its side", viewport: P.PHONE, touch: true, turn: false },
    { what: "a tall desktop window", viewport: { width: 880, height: 1000 }, touch: false, turn: false },
  ];
  for (const c of cases)
    await P.run(`"turn your phone" on ${c.what}: ${c.turn ? "shown" : "not shown"}`, async () => {
      const browser = await P.openBrowser(c.viewport, c.touch);
      try {
        const { page } = browser;
        await P.load(page, url);
        const shown = await page.evaluate(() => getComputedStyle(document.getElementById("turn")).display !== "none");
        if (shown !== c.turn) throw new Error(`the turn screen is ${shown ? "shown" : "hidden"}`);
      } finally {
        await browser.close();
      }
    });
});

// The download a first visit makes: every file the offline cache keeps, compressed as a web server
// would send it. The figure is printed for the release notes; the budget is 0.8 MB.
await P.run("the whole site downloads in under 0.8 MB compressed", async () => {
  const files = JSON.parse(readFileSync(join(P.site, "files.json"), "utf8"));
  let raw = 0, packed = 0;
  for (const f of files) {
    const bytes = readFileSync(join(P.site, f));
    raw += bytes.length;
    packed += gzipSync(bytes, { level: 9 }).length;
  }
  console.log(`     ${files.length} files: ${(raw / 1e6).toFixed(2)} MB, ${(packed / 1e6).toFixed(3)} MB compressed`);
  if (packed > 0.8e6) throw new Error(`${(packed / 1e6).toFixed(3)} MB compressed`);
});
