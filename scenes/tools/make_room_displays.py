#!/usr/bin/env python3
"""Draws the state displays (hs_show_*) and pick-up pictures (hs_pic_*) of the room views as part
of each room, and places them in scenes/rooms/<room>.json.

A display is a candle stand on the floor beside a low wooden tray: the candle is dark until the
interaction it follows has happened and burns from then on; a reward still to be found in one of the
room's close-ups is marked on the tray by its outline on a dark token (pt1, pt2), and once taken the
token is gone and the item itself stands there with a green tick, a trophy of the step. A pick-up
picture is the tray with its item's token alone. So nothing in a room looks like an item lying
ready to pick up, a lock to open or a second copy of an object of the room.

Only those symbol blocks of scenes/hotspots/<room>.json are written, in place: every other symbol
of those files is left as it stands, byte for byte. Instance names, frame counts, labels and the
frames of the children stay what the hotspot table asks for.
The rooms' children lists stand in scenes/rooms/<room>.json; only the positions of these children
are written there. Run through scenes/tools/regenerate.py.
"""
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_tables  # noqa: E402  (the item table and the hotspot rows)
from scene_files import ROOT, strip_comments  # noqa: E402

# Each room's wood and brass, so a tray looks like the room's own furniture.
WOOD = {"main": ("#8a5a32", "#5e3a1e"), "f1": ("#7a4a2a", "#4e2e18"), "f2": ("#a8744a", "#6e4626"),
        "f3": ("#6e4028", "#46261a"), "f4": ("#5a3e5e", "#3a2640"), "f5": ("#9a6a48", "#684428"),
        "f6": ("#8a6a48", "#5a4428"), "f7": ("#4a4a6a", "#2e2e48")}
BRASS = ("#e0b04a", "#8a6418")

# Where each display stands: room and the stage position of its top-left corner. They stand on the
# floor at the front of the room (their feet at y 424), clear of the objects, the windows and the
# name plate; the reward of a close-up stands near the object it comes from.
PLACES = {
    "main": {"pic_bone_taken": (150, 364), "show_open1": (236, 364), "show_open4": (332, 364),
             "show_bone1_hitted": (470, 364), "show_nife7_hitted": (566, 364), "pic_nife_taken": (676, 364)},
    "f1": {"show_rolar_hitted": (170, 364), "show_pipe_hitted": (290, 364), "show_a1_hitted": (410, 364),
           "show_hammer_hitted": (610, 364)},
    "f2": {"show_a2_hitted": (300, 364), "pic_leaf_taken": (412, 364), "show_tools2_hitted": (500, 364),
           "show_rr_hitted": (160, 364), "show_fire_hitted": (610, 364)},
    "f3": {"show_k3_hitted": (190, 364), "show_puzzlesolved5": (330, 364), "show_vandu_hitted": (560, 364)},
    "f4": {"pic_toy3_taken": (110, 364), "show_tools3_hitted": (300, 364), "show_vall2_hitted": (660, 364),
           "show_axe_hitted": (540, 364), "pic_needle_taken": (430, 364)},
    "f5": {"show_puzzlesolved2": (320, 364), "show_open2": (440, 364), "show_key_hitted": (600, 364)},
    "f6": {"show_pipe_taken": (120, 364), "show_oil_hitted": (250, 364), "show_cutter_hitted": (420, 364),
           "show_coin_hitted": (560, 364)},
    "f7": {"show_puzzlesolved4": (330, 364), "show_bend_hitted": (470, 364), "pic_rose_taken": (640, 364)},
}

def hides(name):
    """The taken flag that hides each picture child of a display or picture, from its hotspot row;
    the picture is that item's own."""
    row = game_tables.ROWS[name]
    if row["kind"] == "picture":
        return {"pt1": row["flag"]}
    return {child: row[column] for child, column in (("pt1", "hide1"), ("pt2", "hide2")) if row[column]}


def items_by_flag():
    return {item["flag"]: item["icon"] for item in game_tables.ITEMS.values()}


def picture(name, box):
    return {"svg": name, "box": box} if name.startswith("art/") else {"icon": name, "box": box}


def frames(piece, first, last):
    return dict(piece, frames=[first, last])


# ---- the pieces --------------------------------------------------------------------------------

