#!/usr/bin/env python3
"""Writes scenes/inventory/inventory.json and the item stickers scenes/art/sticker_*.svg from the
game's item table (inventory/item_table.cpp, read through escape-tables, see game_tables.py).

The file holds the inventory strip `pannals` (arrows, the scrolling `content` with the slot markers
nn0.. and the item clips md1..md72), the caption `ntxt`, the pick-up sprite `called` and its burst
`drops`. Run it again after changing the item table, through scenes/tools/regenerate.py.

Geometry (units of `pannals`, which the root places at stage (0, 50)):
  - the window of the strip (y 2..336, between the covers) shows five slots, 69.4 units apart, so
    one page is 347 units, the step of the arrows; slot k stands at (42, 31 + 69.4 k), slot 0 at
    stage (42, 81), near where the pick-up lands at (40, 90), and the fifth tile ends at 335, inside
    the window;
  - opaque covers over the top bar part of the strip (y -50..2) and its foot (y 336..430) hide the
    slots of the other pages, and take their touches, since the display tree does not clip;
  - an item clip is drawn centred on its origin, 50 units with its tile, its slot marker 52 (54 with
    its ring), so the fifth slot ends at 335.6, inside the window. Selected, the tile is lifted 2
    units over its shadow and ringed in the accent colour; it keeps its dark fill;
  - each picture is drawn as a sticker (scenes/art/sticker_*.svg, written here): the item's picture over a
    pale rim that follows its outline, so the outline stands out from the dark tile by 3:1 whatever
    the picture's own colours (the tests measure it on the painted pixels);
  - an item that opens the inspection panel (InwArr of the game state) carries a small amber
    magnifier in its tile's top right corner, so a player looks at it closely on purpose;
  - an item that stays held after a use the player has to see as done (the offerings, listed in
    inventory/item_marks.h, printed by escape-tables) carries a child `offered` in its tile's bottom right
    corner: empty on frame 1, a green tick on frame 2, which the inventory shows once the flag is set;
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
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import game_tables  # noqa: E402
from scene_files import ROOT, SOURCE  # noqa: E402

OUT = ROOT / "scenes" / "inventory" / "inventory.json"
PICTURE_SETS = SOURCE / "node_modules" / "@iconify-json"

SLOT_MARKERS = 32
SLOT_X = 42
SLOT_Y0 = 31
SLOT_PITCH = 69.4          # 347 / 5
ITEM_COUNT = game_tables.ITEM_COUNT

# The item tile, normal and selected (lifted): fill, gradient end. Icons are checked against these.
TILE = ("#1c2438", "#121828")
TILE_SELECTED = ("#222c46", "#161d30")
ACCENT = "#ffc46b"
TILE_HALF = 25
PICTURE_HALF = 21
MARKER_HALF = 26   # the slot marker's ring, stroke included 27: the fifth slot ends at 335.6
LIFT = 2


def read_items():
    items = game_tables.item_list()
    missing = [i["picture"] for i in items if not picture_exists(i["picture"])]
    if missing:
        raise SystemExit(f"unknown pictures: {missing}")
    return items


def picture_exists(picture):
    if picture.startswith("art/"):
        return (ROOT / "scenes" / picture).exists()
    prefix, _, name = picture.partition(":")
    file = PICTURE_SETS / prefix / "icons.json"
    return not file.exists() or name in json.loads(file.read_text())["icons"]


# The inventory draws each picture as a sticker: the picture over a pale rim that follows its
# outline, so that dark and light pictures alike stand out from the dark tile.
RIM = "#f4ead4"
RIM_WIDTH = 12         # in the pictures' 128-unit squares
STICKERS = "art"      # written as art/sticker_NN_caption.svg


def picture_body(picture):
    """The SVG elements of a picture in a 128 x 128 square."""
    if picture.startswith("art/"):
        text = (ROOT / "scenes" / picture).read_text()
        view = re.search(r'viewBox="([^"]+)"', text).group(1).split()
        inner = re.sub(r"^.*?<svg[^>]*>|</svg>\s*$", "", text, flags=re.S)
        x, y, w, h = (float(v) for v in view)
        return f'<g transform="scale({128 / w} {128 / h}) translate({-x} {-y})">{inner}</g>'
    prefix, _, name = picture.partition(":")
    icons = json.loads((PICTURE_SETS / prefix / "icons.json").read_text())
    return icons["icons"][name]["body"]


def silhouette(body):
    """The body as one flat shape in the rim's colour, RIM_WIDTH wider all round: each shape keeps
    its outline, a stroked line grows by the rim on both sides, definitions are left out."""
    body = re.sub(r"<(linearGradient|radialGradient|clipPath|mask)\b.*?</\1>", "", body, flags=re.S)

    def shape(m):
        tag, attrs, end = m.group(1), m.group(2), m.group(3)
        get = lambda name: (re.search(rf'\s{name}="([^"]*)"', attrs) or [None, None])[1]
        fill, stroke, width = get("fill"), get("stroke"), get("stroke-width")
        attrs = re.sub(r'\s(fill|stroke|stroke-width|opacity|fill-opacity|stroke-opacity|id|style)="[^"]*"', "", attrs)
        own = float(width) if stroke and stroke != "none" and width else (1 if stroke and stroke != "none" else 0)
        keep = ' fill="none"' if fill == "none" else ""
        return f'<{tag}{attrs}{keep} stroke-width="{own + RIM_WIDTH:g}"{end}'

    body = re.sub(r"<(path|rect|circle|ellipse|polygon|polyline|line)\b([^>]*?)(/?>)", shape, body)
    # Groups pass colours down to their shapes: the rim's own colours must reach them instead.
    return re.sub(r"<g\b([^>]*)>", lambda m: "<g" + re.sub(
        r'\s(fill|stroke|stroke-width|opacity|fill-opacity|stroke-opacity|style)="[^"]*"', "", m.group(1)) + ">", body)


def sticker(item):
    """Writes the item's sticker and gives its path below the scenes folder."""
    body = picture_body(item["picture"])
    pad = RIM_WIDTH / 2 + 1
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{-pad} {-pad} {128 + 2 * pad} {128 + 2 * pad}">'
           f'<g fill="{RIM}" stroke="{RIM}" stroke-width="{RIM_WIDTH}" stroke-linejoin="round">{silhouette(body)}</g>'
           f"{body}</svg>\n")
    slug = re.sub(r"[^a-z0-9]+", "_", item["caption"].lower()).strip("_")
    path = f"{STICKERS}/sticker_{item['number']:02d}_{slug}.svg"
    (ROOT / "scenes" / path).write_text(svg)
    return path


