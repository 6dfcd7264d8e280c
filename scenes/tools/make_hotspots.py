#!/usr/bin/env python3
"""Draws the room hotspots and the close-up views, and places every hotspot where
scenes/placement.md says it stands.

Reads the hotspot table (hotspots/hotspot_table.cpp), the item table (inventory/item_table.cpp),
the spots' hit areas (scenes/spots/*.json) and the placement table, and writes
  scenes/hotspots/<room>.json   one symbol hs_<name> per row of the table
  scenes/closeups/<room>.json   the close-up views m<k>, a scene of the object with its hotspots
  scenes/rooms/<room>.json      only the "children" list of the room view (displays, pictures,
                                the passage); the room's art is left as it stands
Children and symbols that others placed in those files (puzzles, set pieces, the final door) are
kept as they stand. Run from the repository root: python3 scenes/tools/make_hotspots.py
"""
import json
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ROOMS = ["main", "f1", "f2", "f3", "f4", "f5", "f6", "f7"]

# ---- colour ---------------------------------------------------------------------------------

def rgb(c):
    c = c.lstrip("#")
    return [int(c[i:i + 2], 16) for i in (0, 2, 4)]

def hexc(v):
    return "#" + "".join("%02x" % max(0, min(255, int(round(x)))) for x in v)

def lum(c):
    def ch(x):
        x /= 255.0
        return x / 12.92 if x <= 0.03928 else ((x + 0.055) / 1.055) ** 2.4
    r, g, b = rgb(c)
    return 0.2126 * ch(r) + 0.7152 * ch(g) + 0.0722 * ch(b)

