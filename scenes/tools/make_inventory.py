#!/usr/bin/env python3
"""Writes scenes/inventory/inventory.json from the item table in inventory/item_table.cpp.

The file holds the inventory strip `pannals` (arrows, the scrolling `content` with the slot markers
nn0.. and the item clips md1..md72), the caption `ntxt`, the pick-up sprite `called` and its burst
`drops`. Run it again after changing the item table:  python3 scenes/tools/make_inventory.py

Geometry (units of `pannals`, which the root places at stage (0, 50)):
  - the window of the strip (y 2..336, between the covers) shows five slots, 69.4 units apart, so
    one page is 347 units, the step of the arrows; slot k stands at (42, 31 + 69.4 k), slot 0 at
    stage (42, 81), near where the pick-up lands at (40, 90), and the fifth tile ends at 335, inside
    the window;
  - opaque covers over the top bar part of the strip (y -50..2) and its foot (y 336..430) hide the
    slots of the other pages, and take their touches, since the display tree does not clip;
  - an item clip is drawn centred on its origin, 54 units with its tile. Selected, the tile is lifted
    2 units over its shadow and ringed in the accent colour: the tile keeps its dark fill, so every
    icon keeps its contrast (at least 3:1 against both tiles, which the tests check);
  - an item that opens the inspection panel (InwArr of the game state) carries a small amber
    magnifier in its tile's top right corner, so a player looks at it closely on purpose;
  - `Up_Arr` pages on to later items, which lie further down the strip, so it stands at the foot of
    the strip and points down; `Down_Arr` pages back to earlier ones and stands at the top, pointing
    up.

How many slot markers: the most items a player can hold at once. A search over play orders of the
item table (every pick-up taken as soon as it can be, each use delayed as long as it can be) reaches
28 items held at once: the thirteen items lying free in the rooms, the seven behind plain openers,
and the rewards gathered before their uses, for instance the four toys, the five puzzle pieces and
the knife's three rewards all at the same time. 32 markers leave room to spare. The arrows reach
six pages (slots 0 to 29), so every one of those 28 is in reach.
"""
import json
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parents[2]
TABLE = ROOT / "inventory" / "item_table.cpp"
FIELDS = ROOT / "state" / "my_var_fields.h"
OUT = ROOT / "scenes" / "inventory" / "inventory.json"
ICONS = ROOT / "node_modules" / "@iconify-json" / "game-icons" / "icons.json"

SLOT_MARKERS = 32
SLOT_X = 42
SLOT_Y0 = 31
SLOT_PITCH = 69.4          # 347 / 5
ITEM_COUNT = 72

ROW = re.compile(r'\{(\d+), "(\w+)", "([^"]+)", "([a-z0-9-]+)", "(#[0-9a-f]{6})"\}')

# The item tile, normal and selected (lifted): fill, gradient end. Icons are checked against these.
TILE = ("#1c2438", "#121828")
TILE_SELECTED = ("#263050", "#1a2238")
ACCENT = "#ffc46b"
TILE_HALF = 27
LIFT = 2


def read_items():
    items = [dict(zip(("number", "flag", "caption", "icon", "colour"), m.groups()))
             for m in ROW.finditer(TABLE.read_text())]
    for i in items:
        i["number"] = int(i["number"])
    numbers = [i["number"] for i in items]
    if numbers != list(range(1, ITEM_COUNT + 1)):
        raise SystemExit(f"{TABLE}: expected items 1 to {ITEM_COUNT} in order, found {numbers}")
    if ICONS.exists():
        known = json.loads(ICONS.read_text())["icons"]
        missing = [i["icon"] for i in items if i["icon"] not in known]
        if missing:
            raise SystemExit(f"unknown icons: {missing}")
    return items


def inspectable_items():
    """The items the inspection panel shows, as the game state lists them (InwArr)."""
    m = re.search(r'X\(List, InwArr, \(List\{""((?:, \d+)+)\}\)', FIELDS.read_text())
    if not m:
        raise SystemExit(f"{FIELDS}: no InwArr list")
    return {int(n) for n in re.findall(r"\d+", m.group(1))}


def look_closer_mark(lift):
    """The mark in the tile's top right corner of an item that opens the inspection panel."""
    h = TILE_HALF
    x, y = h - 21, -h + 1 - lift
    return [{"ellipse": [x, y, 20, 20], "fill": ACCENT, "stroke": "#2a1a0a", "strokeWidth": 1.5},
            {"icon": "magnifying-glass", "box": [x + 4, y + 4, 12, 12], "fill": "#2a1a0a"}]


def badge(item, box):
    """The number drawn on the puzzle pieces, which share one picture and differ in colour."""
    m = re.match(r"Puzzle Piece (\d)", item["caption"])
    if not m:
        return []
    x, y, w, h = box
    return [{"text": m.group(1), "box": [x, y + h * 0.28, w, h * 0.44], "size": round(h * 0.36),
             "fill": "#1a1208", "align": "center", "bold": True}]


def item_symbol(item, inspectable=False):
    h = TILE_HALF
    mark = look_closer_mark if inspectable else (lambda lift: [])
    icon = {"icon": item["icon"], "box": [-22, -22, 44, 44], "fill": item["colour"]}
    lifted = dict(icon, box=[-22, -22 - LIFT, 44, 44])
    return {
        "frames": 2,
        "autoplay": False,
        "hit": [-h, -h, 2 * h, 2 * h],
        "art": [
            {"rect": [-h, -h, 2 * h, 2 * h], "fill": TILE[0], "to": TILE[1], "radius": 12,
             "stroke": "#ffffff33", "strokeWidth": 1, "frames": [1, 1]},
            dict(icon, frames=[1, 1]),
        ] + [dict(b, frames=[1, 1]) for b in badge(item, icon["box"]) + mark(0)] + [
            {"rect": [-h + 1, -h + 3, 2 * h - 2, 2 * h - 2], "fill": "#00000088", "radius": 12, "frames": [2, 2]},
            {"rect": [-h, -h - LIFT, 2 * h, 2 * h], "fill": TILE_SELECTED[0], "to": TILE_SELECTED[1],
             "radius": 12, "stroke": ACCENT, "strokeWidth": 3, "frames": [2, 2]},
            dict(lifted, frames=[2, 2]),
        ] + [dict(b, frames=[2, 2]) for b in badge(item, lifted["box"]) + mark(LIFT)],
    }