def picture(item, box, **extra):
    """An item's sticker as an art piece."""
    return dict({"svg": item["sticker"], "box": box}, **extra)


def inspectable_items():
    """The items the inspection panel shows, as the game state lists them (InwArr)."""
    return game_tables.INSPECTABLE


def look_closer_mark(lift):
    """The mark in the tile's top right corner of an item that opens the inspection panel."""
    h = TILE_HALF
    x, y = h - 21, -h + 1 - lift
    return [{"ellipse": [x, y, 20, 20], "fill": ACCENT, "stroke": "#2a1a0a", "strokeWidth": 1.5},
            {"icon": "magnifying-glass", "box": [x + 4, y + 4, 12, 12], "fill": "#2a1a0a"}]


def marked_items():
    """The items whose tile shows a tick once used (inv::kItemMarks, as escape-tables prints it)."""
    found = set(game_tables.MARKED)
    if not found:
        raise SystemExit("the tables hold no item marks")
    return found


def offered_mark():
    """The tick shown over the tile's bottom right corner of an offered item (frame 2)."""
    return {"frames": 2, "autoplay": False, "art": [
        {"ellipse": [-10, -10, 20, 20], "fill": "#6fd47e", "stroke": "#0e2a14", "strokeWidth": 1.5,
         "frames": [2, 2]},
        {"icon": "check-mark", "box": [-6, -6, 12, 12], "fill": "#0e2a14", "frames": [2, 2]}]}


def badge(item, box):
    """The number drawn on the puzzle pieces, which share one picture and differ in colour."""
    m = re.match(r"Puzzle Piece (\d)", item["caption"])
    if not m:
        return []
    x, y, w, h = box
    return [{"text": m.group(1), "box": [x, y + h * 0.28, w, h * 0.44], "size": max(16, round(h * 0.36)),
             "fill": "#1a1208", "align": "center", "bold": True}]


