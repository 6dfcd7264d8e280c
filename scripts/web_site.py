#!/usr/bin/env python3
"""Writes the web build's data files into the site folder.

icons.json (and SET.json for a further icon set): the pictures the game uses, cut out of the icon
sets by icon_subset.py, with their LICENSE. The full game-icons set is 6 MB of four thousand
pictures, of which the game draws under two hundred.
files.json: every file of the site, for the offline cache of the service worker.

  web_site.py ROOT SITE

Once the program is built, the service worker's cache is named after a digest of those files, so
that a changed game reaches a browser that keeps the old one offline:

  web_site.py --stamp SITE

The program's own copy of the scenes, packed into kestrel.data, with the pictures left empty:

  web_site.py --pack-scenes SCENES OUT
"""
import hashlib
import json
import pathlib
import sys

CACHE_LINE = 'const CACHE = "kestrel-tower-build";'


def stamp(site):
    # The game's own pages (the walkthrough) are made after files.json. Their text is kept offline
    # too, so the walkthrough opens from the game with no network; its pictures of the places, two
    # thirds of the site, are not part of a first visit: the worker keeps each once it is shown.
    files = json.loads((site / "files.json").read_text())
    pages = sorted(str(p.relative_to(site)) for p in (site / "pages").rglob("*")
                   if p.is_file() and p.suffix not in (".jpg", ".png")) if (site / "pages").is_dir() else []
    files += [p for p in pages if p not in files]
    (site / "files.json").write_text(json.dumps(files))
    # The digest covers the pictures as well, so a walkthrough drawn anew is a new version.
    pictures = sorted(str(p.relative_to(site)) for p in (site / "pages").rglob("*")
                      if p.is_file() and p.suffix in (".jpg", ".png")) if (site / "pages").is_dir() else []
    digest = hashlib.sha256()
    for name in files + pictures:
        digest.update(name.encode() + b"\0" + (site / name).read_bytes())
    worker = site / "sw.js"
    text = worker.read_text()
    if CACHE_LINE not in text:
        sys.exit(f"web_site: {worker} has no line {CACHE_LINE}")
    worker.write_text(text.replace(CACHE_LINE, f'const CACHE = "kestrel-tower-{digest.hexdigest()[:16]}";'))


def pack_scenes(scenes, out):
    """The scenes folder as the program reads it: the scene files whole, and each picture as an
    empty file of its name. The program only checks that a picture is there; the page draws it from
    the site's own copy, so packing its drawing too would send every picture twice."""
    import shutil
    shutil.rmtree(out, ignore_errors=True)
    for source in sorted(scenes.rglob("*")):
        rest = source.relative_to(scenes)
        if not source.is_file() or rest.parts[0] == "tools" or source.suffix in (".py", ".md"):
            continue
        target = out / rest
        target.parent.mkdir(parents=True, exist_ok=True)
        if source.suffix == ".svg":
            target.write_bytes(b"")
        else:
            shutil.copyfile(source, target)
    (out / "root.json").touch()  # the build's sign that the pack is new


if sys.argv[1] == "--pack-scenes":
    pack_scenes(pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3]))
    sys.exit(0)

if sys.argv[1] == "--stamp":
    stamp(pathlib.Path(sys.argv[2]))
    sys.exit(0)

root = pathlib.Path(sys.argv[1])
site = pathlib.Path(sys.argv[2])
site.mkdir(parents=True, exist_ok=True)
sys.path.insert(0, str(pathlib.Path(__file__).parent))
import icon_subset  # noqa: E402

written = icon_subset.subset(root, site, "icons-LICENSE.txt")
# The page reads one file of pictures: each colour set's cut joins the glyphs' under "SET:NAME",
# carrying its own size, since the sets are drawn on grids of different sizes.
glyphs_file = site / "icons.json"
merged = json.loads(glyphs_file.read_text()) if glyphs_file.exists() else {"prefix": "game-icons", "icons": {},
                                                                          "width": 512, "height": 512}
for name in sorted(written):
    if name == "icons.json":
        continue
    cut_file = site / name
    cut = json.loads(cut_file.read_text())
    for icon, body in cut["icons"].items():
        merged["icons"][f"{cut['prefix']}:{icon}"] = dict(body, width=body.get("width", cut["width"]),
                                                         height=body.get("height", cut["height"]))
    cut_file.unlink()
glyphs_file.write_text(json.dumps(merged, separators=(",", ":")))
pictures = ["icons.json"]

files = ["index.html", "game.js", "kestrel.js", "kestrel.wasm", "kestrel.data", "manifest.webmanifest",
         "icon.svg", "icon-192.png", "icon-512.png", "icon-maskable-512.png", "apple-touch-icon.png",
         "fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf", "fonts/LICENSE", "LICENSE", "icons-LICENSE.txt"] + pictures
files += sorted("scenes/art/" + p.name for p in (root / "scenes/art").glob("*.svg"))
(site / "files.json").write_text(json.dumps(files))
print(f"web_site: {sum(written.values())} pictures in {', '.join(pictures)}, {len(files)} files to keep offline")
