#!/usr/bin/env python3
"""Cuts the pictures the game uses out of the icon sets it draws from.

An icon is named in the scene files ("icon": "lantern-flame") and in the item table and the house
adverts' code, either bare, from the game-icons set, or as SET:NAME from another Iconify set
installed by npm (node_modules/@iconify-json/SET). For each set in use this writes, into OUT, the
subset holding only the icons named: game-icons as icons.json, any other set as SET.json, with the
set's licence and author kept in its "info".

  icon_subset.py ROOT OUT     prints what it wrote
"""
import json
import pathlib
import re
import sys

DEFAULT_SET = "game-icons"
# Who made each set, as its licence asks to be told; the set's own info.json names the rest.
AUTHORS = {
    "game-icons": "Lorc, Delapouite and contributors (game-icons.net)",
    "noto": "Google (Noto Emoji)",
}
NAME = r"[a-z0-9]+(?:-[a-z0-9]+)*"


def set_file(root, prefix):
    return root / "node_modules/@iconify-json" / prefix / "icons.json"


def named_icons(root):
    """{set: {name, ...}} of every icon the game names."""
    wanted = {}

    def add(ref):
        prefix, _, name = ref.rpartition(":")
        wanted.setdefault(prefix or DEFAULT_SET, set()).add(name)

    for scene in sorted((root / "scenes").rglob("*.json")):
        for ref in re.findall(r'"icon"\s*:\s*"((?:' + NAME + r':)?' + NAME + r')"', scene.read_text()):
            add(ref)
    # The item table and the house adverts name their pictures in code: every quoted word there
    # that is a picture of a set ("clockwork" as well as "lantern-flame", "noto:violin").
    sources = sorted((root / "inventory").glob("*.cpp")) + [root / "platform/local_ads.cpp",
                                                            root / "platform/local_rating.cpp"]
    words = set()
    for source in sources:
        if source.exists():
            words.update(re.findall(r'"((?:' + NAME + r':)?' + NAME + r')"', source.read_text()))
    return wanted, words


def subset(root, out, licence_name="LICENSE"):
    root, out = pathlib.Path(root), pathlib.Path(out)
    wanted, words = named_icons(root)
    sets = {}
    for word in words:
        prefix, _, name = word.rpartition(":")
        prefix = prefix or DEFAULT_SET
        if set_file(root, prefix).exists():
            sets.setdefault(prefix, json.loads(set_file(root, prefix).read_text()))
            full = sets[prefix]
            if name in full["icons"] or name in full.get("aliases", {}):
                wanted.setdefault(prefix, set()).add(name)
    out.mkdir(parents=True, exist_ok=True)
    written, notices = {}, []
    for prefix, names in sorted(wanted.items()):
        path = set_file(root, prefix)
        if not path.exists():
            sys.exit(f"icon_subset: the scenes name icons of the set '{prefix}', which is not installed ({path})")
        full = sets.get(prefix) or json.loads(path.read_text())
        aliases = full.get("aliases", {})
        icons, missing = {}, []
        for name in sorted(names):
            real = aliases.get(name, {}).get("parent", name)
            if real in full["icons"]:
                icons[name] = full["icons"][real]
            else:
                missing.append(name)
        if missing:
            sys.exit(f"icon_subset: the set '{prefix}' has no icon {', '.join(missing)}")
        info_file = path.parent / "info.json"
        info = full.get("info") or (json.loads(info_file.read_text()) if info_file.exists() else {})
        cut = {"prefix": full.get("prefix", prefix), "info": info, "icons": icons,
               "width": full.get("width", 512 if prefix == DEFAULT_SET else 16),
               "height": full.get("height", 512 if prefix == DEFAULT_SET else 16)}
        name = "icons.json" if prefix == DEFAULT_SET else f"{prefix}.json"
        (out / name).write_text(json.dumps(cut, separators=(",", ":")))
        written[name] = len(icons)
        licence = info.get("license", {})
        notices.append(f"{name}: {len(icons)} pictures of the {info.get('name', prefix)} icon set ({prefix}),\n"
                       f"  by {AUTHORS.get(prefix, info.get('author', {}).get('name', 'its authors'))},\n"
                       f"  licensed {licence.get('title', 'as its package says')}"
                       f"{' (' + licence['spdx'] + ')' if 'spdx' in licence else ''}"
                       f"{': ' + licence['url'] if 'url' in licence else ''}\n")
    (out / licence_name).write_text("The Kestrel Tower's pictures of items and objects, cut out of these icon sets:\n\n"
                                 + "\n".join(notices))
    return written


if __name__ == "__main__":
    for name, count in subset(sys.argv[1], sys.argv[2]).items():
        print(f"icon_subset: {name}: {count} pictures")