def scene(items):
    symbols = {}
    inspectable = inspectable_items()
    content_children = []
    for k in range(SLOT_MARKERS):
        content_children.append({"name": f"nn{k}", "symbol": "inv_slot", "x": SLOT_X,
                                 "y": round(SLOT_Y0 + SLOT_PITCH * k, 1)})
    for item in items:
        n = item["number"]
        symbols[f"inv_md{n}"] = item_symbol(item, n in inspectable)
        # Not held yet: off the strip, left of the stage.
        content_children.append({"name": f"md{n}", "symbol": f"inv_md{n}", "x": -500, "y": SLOT_Y0})

    symbols["inv_slot"] = {
        "frames": 2,
        "autoplay": False,
        "art": [
            {"rect": [-28, -28, 56, 56], "fill": "#ffffff0a", "radius": 13, "stroke": "#ffffff26",
             "strokeWidth": 1, "frames": [1, 1]},
            {"rect": [-30, -30, 60, 60], "fill": "#ffc46b40", "radius": 14, "stroke": ACCENT,
             "strokeWidth": 2, "frames": [2, 2]},
        ],
    }
    symbols["inv_content"] = {"children": content_children}
    symbols["pannals"] = {
        "hit": [0, 0, 84, 380],
        "art": [
            {"rect": [0, 0, 84, 380], "fill": "#1b2338", "to": "#0f1424", "horizontal": True},
            {"rect": [82, 0, 2, 380], "fill": "#f2a33a99"},
        ],
        "children": [
            {"name": "content", "symbol": "inv_content", "x": 0, "y": 0},
            # Covers over the neighbouring pages, then the arrows on them.
            {"name": "cover_top", "y": -50, "hit": [0, 0, 84, 52],
             "art": [{"rect": [0, 0, 84, 52], "fill": "#0d1222", "to": "#151c30"},
                     {"rect": [0, 49, 84, 2], "fill": "#f2a33a66"}]},
            {"name": "cover_foot", "y": 336, "hit": [0, 0, 84, 94],
             "art": [{"rect": [0, 0, 84, 94], "fill": "#141a2c", "to": "#0b0f1c"},
                     {"rect": [0, 0, 84, 2], "fill": "#f2a33a66"},
                     {"rect": [82, 0, 2, 44], "fill": "#f2a33a99"}]},
            # Up_Arr moves the strip up, bringing the later items from below: it points down.
            {"name": "Down_Arr", "symbol": "strip_up", "x": 18, "y": -47},
            {"name": "Up_Arr", "symbol": "strip_down", "x": 18, "y": 336},
        ],
    }
    for name, svg in (("strip_up", "art/chevron_up.svg"), ("strip_down", "art/chevron_down.svg")):
        symbols[name] = {"art": [
            {"rect": [0, 0, 48, 44], "fill": "#2b3550", "to": "#151b2c", "radius": 14,
             "stroke": "#f2a33a", "strokeWidth": 2},
            {"svg": svg, "box": [10, 8, 28, 28]}]}

    caption_art = [{"rect": [0, 0, 230, 34], "fill": "#0c1120cc", "radius": 17,
                    "stroke": "#f2a33a88", "strokeWidth": 1, "frames": [1, ITEM_COUNT]}]
    for item in items:
        n = item["number"]
        caption_art.append({"icon": item["icon"], "box": [10, 5, 24, 24], "fill": item["colour"],
                            "frames": [n, n]})
        caption_art.append({"text": item["caption"], "box": [40, 6, 182, 24], "size": 18,
                            "fill": "#ffffff", "align": "left", "bold": True, "wrap": False,
                            "frames": [n, n]})
    symbols["ntxt"] = {"frames": ITEM_COUNT + 1, "labels": {"end": ITEM_COUNT + 1},
                       "autoplay": False, "art": caption_art}

    called_art = [{"svg": "art/halo.svg", "box": [-60, -60, 120, 120]}]
    for item in items:
        n = item["number"]
        called_art.append({"icon": item["icon"], "box": [-52, -52, 104, 104],
                           "fill": item["colour"], "frames": [n, n]})
        called_art += [dict(b, frames=[n, n]) for b in badge(item, [-52, -52, 104, 104])]
    symbols["called"] = {"frames": ITEM_COUNT, "autoplay": False, "art": called_art}
    symbols["drops"] = {"art": [{"svg": "art/burst.svg", "box": [-90, -90, 180, 180]}]}
    return {"symbols": symbols}


def main():
    items = read_items()
    text = ("// Generated by scenes/tools/make_inventory.py from inventory/item_table.cpp: edit those.\n"
            "// The inventory strip, the item caption, the pick-up sprite and its burst of light.\n")
    text += json.dumps(scene(items), indent=1) + "\n"
    OUT.parent.mkdir(parents=True, exist_ok=True)
    OUT.write_text(text)
    print(f"wrote {OUT.relative_to(ROOT)}: {len(items)} items, {SLOT_MARKERS} slot markers")


if __name__ == "__main__":
    main()