def shadow(w):
    return {"ellipse": [-4, 56, w + 8, 10], "fill": "#00000047"}


def candle_stand(x=0):
    """A brass stand with a candle on it; its flame is drawn apart (flame())."""
    return [
        {"ellipse": [x, 55, 22, 7], "fill": BRASS[0], "stroke": BRASS[1], "strokeWidth": 1.5},
        {"rect": [x + 9, 30, 4, 27], "fill": BRASS[0], "stroke": BRASS[1], "strokeWidth": 1},
        {"ellipse": [x + 2, 27, 18, 6], "fill": BRASS[0], "stroke": BRASS[1], "strokeWidth": 1.5},
        {"rect": [x + 5, 10, 12, 19], "fill": "#f6eedc", "to": "#d8ccb0", "radius": 2, "stroke": "#a89878",
         "strokeWidth": 1},
        {"rect": [x + 10.5, 5, 1.5, 6], "fill": "#3a2a1a"},
    ]


def flame(x=0):
    """The candle alight: its glow on what stands around it, and the flame."""
    return [
        {"svg": "art/halo.svg", "box": [x - 13, -2, 48, 42], "opacity": 0.9},
        {"icon": "noto:fire", "box": [x + 4, -4, 14, 16]},
    ]


def tray(room, x, w):
    top, side = WOOD[room]
    return [
        {"rect": [x + 3, 50, w - 6, 10], "fill": side, "radius": 2},
        {"rect": [x, 44, w, 8], "fill": top, "to": side, "radius": 3, "stroke": "#00000055", "strokeWidth": 1},
    ]


def resting(pic, x, size):
    """An item resting on the tray: its picture with its foot on the tray's top at y 46."""
    return {"art": [{"ellipse": [size * 0.12, size - 5, size * 0.76, 6], "fill": "#00000040"},
                    picture(pic, [0, 0, size, size])],
            "x": x, "y": 48 - size}


def waiting(pic, x, size):
    """An item still to be found in one of the room's close-ups: its outline, pale on a dark
    token standing on the tray, as the targets show what they take. Nothing to pick up here."""
    pad = size * 0.16
    ghost = dict(picture(pic, [pad, pad, size - 2 * pad, size - 2 * pad]), opacity=0.45)
    if "icon" in ghost and ":" not in ghost["icon"]:
        ghost.update(fill="#f4e6c0", opacity=0.85)
    return {"art": [{"rect": [-5, -5, size + 10, size + 10], "fill": "#1a1208", "radius": 8, "stroke": "#f4e6c0",
                     "strokeWidth": 1.5},
                    ghost],
            "x": x, "y": 46 - size}


def trophy(pic, x, size, span):
    """The item found: set on the tray in its own colours, with a green tick. It lies under the
    waiting token, which hides it until the item has been taken."""
    y = 48 - size
    return [frames(p, *span) for p in (
        {"ellipse": [x + size * 0.12, y + size - 5, size * 0.76, 6], "fill": "#00000040"},
        picture(pic, [x, y, size, size]),
        {"ellipse": [x + size - 12, y - 3, 16, 16], "fill": "#2e9a4e", "stroke": "#0e3a1a", "strokeWidth": 1.5},
        {"icon": "check-mark", "box": [x + size - 9, y, 10, 10], "fill": "#ffffff"})]


# ---- the symbols -------------------------------------------------------------------------------