def contrast(a, b):
    la, lb = sorted((lum(a), lum(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)

def mix(a, b, t):
    A, B = rgb(a), rgb(b)
    return hexc([A[i] + (B[i] - A[i]) * t for i in range(3)])

def against(fg, bg, ratio=3.2):
    """fg moved towards black or white until it stands out from bg by `ratio`."""
    toward = "#000000" if lum(bg) > 0.35 else "#ffffff"
    t = 0.0
    out = fg
    while contrast(out, bg) < ratio and t < 1:
        t += 0.05
        out = mix(fg, toward, t)
    return out

# ---- data read from the game --------------------------------------------------------------

def strip_comments(text):
    out, i, n, in_str = [], 0, len(text), False
    while i < n:
        c = text[i]
        if in_str:
            out.append(c)
            if c == "\\":
                out.append(text[i + 1]); i += 1
            elif c == '"':
                in_str = False
        elif c == '"':
            in_str = True; out.append(c)
        elif text.startswith("//", i):
            while i < n and text[i] != "\n": i += 1
            continue
        elif text.startswith("/*", i):
            i = text.index("*/", i) + 2; continue
        else:
            out.append(c)
        i += 1
    return "".join(out)

def load_json(path):
    with open(path) as f:
        return json.loads(strip_comments(f.read()))

def items():
    text = open(os.path.join(ROOT, "inventory/item_table.cpp")).read()
    out = {}
    for m in re.finditer(r'\{(\d+), "(\w+)", "([^"]*)", "([\w:./-]+)", "(#[0-9a-fA-F]{6})"\}', text):
        out[int(m.group(1))] = {"flag": m.group(2), "caption": m.group(3), "icon": m.group(4), "colour": m.group(5)}
    return out

ITEMS = items()
BY_FLAG = {v["flag"]: k for k, v in ITEMS.items()}

def rows():
    text = open(os.path.join(ROOT, "hotspots/hotspot_table.cpp")).read()
    out = {}
    def s(x):
        return x.strip().strip('"') if x.strip() not in ("{}", "0") else ""
    for m in re.finditer(r'useItem\("(\w+)", (\d+), (\d+), ("?\w*"?|\{\}), (\d+), (\d+)\)(?:, Variant::(\w+))?(?:, \w+)?(?:, "(\w+)")?', text):
        out[m.group(1)] = {"kind": "use", "item": int(m.group(2)), "reward": int(m.group(3)), "retire": int(m.group(5)),
                           "unlock": int(m.group(6)), "variant": m.group(7) or "Plain", "target": m.group(8) or "mc"}
    for m in re.finditer(r'opener\("(\w+)", (\d+), (\d+), "(\w+)", (\d+)\)', text):
        out[m.group(1)] = {"kind": "anim" if int(m.group(2)) else "instant", "unlock": int(m.group(2)),
                           "reward": int(m.group(3)), "retire": int(m.group(5))}
    for m in re.finditer(r'pickUp\("(\w+)", (\d+)(?:, (\d+))?\)', text):
        out[m.group(1)] = {"kind": "pickup", "reward": int(m.group(2)), "retire": int(m.group(3) or 0)}
    for m in re.finditer(r'display\("(\w+)", "(\w+)", (\w+), ("\w*"|\{\})(?:, ("\w*"|\{\}))?(?:, ("\w*"|\{\}))?(?:, ("\w*"|\{\}))?\)', text):
        out[m.group(1)] = {"kind": "display", "flag": m.group(2), "form": m.group(3), "label": s(m.group(4)),
                           "hide1": s(m.group(5) or "{}"), "hide2": s(m.group(6) or "{}"), "flag2": s(m.group(7) or "{}")}
    for m in re.finditer(r'picture\("(\w+)", "(\w+)"\)', text):
        out[m.group(1)] = {"kind": "picture", "flag": m.group(2)}
    out["passage"] = {"kind": "passage"}
    return out

ROWS = rows()

def placement():
    """(room, spot) -> (what the spot is, names of the rows it holds) and room -> room-view rows."""
    text = open(os.path.join(ROOT, "scenes/placement.md")).read()
    spots, views = {}, {}
    section = None
    for line in text.splitlines():
        if line.startswith("## "):
            section = line[3:].strip()
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if section == "Spots" and len(cells) == 4 and cells[1].isdigit():
            names = [n for n in re.findall(r"`(\w+)`", cells[3]) if n in ROWS]
            spots[(cells[0], int(cells[1]))] = (cells[2], names)
        if section == "In the room views" and len(cells) == 2 and cells[0] in ROOMS:
            names = [n for n in re.findall(r"`(\w+)`", cells[1]) if n in ROWS and ROWS[n]["kind"] in ("display", "picture", "passage")]
            views.setdefault(cells[0], []).extend(names)
    return spots, views

SPOTS, VIEWS = placement()

# ---- the look of each room and each object ------------------------------------------------

# wall top, wall bottom, wainscot, floor, wood, dark line
PALETTE = {
    "main": ("#f3e6c8", "#d9c39a", "#8a5a34", "#4a2e1c", "#7a4a26", "#3e2414"),
    "f1": ("#dfe9d8", "#b9ccae", "#3e5a36", "#5a2a22", "#6a3a1e", "#1e2a18"),
    "f2": ("#e3eef3", "#bcd3dc", "#5a7a8a", "#8a8076", "#7a5a3a", "#22343c"),
    "f3": ("#f0dcd8", "#caa49c", "#7a3a30", "#3a2220", "#5a2e20", "#2a1410"),
    "f4": ("#e8def3", "#c4b2dc", "#5a4a7a", "#3a2e4a", "#6a4a2e", "#241a34"),
    "f5": ("#f6e0e6", "#dcb4c0", "#8a4a5e", "#6a4a40", "#8a5a3a", "#3a1a24"),
    "f6": ("#e2ddd8", "#b8b0a8", "#5a524a", "#4a4036", "#7a5a36", "#24201a"),
    "f7": ("#dde4f3", "#aab6d6", "#3a4a7a", "#2a2e48", "#5a4a6a", "#141a34"),
}

def hit_area(room, k):
    """The icon and colour of spot k's hit area, read from its symbol."""
    sym = load_json(os.path.join(ROOT, "scenes/spots/%s.json" % room))["symbols"]["spot_%s_d%d" % (room, k)]
    for a in sym["art"]:
        if "icon" in a:
            return a["icon"], a["fill"]
    return "cube", "#888888"

FRAMED = ("painting", "portrait", "map", "chart", "mirror")
WALL_HUNG = FRAMED + ("clock", "plate", "shelf", "letter box", "sheet")
ON_FLOOR = ("stand", "stove", "sink", "fridge", "armchair", "chest", "crate", "barrel", "anvil", "ladder",
            "chair", "harp", "drum", "telescope", "toolbox", "piano", "sunflower")

def mounting(what):
    w = what.lower()
    if any(x in w for x in FRAMED): return "framed"
    if any(x in w for x in WALL_HUNG): return "wall"
    if any(x in w for x in ON_FLOOR): return "floor"
    return "table"

# How each target or opener shows what happens between its lock and unlock frames.
STYLE = {
    "stone_hitted": "crack", "jass_hitted": "lid", "pipe_hitted": "door", "k3_hitted": "slide",
    "rolar_hitted": "drop", "hammer_hitted": "crack", "tools2_hitted": "slide", "tools3_hitted": "door",
    "tools4_hitted": "lid", "tools5_hitted": "crack", "needle_hitted": "drop", "gunny_hitted": "lid",
    "oil_hitted": "door", "vandu_hitted": "slide", "opener_hitted": "lid", "kokki_hitted": "drop",
    "rr_hitted": "door", "bone2_hitted": "door", "nife3_hitted": "slide", "nife5_hitted": "door",
    "nife7_hitted": "drop", "a1_hitted": "slide", "a2_hitted": "lid", "vall2_hitted": "drop",
    "tools_hitted": "slide", "gold_hitted": "crack", "open1": "lid", "open3": "door", "open4": "lid",
    "open6": "lid", "open7": "door", "open11": "door", "open12": "lid",
}

GOLD = "#ffc83d"
CAVITY = "#1a120b"

# ---- art helpers ------------------------------------------------------------------------

def rect(x, y, w, h, fill, **kw):
    a = {"rect": [x, y, w, h], "fill": fill}
    a.update(kw)
    return a

def ellipse(x, y, w, h, fill, **kw):
    a = {"ellipse": [x, y, w, h], "fill": fill}
    a.update(kw)
    return a

def icon(name, x, y, w, h, fill, **kw):
    a = {"icon": name, "box": [x, y, w, h], "fill": fill}
    a.update(kw)
    return a

def frames(a, first, last):
    a = dict(a)
    a["frames"] = [first, last]
    return a

def item_tile(n, size, touchable=True):
    """An item's picture on a tile that it stands out from by at least 3:1."""
    it = ITEMS[n]
    colour = it["colour"]
    tile = "#2a1d14" if lum(colour) > 0.25 else "#f4ead6"
    colour = against(colour, tile, 3.5)
    art = []
    if touchable:
        art.append({"svg": "art/halo.svg", "box": [-12, -12, size + 24, size + 24], "opacity": 0.55})
    art.append(rect(0, 0, size, size, tile, radius=size * 0.2, stroke=GOLD if touchable else against("#888888", tile), strokeWidth=3))
    pad = size * 0.12
    art.append(icon(it["icon"], pad, pad, size - 2 * pad, size - 2 * pad, colour))
    return art

def cover_art(style, body, dark, w, h, handle=True):
    """The cover of a compartment, in its own local box [0, 0, w, h]."""
    light = mix(body, "#ffffff", 0.25)
    if style == "lid":
        art = [rect(0, 0, w, h, light, to=body, radius=6, stroke=dark, strokeWidth=3)]
        if handle: art.append(rect(w / 2 - 16, h - 8, 32, 10, GOLD, radius=4, stroke=dark, strokeWidth=2))
    elif style == "crack":
        art = [rect(0, 0, w, h, mix(body, "#9aa0a6", 0.6), to=mix(body, "#5a6068", 0.5), radius=4, stroke=dark, strokeWidth=3)]
    elif style == "drop":
        art = [rect(w / 2 - 3, -40, 6, 42, "#c8a060", stroke=dark, strokeWidth=1),
               rect(0, 0, w, h, mix(body, "#c8b090", 0.5), to=mix(body, "#7a6040", 0.5), radius=14, stroke=dark, strokeWidth=3)]
    else:  # door, slide
        art = [rect(0, 0, w, h, light, to=body, radius=5, stroke=dark, strokeWidth=3),
               rect(8, 8, w - 16, h - 16, "#ffffff00", radius=4, stroke=mix(dark, body, 0.4), strokeWidth=2)]
        if handle: art.append(ellipse(w - 22, h / 2 - 7, 14, 14, GOLD, stroke=dark, strokeWidth=2))
    return art

def cover_motion(style, x, y, w, h, first, last):
    """Keyframes from the closed cover (frame `first`) to the open one (frame `last`)."""
    mid = (first + last) // 2
    if style == "lid":
        return [{"frame": first, "x": x, "y": y, "rotation": 0},
                {"frame": last, "x": x, "y": y, "rotation": -96}]
    if style == "door":
        return [{"frame": first, "x": x, "scaleX": 1}, {"frame": last, "x": x, "scaleX": 0.12}]
    if style == "crack":
        return None  # two halves, see crack_halves
    if style == "drop":
        ks = [{"frame": first, "y": y, "alpha": 1}]
        if mid > first and mid < last: ks.append({"frame": mid, "y": y + 30, "alpha": 1})
        ks.append({"frame": last, "y": y + 170, "alpha": 0})
        return ks
    return [{"frame": first, "x": x, "alpha": 1}, {"frame": last, "x": x + 150, "alpha": 0}]

# ---- hotspot symbols ----------------------------------------------------------------------

BOX_W, BOX_H = 200, 170          # a target or opener, local units
CAV = (34, 40, 132, 100)         # the compartment's opening
SOCKET = 76

def compartment_body(body, dark, style="door"):
    """The part of the object that holds the hidden thing, drawn for the way it opens."""
    base = [ellipse(14, 150, 172, 18, "#00000030")]
    deep, deeper = mix(body, "#000000", 0.15), mix(body, "#000000", 0.35)
    metal = "#c9a24a"
    if style == "lid":  # a small chest: banded corners
        return base + [rect(18, 24, 164, 132, deep, to=deeper, radius=8, stroke=dark, strokeWidth=3),
                       rect(18, 24, 14, 132, metal, stroke=dark, strokeWidth=2),
                       rect(168, 24, 14, 132, metal, stroke=dark, strokeWidth=2),
                       rect(18, 140, 164, 10, metal, stroke=dark, strokeWidth=2)]
    if style == "crack":  # a stone set into the object
        stone, stone2 = mix(body, "#8a9096", 0.65), mix(body, "#4a5056", 0.6)
        return base + [rect(18, 24, 164, 132, stone, to=stone2, radius=18, stroke=dark, strokeWidth=3),
                       ellipse(26, 30, 22, 14, "#ffffff30"), ellipse(150, 130, 20, 12, "#00000030"),
                       ellipse(140, 32, 16, 10, "#00000025")]
    if style == "drop":  # a niche under a hook
        return base + [rect(18, 24, 164, 132, deep, to=deeper, radius=40, stroke=dark, strokeWidth=3),
                       rect(92, 14, 16, 14, metal, radius=4, stroke=dark, strokeWidth=2)]
    if style == "slide":  # a panel that runs in a track
        return base + [rect(18, 24, 164, 132, deep, to=deeper, radius=6, stroke=dark, strokeWidth=3),
                       rect(18, 30, 170, 8, metal, stroke=dark, strokeWidth=1),
                       rect(18, 142, 170, 8, metal, stroke=dark, strokeWidth=1)]
    return base + [rect(18, 24, 164, 132, deep, to=deeper, radius=10, stroke=dark, strokeWidth=3),
                   rect(24, 54, 8, 18, metal, stroke=dark, strokeWidth=1),
                   rect(24, 112, 8, 18, metal, stroke=dark, strokeWidth=1)]

def cavity():
    return [rect(*CAV, CAVITY, radius=6), rect(CAV[0], CAV[1], CAV[2], 12, "#00000060", radius=6)]

def covers(name, style, body, dark, first, last, span_last, named=None):
    """The cover children over the opening, moving from frame `first` to `last`."""
    x, y, w, h = CAV
    out = []
    if style == "crack":
        for side, dx in (("left", 0), ("right", w / 2)):
            motion = [{"frame": first, "x": x + dx, "y": y, "rotation": 0, "alpha": 1}]
            if last - first >= 2:
                motion.append({"frame": first + 1, "x": x + dx + (-3 if dx == 0 else 3), "y": y + 2, "rotation": 0, "alpha": 1})
            motion.append({"frame": last, "x": x + dx + (-50 if dx == 0 else 50), "y": y + 40,
                           "rotation": -24 if dx == 0 else 24, "alpha": 0})
            art = cover_art("crack", body, dark, w / 2, h)
            art.append(rect(w / 2 - 3 if dx == 0 else 0, 0, 3, h, CAVITY))  # the crack between them
            c = {"name": "%s_%s" % (name, side), "art": art, "x": x + dx, "y": y, "frames": [1, span_last]}
            if first > 1 or last > 1: c["motion"] = motion
            out.append(c)
        return out
    c = {"name": named or name, "art": cover_art(style, body, dark, w, h), "x": x, "y": y, "frames": [1, span_last]}
    m = cover_motion(style, x, y, w, h, first, last)
    if m and last > first: c["motion"] = m
    out.append(c)
    return out

def socket_child(target):
    """The place where an item goes: a dark recess ringed in gold, bright against its cover."""
    s = SOCKET
    return {"name": target, "x": 100 - s / 2, "y": CAV[1] + CAV[3] / 2 - s / 2, "frames": [1, 1],
            "art": [{"svg": "art/halo.svg", "box": [-14, -14, s + 28, s + 28], "opacity": 0.7},
                    ellipse(0, 0, s, s, CAVITY, stroke=GOLD, strokeWidth=5),
                    ellipse(s / 2 - 9, s / 2 - 20, 18, 18, GOLD),
                    rect(s / 2 - 5, s / 2 - 6, 10, 26, GOLD, radius=3)]}

def pt1_child(n, x, y, size, first, last):
    return {"name": "pt1", "art": item_tile(n, size), "x": x, "y": y, "frames": [first, last]}

def use_target(name, row, body, dark):
    U = row["unlock"]
    end = U + 1
    style = STYLE.get(name, "door")
    art = compartment_body(body, dark, style) + [frames(a, 2, end) for a in cavity()]
    children = covers(name + "_cover", style, body, dark, 2, U, U if style in ("crack", "drop", "slide") else end)
    # The used item travels into the socket while the cover opens.
    n = row["item"]
    used = {"name": "used", "art": [icon(ITEMS[n]["icon"], 0, 0, 60, 60, against(ITEMS[n]["colour"], "#1a120b", 3.5))],
            "x": 70, "y": -40, "frames": [2, U]}
    used["motion"] = [{"frame": 2, "x": 70, "y": -40, "alpha": 1, "rotation": -20},
                      {"frame": U, "x": 70, "y": CAV[1] + 20, "alpha": 0.15, "rotation": 0}]
    children.append(used)
    children.append(socket_child(row["target"]))
    if row["variant"] in ("NoReward", "ClosesSpot"):
        # The finished state: the item set in place, glinting.
        children.append({"name": "done", "art": [icon(ITEMS[n]["icon"], 0, 0, 70, 70, against(ITEMS[n]["colour"], CAVITY, 4)),
                                                 icon("sparkles", 46, -10, 34, 34, GOLD)],
                         "x": 65, "y": CAV[1] + 16, "frames": [end, end]})
    else:
        children.append(pt1_child(row["reward"], 61, CAV[1] + 11, 78, end, end))
    return {"frames": end, "labels": {"end": end}, "behaviour": "UseItemTarget", "autoplay": False,
            "art": art, "children": children}

def opener(name, row, body, dark):
    style = STYLE.get(name, "door")
    animated = row["kind"] == "anim"
    end = row["unlock"] + 1 if animated else 2
    art = compartment_body(body, dark, style) + [frames(a, 2, end) for a in cavity()]
    x, y, w, h = CAV
    mc = {"name": "mc", "x": x, "y": y, "frames": [1, 1],
          "art": [{"svg": "art/halo.svg", "box": [-16, -16, w + 32, h + 32], "opacity": 0.6}] +
                 cover_art(style, body, dark, w, h) + [rect(0, 0, w, h, "#ffffff00", stroke=GOLD, strokeWidth=3, radius=6)]}
    children = []
    if animated:
        children += covers(name + "_cover", style, body, dark, 2, row["unlock"],
                           row["unlock"] if style in ("crack", "drop", "slide") else end)
        for c in children: c["frames"][0] = 2
    elif style in ("lid", "door"):
        # Opened at once: the cover shown swung aside on the "end" frame.
        c = {"name": name + "_cover", "art": cover_art(style, body, dark, w, h), "x": x, "y": y, "frames": [2, 2],
             "rotation": -96 if style == "lid" else 0, "scaleX": 0.12 if style == "door" else 1}
        children.append(c)
    children.append(mc)
    children.append(pt1_child(row["reward"], 61, CAV[1] + 11, 78, end, end))
    return {"frames": end, "labels": {"end": end}, "behaviour": "AnimatedOpener" if animated else "InstantOpener",
            "autoplay": False, "art": art, "children": children}

def pickup(name, row):
    return {"behaviour": "PickUp", "art": [ellipse(4, 74, 76, 14, "#00000035")],
            "children": [pt1_child(row["reward"], 2, 0, 80, 1, 1)]}

MINI = 72

def mini_body(body, dark):
    return [rect(-6, MINI, MINI + 12, 7, mix(body, "#ffffff", 0.1), stroke=dark, strokeWidth=2, radius=2),
            rect(MINI / 2 - 5, MINI + 7, 10, 8, dark),
            rect(0, 0, MINI, MINI, mix(body, "#000000", 0.2), to=mix(body, "#000000", 0.45), radius=8, stroke=dark, strokeWidth=2)]

def mini_item(n, x, y, size, first, last, name="pt1"):
    return {"name": name, "art": item_tile(n, size, touchable=False), "x": x, "y": y, "frames": [first, last]}

def display(name, row, body, dark, what_icon):
    """A small picture in the room of how far something has gone; never touchable."""
    form = row["form"]
    light = mix(body, "#ffffff", 0.3)
    closed = [rect(10, 10, 52, 52, light, to=body, radius=5, stroke=dark, strokeWidth=2),
              icon(what_icon, 16, 16, 40, 40, against(dark, light, 3))]
    opened = [rect(10, 10, 52, 52, CAVITY, radius=5), icon("sparkles", 44, 2, 24, 24, GOLD)]
    if form == "ChildSwitch":
        return {"behaviour": "StateDisplay", "art": mini_body(body, dark) + [icon("gears", 10, 10, 52, 52, against("#9aa0a6", body, 3))],
                "children": [{"name": "dd", "art": [ellipse(8, 44, 16, 22, GOLD, stroke=dark, strokeWidth=2),
                                                     ellipse(44, 50, 14, 18, GOLD, stroke=dark, strokeWidth=2),
                                                     icon("droplets", 24, 4, 26, 26, GOLD)], "x": 0, "y": 0}]}
    if form == "ThreeStates":
        sym = {"frames": 4, "labels": {"s1": 3, "end": 4}, "behaviour": "StateDisplay", "autoplay": False,
               "art": mini_body(body, dark) + [frames(a, 1, 2) for a in closed]
               + [frames(rect(10, 10, 52, 52, mix(light, CAVITY, 0.5), radius=5, stroke=GOLD, strokeWidth=2), 3, 3),
                  frames(icon(what_icon, 16, 16, 40, 40, GOLD), 3, 3)]
               + [frames(a, 4, 4) for a in opened], "children": []}
        sym["children"].append(mini_item(BY_FLAG[row["hide1"]], 14, 14, 44, 4, 4))
        return sym
    label = row["label"]
    sym = {"frames": 3, "labels": {label: 3}, "behaviour": "StateDisplay", "autoplay": False,
           "art": mini_body(body, dark) + [frames(a, 1, 2) for a in closed] + [frames(a, 3, 3) for a in opened],
           "children": []}
    if form == "TwoPictures":
        sym["art"][2]["rect"][2] = MINI + 30
        sym["art"][0]["rect"][2] = MINI + 42
        sym["children"].append(mini_item(BY_FLAG[row["hide1"]], 6, 16, 42, 3, 3))
        sym["children"].append(mini_item(BY_FLAG[row["hide2"]], 54, 16, 42, 3, 3, "pt2"))
    elif row["hide1"]:
        sym["children"].append(mini_item(BY_FLAG[row["hide1"]], 14, 14, 44, 3, 3))
    elif row["hide2"]:
        sym["children"].append(mini_item(BY_FLAG[row["hide2"]], 14, 14, 44, 3, 3, "pt2"))
    return sym

def picture(name, row, body, dark):
    n = BY_FLAG[row["flag"]]
    return {"behaviour": "PickUpPicture",
            "art": [rect(0, 52, 64, 8, body, stroke=dark, strokeWidth=2, radius=2), rect(26, 60, 12, 12, dark)],
            "children": [mini_item(n, 6, 0, 52, 1, 1)]}

def passage(body, dark):
    return {"frames": 3, "labels": {"end": 3}, "behaviour": "Passage", "autoplay": False,
            "art": [frames(rect(0, 0, 70, 112, "#120c08", radius=30, stroke=dark, strokeWidth=4), 3, 3),
                    frames(rect(6, 70, 58, 42, "#2a1a10"), 3, 3)],
            "children": [{"name": "but", "frames": [3, 3], "x": 0, "y": 0,
                          "art": [{"svg": "art/halo.svg", "box": [-14, -14, 98, 140], "opacity": 0.6},
                                  rect(0, 0, 70, 112, "#ffffff00", radius=30, stroke=GOLD, strokeWidth=4),
                                  icon("stairs", 12, 40, 46, 46, GOLD),
                                  {"svg": "art/chevron_right.svg", "box": [20, 10, 30, 30]}]}]}

# ---- where things go ------------------------------------------------------------------

def occupied(room, with_art=True):
    """Rectangles of a room view that must stay free: its hit areas, the chrome, the name plate."""
    spots = load_json(os.path.join(ROOT, "scenes/spots/%s.json" % room))["symbols"]
    dor = spots["dor_%s" % room]
    out = [(0, 0, 800, 56), (0, 424, 800, 56), (0, 0, 96, 480), (84, 190, 70, 100), (730, 190, 70, 100),
           (400, 350, 84, 80)]
    for c in dor["children"]:
        if c["name"].startswith("d"):
            r = spots[c["symbol"]]["art"][0]["rect"]
            out.append((c["x"] - 6, c["y"] - 6, r[2] + 12, r[3] + 12))
    art = load_json(os.path.join(ROOT, "scenes/rooms/%s.json" % room))["symbols"]["room_%s" % room]["art"]
    for a in art if with_art else [a for a in art if "text" in a]:
        box = a.get("box") or a.get("rect") or a.get("ellipse")
        if not ("icon" in a or "text" in a) or box[2] > 400:
            continue  # the room's backdrop
        x, y, w, h = box
        pad = 12 if "text" in a else 4
        out.append((x - pad, y - pad, w + 2 * pad, h + 2 * pad))
    return out

def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]

def free_spots(room, sizes):
    try:
        return place_in(room, sizes, occupied(room))
    except LookupError:
        # A crowded room: only the hit areas, the chrome and the name plate are kept free.
        return place_in(room, sizes, occupied(room, with_art=False))

def place_in(room, sizes, taken):
    out = []
    for w, h in sizes:
        best = None
        for y in list(range(60, 160, 6)) + list(range(330, 346, 4)) + list(range(160, 330, 6)):
            for x in range(100, 726 - w, 6):
                r = (x, y, w, h)
                if not any(overlaps(r, t) for t in taken):
                    # Keep them apart from each other: the first free place from the left of a row.
                    best = r
                    break
            if best: break
        if not best:
            raise LookupError("no free place in room %s for a %dx%d picture" % (room, w, h))
        out.append(best)
        taken.append((best[0] - 12, best[1] - 8, best[2] + 24, best[3] + 24))
    return out

# ---- close-up views ------------------------------------------------------------------

def wall_pattern(room, wall2):
    """What makes each room's walls its own, seen close: panels, stripes, tiles, bricks, stars."""
    tone = mix(wall2, "#000000", 0.08)
    out = []
    kind = {"main": "panels", "f1": "stripes", "f2": "tiles", "f3": "dots", "f4": "stripes",
            "f5": "dots", "f6": "bricks", "f7": "stars"}[room]
    if kind == "panels":
        for x in range(110, 780, 168):
            out.append(rect(x, 76, 140, 220, "#ffffff00", radius=6, stroke=tone, strokeWidth=3))
    elif kind == "stripes":
        for x in range(84, 800, 48):
            out.append(rect(x, 50, 20, 268, tone, opacity=0.45))
    elif kind == "tiles":
        for y in range(50, 318, 38):
            out.append(rect(84, y, 716, 2, tone))
        for x in range(84, 800, 38):
            out.append(rect(x, 50, 2, 268, tone))
    elif kind == "dots":
        for y in range(70, 310, 44):
            for x in range(100 + (y // 44 % 2) * 22, 790, 44):
                out.append(ellipse(x, y, 8, 8, tone, opacity=0.7))
    elif kind == "bricks":
        for row, y in enumerate(range(50, 318, 26)):
            out.append(rect(84, y, 716, 2, tone))
            for x in range(84 + (row % 2) * 30, 800, 60):
                out.append(rect(x, y, 2, 26, tone))
    else:
        for i, (x, y) in enumerate([(120, 80), (210, 150), (690, 90), (740, 200), (160, 250), (640, 260), (720, 140), (250, 90)]):
            out.append(icon("star-formation" if i % 3 == 0 else "sparkles", x, y, 22, 22, tone))
    return out

def closeup_art(room, what, obj_icon, obj_colour):
    wall, wall2, wains, floor, wood, dark = PALETTE[room]
    mount = mounting(what)
    art = [rect(84, 50, 716, 380, wall, to=wall2),
           # light from the tower's window, falling from the left
           {"svg": "art/closeup_light.svg", "box": [84, 50, 716, 380], "opacity": 0.55},
           rect(84, 318, 716, 112, wains, to=mix(wains, "#000000", 0.3)),
           rect(84, 314, 716, 8, mix(wains, "#ffffff", 0.2), stroke=dark, strokeWidth=1)]
    for x in range(116, 700, 116):
        art.append(rect(x, 330, 96, 86, "#ffffff00", radius=4, stroke=mix(wains, "#000000", 0.35), strokeWidth=2))
    art[2:2] = wall_pattern(room, wall2)
    colour = against(obj_colour, wall, 3.2)
    if mount == "wall":
        # Hung on the wall on a bracket board of the room's wood.
        art += [rect(250, 300, 384, 14, mix(wood, "#ffffff", 0.15), to=wood, radius=4, stroke=dark, strokeWidth=2),
                rect(290, 314, 16, 22, wood, stroke=dark, strokeWidth=2), rect(578, 314, 16, 22, wood, stroke=dark, strokeWidth=2),
                ellipse(272, 288, 340, 18, "#00000026"),
                icon(obj_icon, 262, 70, 360, 232, colour)]
    elif mount == "framed":
        art += [ellipse(434, 66, 16, 16, mix(dark, "#ffffff", 0.3)),
                rect(236, 84, 412, 236, "#00000022", radius=10),
                rect(226, 76, 412, 236, mix(wood, "#000000", 0.2), to=wood, radius=10, stroke=dark, strokeWidth=3),
                rect(242, 92, 380, 204, mix(wall, "#ffffff", 0.4), to=wall, radius=6, stroke=dark, strokeWidth=2),
                icon(obj_icon, 276, 96, 312, 196, colour, opacity=0.9)]
    elif mount == "table":
        art += [rect(164, 300, 556, 22, mix(wood, "#ffffff", 0.15), to=wood, radius=6, stroke=dark, strokeWidth=3),
                rect(186, 322, 22, 108, wood, stroke=dark, strokeWidth=2),
                rect(676, 322, 22, 108, wood, stroke=dark, strokeWidth=2),
                ellipse(262, 290, 360, 22, "#00000030"),
                icon(obj_icon, 282, 70, 320, 236, colour)]
    else:
        # A pool of light from the window behind it, so that it stands out from the dark panelling too.
        pool = mix(wall, "#ffffff", 0.6)
        art += [rect(84, 380, 716, 50, floor, to=mix(floor, "#000000", 0.3)),
                {"svg": "art/closeup_pool.svg", "box": [182, 50, 520, 360]},
                ellipse(232, 362, 420, 30, "#00000035"),
                icon(obj_icon, 262, 60, 360, 312, against(obj_colour, pool, 3.2))]
    art += [rect(292, 56, 300, 30, dark, radius=15),
            {"text": what[0].upper() + what[1:], "box": [292, 60, 300, 24], "size": 17, "fill": against("#ffffff", dark, 4.5),
             "align": "center", "bold": True}]
    for a in art: a["frames"] = [2, 2]
    return art

def foreign_children(path, symbol):
    """Children of `symbol` in `path` that are not hotspot rows: puzzles, set pieces, the door.
    They are kept as they stand when the file is written again."""
    full = os.path.join(ROOT, path)
    if not os.path.exists(full):
        return []
    sym = load_json(full).get("symbols", {}).get(symbol, {})
    return [c for c in sym.get("children", []) if c.get("name") not in ROWS and c.get("name") != "clue"]

def foreign_symbols(path, views_of):
    """Symbols that others defined in a close-up file, kept as they stand."""
    full = os.path.join(ROOT, path)
    if not os.path.exists(full):
        return {}
    ours = re.compile(r"spot_%s_m\d+$" % views_of)
    return {n: v for n, v in load_json(full).get("symbols", {}).items() if not ours.match(n)}

def main():
    light_svg = os.path.join(ROOT, "scenes/art/closeup_light.svg")
    with open(light_svg, "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 716 380">'
                '<defs><linearGradient id="l" x1="0" y1="0" x2="1" y2="0.6">'
                '<stop offset="0" stop-color="#ffffff" stop-opacity="0.55"/>'
                '<stop offset="0.45" stop-color="#ffffff" stop-opacity="0"/>'
                '<stop offset="1" stop-color="#000000" stop-opacity="0.18"/></linearGradient></defs>'
                '<rect width="716" height="380" fill="url(#l)"/>'
                '<polygon points="40,0 180,0 420,380 200,380" fill="#ffffff" fill-opacity="0.12"/></svg>\n')
    with open(os.path.join(ROOT, "scenes/art/closeup_pool.svg"), "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 520 370">'
                '<defs><radialGradient id="p" cx="0.5" cy="0.5" r="0.5">'
                '<stop offset="0" stop-color="#ffffff" stop-opacity="0.8"/>'
                '<stop offset="0.7" stop-color="#ffffff" stop-opacity="0.6"/>'
                '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient></defs>'
                '<ellipse cx="260" cy="185" rx="260" ry="185" fill="url(#p)"/></svg>\n')
    placed = set()
    for room in ROOMS:
        wall, wall2, wains, floor, wood, dark = PALETTE[room]
        symbols, views = {}, {}
        spots = sorted(k for (r, k) in SPOTS if r == room)
        for k in spots:
            what, names = SPOTS[(room, k)]
            obj_icon, obj_colour = hit_area(room, k)
            body = against(obj_colour, wall, 3.2)
            children = []
            left = 120
            for name in names:
                row = ROWS[name]
                sym = "hs_" + name
                if row["kind"] == "use":
                    symbols[sym] = use_target(name, row, body, dark)
                    children.append({"name": name, "symbol": sym, "x": 342, "y": 168, "frames": [2, 2]})
                elif row["kind"] in ("anim", "instant"):
                    symbols[sym] = opener(name, row, body, dark)
                    # An opener that shares its spot with a target stands beside it.
                    alone = not any(ROWS[n]["kind"] == "use" for n in names)
                    children.append({"name": name, "symbol": sym, "x": 342 if alone else 560, "y": 168, "frames": [2, 2]})
                elif row["kind"] == "pickup":
                    symbols[sym] = pickup(name, row)
                    # On the surface the object stands on: the table top, the floor or the wainscot.
                    ground = {"table": 216, "floor": 296}.get(mounting(what), 234)
                    children.append({"name": name, "symbol": sym, "x": left, "y": ground, "frames": [2, 2]})
                    left += 100
                placed.add(name)
            views[k] = {"frames": 2, "autoplay": False, "art": closeup_art(room, what, obj_icon, obj_colour)}
            children += foreign_children("scenes/closeups/%s.json" % room, "spot_%s_m%d" % (room, k))
            if children: views[k]["children"] = children
        # Room views: displays, pictures and the passage.
        names = VIEWS.get(room, [])
        sizes = []
        for name in names:
            row = ROWS[name]
            sizes.append((70, 112) if row["kind"] == "passage" else (64, 72) if row["kind"] == "picture"
                         else (MINI + 42 if row.get("form") == "TwoPictures" else MINI + 12, MINI + 15))
        where = free_spots(room, sizes)
        view_children = []
        for name, (x, y, w, h) in zip(names, where):
            row = ROWS[name]
            sym = "hs_" + name
            if row["kind"] == "display":
                shown_flag = row["flag"]
                src = next(((r, k) for (r, k), (_, ns) in SPOTS.items() if shown_flag in ns), None)
                what_icon = hit_area(*src)[0] if src else "padlock"
                symbols[sym] = display(name, row, against(PALETTE[room][4], wall, 3), dark, what_icon)
            elif row["kind"] == "picture":
                symbols[sym] = picture(name, row, wood, dark)
            else:
                symbols[sym] = passage(wood, dark)
            view_children.append({"name": name, "symbol": sym, "x": x, "y": y})
            placed.add(name)
        write_symbols("scenes/hotspots/%s.json" % room,
                      "The hotspots of %s: targets, openers and pick-ups of its close-ups, and the\n"
                      "// displays, pictures and passage of its room view. Made by scenes/tools/make_hotspots.py." % room,
                      symbols)
        write_symbols("scenes/closeups/%s.json" % room,
                      "The close-up views of %s (frame 1 closed, frame 2 open): each object seen close,\n"
                      "// with its hotspots on frame 2. Made by scenes/tools/make_hotspots.py; puzzles add theirs." % room,
                      dict({"spot_%s_m%d" % (room, k): v for k, v in views.items()},
                           **foreign_symbols("scenes/closeups/%s.json" % room, views_of=room)))
        view_children += foreign_children("scenes/rooms/%s.json" % room, "room_%s" % room)
        set_room_children(room, view_children)
    # The clue marker is shown by the inspection panel with item 71; its symbol is drawn here.
    write_symbols("scenes/hotspots/clue.json",
                  "The clue marker: the magnifying glass's ring over the hidden mark, shown\n"
                  "// with item 71 in the inspection panel. Made by scenes/tools/make_hotspots.py.",
                  {"hs_clue": {"behaviour": "ClueMarker",
                               "art": [ellipse(0, 0, 96, 96, "#1a120bcc", stroke=GOLD, strokeWidth=4),
                                       icon("magnifying-glass", 14, 14, 68, 68, GOLD)]}})
    missing = [n for n in ROWS if n not in placed]
    if missing:
        raise SystemExit("rows placed nowhere: " + ", ".join(missing))

def dumps_symbol(sym):
    lines = ["{"]
    keys = list(sym.keys())
    for i, key in enumerate(keys):
        comma = "," if i < len(keys) - 1 else ""
        v = sym[key]
        if key in ("art", "children") and v:
            lines.append('  "%s": [' % key)
            lines += ["    " + json.dumps(x) + ("," if j < len(v) - 1 else "") for j, x in enumerate(v)]
            lines.append("  ]" + comma)
        else:
            lines.append('  "%s": %s%s' % (key, json.dumps(v), comma))
    lines.append("}")
    return lines

def write_symbols(path, header, symbols):
    out = ["// " + header, "{", '  "symbols": {']
    names = list(symbols)
    for i, name in enumerate(names):
        body = dumps_symbol(symbols[name])
        out.append('    "%s": %s' % (name, body[0]))
        out += ["    " + l for l in body[1:-1]]
        out.append("    " + body[-1] + ("," if i < len(names) - 1 else ""))
    out += ["  }", "}", ""]
    with open(os.path.join(ROOT, path), "w") as f:
        f.write("\n".join(out))

def set_room_children(room, children):
    """Writes the room view's "children" list just after the symbol's opening line, leaving its art as it is."""
    path = os.path.join(ROOT, "scenes/rooms/%s.json" % room)
    text = open(path).read()
    text = re.sub(r'\n      "children": \[\n(?:        .*\n)*?      \],', "", text)
    if not children:
        open(path, "w").write(text)
        return
    block = '\n      "children": [\n' + ",\n".join("        " + json.dumps(c) for c in children) + "\n      ],"
    head = '"room_%s": {' % room
    at = text.index(head) + len(head)
    open(path, "w").write(text[:at] + block + text[at:])

if __name__ == "__main__":
    main()
