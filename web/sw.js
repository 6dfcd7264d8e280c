// Keeps the game's files so that it starts with no network once it has loaded: every file of the
// page is cached on install, and each request is answered from the cache first.
// The build ends the cache's name with a digest of the site's files, so a new version of the game
// is a new worker: the browser installs it beside the old, and its first load after that is new.
const CACHE = "kestrel-tower-build";
// files.json, written by the build, lists the art of the rooms beside the program's own files;
// they are fetched past the browser's own cache, which may still hold the old version's.
self.addEventListener("install", (event) => {
  event.waitUntil(fetch("files.json", { cache: "no-store" }).then((r) => r.json())
    .then((files) => caches.open(CACHE).then((cache) =>
      cache.addAll(["./", ...files].map((f) => new Request(f, { cache: "reload" })))))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET" || new URL(event.request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const hit = await cache.match(event.request, { ignoreSearch: true });
    if (hit) return hit;
    const answer = await fetch(event.request);
    if (answer.ok) cache.put(event.request, answer.clone());
    return answer;
  }));
});