def item_symbol(item, inspectable=False, marked=False):
    h = TILE_HALF
    mark = look_closer_mark if inspectable else (lambda lift: [])
    pic = picture(item, [-PICTURE_HALF, -PICTURE_HALF, 2 * PICTURE_HALF, 2 * PICTURE_HALF])
    lifted = dict(pic, box=[-PICTURE_HALF, -PICTURE_HALF - LIFT, 2 * PICTURE_HALF, 2 * PICTURE_HALF])
    symbol = {
        "frames": 2,
        "autoplay": False,
        "hit": [-h, -h, 2 * h, 2 * h],
        "art": [
            {"rect": [-h, -h, 2 * h, 2 * h], "fill": TILE[0], "to": TILE[1], "radius": 11,
             "stroke": "#ffffff33", "strokeWidth": 1, "frames": [1, 1]},
            dict(pic, frames=[1, 1]),
        ] + [dict(b, frames=[1, 1]) for b in badge(item, pic["box"]) + mark(0)] + [
            {"rect": [-h + 1, -h + 2, 2 * h - 2, 2 * h - 2], "fill": "#00000088", "radius": 11, "frames": [2, 2]},
            {"rect": [-h, -h - LIFT, 2 * h, 2 * h], "fill": TILE_SELECTED[0], "to": TILE_SELECTED[1],
             "radius": 11, "stroke": ACCENT, "strokeWidth": 2, "frames": [2, 2]},
            dict(lifted, frames=[2, 2]),
        ] + [dict(b, frames=[2, 2]) for b in badge(item, lifted["box"]) + mark(LIFT)],
    }
    if marked:
        symbol["children"] = [{"name": "offered", "symbol": "inv_offered", "x": h - 10, "y": h - 10,
                               "mouseEnabled": False}]
    return symbol


def scene(items):
    symbols = {}
    inspectable = inspectable_items()
    marked = marked_items()
    symbols["inv_offered"] = offered_mark()
    content_children = []
    for k in range(SLOT_MARKERS):
        content_children.append({"name": f"nn{k}", "symbol": "inv_slot", "x": SLOT_X,
                                 "y": round(SLOT_Y0 + SLOT_PITCH * k, 1)})
    for item in items:
        n = item["number"]
        symbols[f"inv_md{n}"] = item_symbol(item, n in inspectable, n in marked)
        # Not held yet: off the strip, left of the stage.
        content_children.append({"name": f"md{n}", "symbol": f"inv_md{n}", "x": -500, "y": SLOT_Y0})

    symbols["inv_slot"] = {
        "frames": 2,
        "autoplay": False,
        "art": [
            {"rect": [-MARKER_HALF, -MARKER_HALF, 2 * MARKER_HALF, 2 * MARKER_HALF], "fill": "#ffffff0a",
             "radius": 12, "stroke": "#ffffff26", "strokeWidth": 1, "frames": [1, 1]},
            {"rect": [-MARKER_HALF, -MARKER_HALF, 2 * MARKER_HALF, 2 * MARKER_HALF], "fill": "#ffc46b40",
             "radius": 12, "stroke": ACCENT, "strokeWidth": 2, "frames": [2, 2]},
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
        caption_art.append(picture(item, [8, 3, 28, 28], frames=[n, n]))
        caption_art.append({"text": item["caption"], "box": [40, 6, 182, 24], "size": 18,
                            "fill": "#ffffff", "align": "left", "bold": True, "wrap": False,
                            "frames": [n, n]})
    symbols["ntxt"] = {"frames": ITEM_COUNT + 1, "labels": {"end": ITEM_COUNT + 1},
                       "autoplay": False, "art": caption_art}

    called_art = [{"svg": "art/halo.svg", "box": [-60, -60, 120, 120]}]
    for item in items:
        n = item["number"]
        called_art.append(picture(item, [-52, -52, 104, 104], frames=[n, n]))
        called_art += [dict(b, frames=[n, n]) for b in badge(item, [-52, -52, 104, 104])]
    symbols["called"] = {"frames": ITEM_COUNT, "autoplay": False, "art": called_art}
    symbols["drops"] = {"art": [{"svg": "art/burst.svg", "box": [-90, -90, 180, 180]}]}
    return {"symbols": symbols}


def main():
    items = read_items()
    (ROOT / "scenes" / STICKERS).mkdir(parents=True, exist_ok=True)
    for old in (ROOT / "scenes" / STICKERS).glob("sticker_*.svg"):
        old.unlink()
    for item in items:
        item["sticker"] = sticker(item)
    text = ("// Generated by scenes/tools/make_inventory.py from inventory/item_table.cpp: edit those.\n"
            "// The inventory strip, the item caption, the pick-up sprite and its burst of light.\n")
    text += json.dumps(scene(items), indent=1) + "\n"
    OUT.parent.mkdir(parents=True, exist_ok=True)
    OUT.write_text(text)
    print(f"wrote {OUT.relative_to(ROOT)}: {len(items)} items, {SLOT_MARKERS} slot markers")


if __name__ == "__main__":
    main()
