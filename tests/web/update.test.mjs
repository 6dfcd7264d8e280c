// A player who keeps the game offline still gets its next version: the build names the offline
// cache after the site's files, so a changed site is a new service worker, which the browser takes
// up on a load and which serves the new files from the load after.
import { execFileSync } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import * as P from "./page.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const copy = mkdtempSync(join(tmpdir(), "kestrel-site-"));

// The next version: a changed page, built as the build does it.
function release(title) {
  const page = join(copy, "index.html");
  writeFileSync(page, readFileSync(page, "utf8").replace(/<title>[^<]*<\/title>/, `<title>${title}</title>`));
  cpSync(join(root, "web/sw.js"), join(copy, "sw.js"));
  execFileSync("python3", [join(root, "scripts/web_site.py"), "--stamp", copy]);
}

const controlled = (page) => page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                                                  { timeout: P.STEP_MS });

try {
  cpSync(P.site, copy, { recursive: true });
  await P.withSite(async (url) => {
    const browser = await P.openBrowser();
    try {
      await P.run("a new version of the game reaches a browser that keeps the old one offline", async () => {
        const { page } = browser;
        await P.load(page, url);
        await controlled(page);
        const first = await page.evaluate(() => caches.keys());
        await page.reload();
        if ((await page.title()) !== "The Kestrel Tower") throw new Error(`the cached page: "${await page.title()}"`);

        release("The Kestrel Tower, next version");
        // The load after the release finds the new worker, which fills its cache and drops the old;
        // the load after that is the new version.
        await page.reload();
        const now = await P.waitFor(page, () => page.evaluate(() => caches.keys()),
                                    (keys) => keys.length === 1 && keys[0] !== first[0]);
        await page.reload();
        await P.load(page, url);
        const title = await page.title();
        if (title !== "The Kestrel Tower, next version") throw new Error(`after the release (caches ${first} then ${now}) the page is "${title}"`);
      });
    } finally {
      await browser.close();
    }
  }, copy);
} finally {
  rmSync(copy, { recursive: true, force: true });
}