def display(room, name, old, pictures):
    """A state display: the symbol `old` as the hotspot table made it, drawn anew."""
    n = old.get("frames", 1)
    labels = old.get("labels", {})
    lit_from = labels.get("s1", labels.get("end", n))  # the first frame past the flag
    has_pictures = any(c["name"] in ("pt1", "pt2") for c in old.get("children", []))
    width = 84 if has_pictures else 22
    art = [shadow(width)] + candle_stand()
    if has_pictures:
        art += tray(room, 26, 58)
    children = []
    if old.get("children") and old["children"][0]["name"] == "dd":
        # The child switch: the flame is the child, shown exactly while the flag is set.
        children.append({"name": "dd", "art": flame()})
    else:
        art += [frames(p, lit_from, n) for p in flame()]
    two = len([c for c in old.get("children", []) if c["name"] in ("pt1", "pt2")]) == 2
    for c in old.get("children", []):
        if c["name"] not in ("pt1", "pt2"):
            continue
        size = 30 if two else 40
        x = (28 if c["name"] == "pt1" else 56) if two else 35
        if not two and c["name"] == "pt2":
            x = 35
        child = {"name": c["name"]}
        child.update(waiting(pictures[c["name"]], x, size))
        span = c.get("frames", [1, n])
        if "frames" in c:
            child["frames"] = c["frames"]
        children.append(child)
        art += trophy(pictures[c["name"]], x, size, span)
        if span[0] > 1:
            # Before the step that brings it out, its outline waits on the tray all the same.
            art += [frames(dict(p, **offset(p, x, 46 - size)), 1, span[0] - 1)
                    for p in waiting(pictures[c["name"]], x, size)["art"]]
    out = {k: old[k] for k in ("frames", "labels", "behaviour", "autoplay") if k in old}
    out["art"] = art
    out["children"] = children
    return out


def pick_up_picture(room, old, pictures):
    out = {k: old[k] for k in ("frames", "labels", "behaviour", "autoplay") if k in old}
    out["art"] = [shadow(50)] + tray(room, 0, 50)
    child = {"name": "pt1"}
    child.update(waiting(pictures["pt1"], 5, 40))
    child["frames"] = old["children"][0].get("frames", [1, 1])
    out["art"] += trophy(pictures["pt1"], 5, 40, child["frames"])
    out["children"] = [child]
    return out


def offset(piece, dx, dy):
    """The box of an art piece moved by (dx, dy): a child's art drawn in its parent's units."""
    key = "ellipse" if "ellipse" in piece else "rect" if "rect" in piece else "box"
    x, y, w, h = piece[key]
    return {key: [x + dx, y + dy, w, h]}


# ---- writing in place -----------------------------------------------------------------------------

def symbol_text(name, sym):
    """One symbol block as the scene files write it: a field a line, an art piece a line."""
    lines = [f'    "{name}": {{']
    fields = []
    for key in ("frames", "labels", "behaviour", "autoplay", "hit"):
        if key in sym:
            fields.append(f'      "{key}": {json.dumps(sym[key])}')
    art = ",\n".join("        " + json.dumps(a) for a in sym["art"])
    fields.append('      "art": [\n' + art + "\n      ]")
    kids = ",\n".join("        " + json.dumps(c) for c in sym["children"])
    fields.append('      "children": [' + ("\n" + kids + "\n      " if kids else "") + "]")
    lines.append(",\n".join(fields))
    lines.append("    }")
    return "\n".join(lines)


def replace_block(text, name, new_block):
    start = text.index(f'    "{name}": {{')
    depth, i = 0, text.index("{", start)
    in_str = False
    while True:
        c = text[i]
        if in_str:
            if c == "\\":
                i += 1
            elif c == '"':
                in_str = False
        elif c == '"':
            in_str = True
        elif c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
            if depth == 0:
                break
        i += 1
    return text[:start] + new_block + text[i + 1:]


def main():
    by_flag = items_by_flag()
    for room, places in PLACES.items():
        path = ROOT / "scenes" / "hotspots" / f"{room}.json"
        text = path.read_text()
        symbols = json.loads(strip_comments(text))["symbols"]
        for name in places:
            sym = "hs_" + name
            pictures = {child: by_flag[flag] for child, flag in hides(name).items()}
            if name.startswith("pic_"):
                new = pick_up_picture(room, symbols[sym], pictures)
            else:
                new = display(room, name, symbols[sym], pictures)
            text = replace_block(text, sym, symbol_text(sym, new))
        path.write_text(text)

        room_path = ROOT / "scenes" / "rooms" / f"{room}.json"
        room_text = room_path.read_text()
        for name, (x, y) in places.items():
            room_text, count = re.subn(
                r'(\{"name": "%s", "symbol": "hs_%s", "x": )[-\d.]+(, "y": )[-\d.]+' % (name, name),
                lambda m: f"{m.group(1)}{x}{m.group(2)}{y}", room_text)
            if count != 1:
                raise SystemExit(f"{room_path}: no single child {name}")
        room_path.write_text(room_text)
    print("displays drawn in", ", ".join(PLACES))


if __name__ == "__main__":
    main()
