#!/usr/bin/env python3
"""Writes the web build's data files into the site folder.

icons.json: the pictures the game uses, cut out of the icon set. The full set is 6 MB of four
thousand pictures, of which the game draws under two hundred: the icons named in the scene files,
in the item table and in the house adverts.
files.json: every file of the site, for the offline cache of the service worker.

  web_site.py ROOT SITE

Once the program is built, the service worker's cache is named after a digest of those files, so
that a changed game reaches a browser that keeps the old one offline:

  web_site.py --stamp SITE
"""
import hashlib
import json
import pathlib
import re
import sys

CACHE_LINE = 'const CACHE = "kestrel-tower-build";'


def stamp(site):
    # The game's own pages (the walkthrough and its pictures) are made after files.json: they are
    # kept offline too, so the walkthrough opens from the game with no network.
    files = json.loads((site / "files.json").read_text())
    pages = sorted(str(p.relative_to(site)) for p in (site / "pages").rglob("*") if p.is_file()) \
        if (site / "pages").is_dir() else []
    files += [p for p in pages if p not in files]
    (site / "files.json").write_text(json.dumps(files))
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (site / name).read_bytes())
    worker = site / "sw.js"
    text = worker.read_text()
    if CACHE_LINE not in text:
        sys.exit(f"web_site: {worker} has no line {CACHE_LINE}")
    worker.write_text(text.replace(CACHE_LINE, f'const CACHE = "kestrel-tower-{digest.hexdigest()[:16]}";'))


if sys.argv[1] == "--stamp":
    stamp(pathlib.Path(sys.argv[2]))
    sys.exit(0)

root = pathlib.Path(sys.argv[1])
site = pathlib.Path(sys.argv[2])
site.mkdir(parents=True, exist_ok=True)
icon_set = json.loads((root / "node_modules/@iconify-json/game-icons/icons.json").read_text())

aliases = icon_set.get("aliases", {})
names = set()
for scene in (root / "scenes").rglob("*.json"):
    names.update(re.findall(r'"icon"\s*:\s*"([a-z0-9-]+)"', scene.read_text()))
# The item table and the house adverts name their pictures in code: every quoted word there that
# is a picture of the set ("clockwork" as well as "lantern-flame").
for source in list((root / "inventory").glob("*.cpp")) + [root / "platform/local_ads.cpp", root / "platform/local_rating.cpp"]:
    names.update(n for n in re.findall(r'"([a-z0-9]+(?:-[a-z0-9]+)*)"', source.read_text())
                 if n in icon_set["icons"] or n in aliases)

icons = {}
for name in sorted(names):
    real = aliases.get(name, {}).get("parent", name)
    if real in icon_set["icons"]:
        icons[name] = icon_set["icons"][real]
subset = {"prefix": icon_set.get("prefix", "game-icons"), "icons": icons,
          "width": icon_set.get("width", 512), "height": icon_set.get("height", 512)}
(site / "icons.json").write_text(json.dumps(subset, separators=(",", ":")))

files = ["index.html", "game.js", "kestrel.js", "kestrel.wasm", "kestrel.data", "icons.json",
         "manifest.webmanifest", "icon.svg", "fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf"]
files += sorted("scenes/art/" + p.name for p in (root / "scenes/art").glob("*.svg"))
(site / "files.json").write_text(json.dumps(files))
print(f"web_site: {len(icons)} pictures ({(site / 'icons.json').stat().st_size // 1024} KB), {len(files)} files to keep offline")
