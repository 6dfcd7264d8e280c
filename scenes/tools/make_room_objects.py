#!/usr/bin/env python3
"""Draws the objects of the rooms that open a close-up (the hit areas d<k> of scenes/spots/*.json)
in the style of the items: colour pictures of the Noto set where it has the object, our own shapes
in the same manner where it has not, each standing on the floor, a table or a bracket, with its
shadow under it.

Frame 1 is the object as it stands; frame 2, once its close-up has nothing more to give, the same
object with a small green tick beside it. The box of each hit area (its first, transparent rect)
is kept, so the spots stay where scenes/placement.md puts them. Only the d<k> symbols are written,
in place. Run through scenes/tools/regenerate.py.
"""
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from scene_files import ROOT, strip_comments  # noqa: E402
from make_room_displays import replace_block, symbol_text  # noqa: E402


# ---- pieces ------------------------------------------------------------------------------------


def pic(name, x, y, size, **kw):
    """A colour picture of the set, square (the set's pictures are drawn in squares)."""
    return dict({"icon": "noto:" + name, "box": [x, y, size, size]}, **kw)


def svg(file, x, y, w, h):
    return {"svg": file, "box": [x, y, w, h]}


def rect(x, y, w, h, fill, to=None, radius=0, stroke=None, width=1.5, **kw):
    r = {"rect": [x, y, w, h], "fill": fill}
    if to:
        r["to"] = to
    if radius:
        r["radius"] = radius
    if stroke:
        r.update(stroke=stroke, strokeWidth=width)
    r.update(kw)
    return r


def ellipse(x, y, w, h, fill, stroke=None, width=1.5, **kw):
    e = {"ellipse": [x, y, w, h], "fill": fill}
    if stroke:
        e.update(stroke=stroke, strokeWidth=width)
    e.update(kw)
    return e


def floor_shadow(x, y, w):
    return ellipse(x, y - 5, w, 10, "#00000050")


def glow(x, y, size, opacity=0.7):
    return {"svg": "art/halo.svg", "box": [x, y, size, size], "opacity": opacity}


def gold_frame(w, h):
    return [rect(0, 0, w, h, "#e8c060", "#9a7020", 4, "#5a4010", 2),
            rect(6, 6, w - 12, h - 12, "#2a2030", radius=2)]


def books(x, y, w, h, colours, lean=None):
    """A row of book spines on a shelf, in the given colours."""
    out, bx = [], x
    step = w / len(colours)
    for i, c in enumerate(colours):
        bh = h - (i * 7) % 13
        out.append(rect(bx + 1, y + h - bh, step - 2, bh, c, radius=1.5, stroke="#00000066", width=1))
        out.append(rect(bx + 2.5, y + h - bh + 6, step - 5, 3, "#f4d890", opacity=0.8))
        bx += step
    return out


def bookcase(w, h, rows):
    art = [rect(0, 0, w, h, "#6a3e1e", "#4a2a12", 4, "#2e1a0a", 2)]
    shelf_h = (h - 16) / len(rows)
    for i, colours in enumerate(rows):
        y = 8 + i * shelf_h
        art.append(rect(8, y, w - 16, shelf_h - 8, "#2e1a0c", radius=2))
        art += books(12, y + 6, w - 24, shelf_h - 14, colours)
        art.append(rect(6, y + shelf_h - 9, w - 12, 7, "#8a5a32", "#5a3818", 2))
    return art


# ---- the objects, by room and spot ---------------------------------------------------------------
# Each takes the hit area's width and height and gives its pieces, drawn inside that box.

RED, GREEN, BLUE, OCHRE, PLUM, TEAL = "#b8322a", "#3a7a4a", "#2e5a9a", "#c8902e", "#6a3a6a", "#2e7a7a"

OBJECTS = {
    "main": {
        1: lambda w, h: gold_frame(w, h) + [pic("sunrise-over-mountains", 9, 9 + (h - w) / 2, w - 18)],
        2: lambda w, h: [rect(6, h - 12, w - 12, 8, "#7a4a26", "#4e2e16", 2), rect(w / 2 - 6, h - 5, 12, 5, "#4e2e16"),
                         pic("mantelpiece-clock", 4, h - 12 - (w - 8), w - 8)],
        3: lambda w, h: [floor_shadow(10, h - 2, w - 20), pic("potted-plant", 0, h - w, w)],
        4: lambda w, h: [floor_shadow(10, h - 2, w - 20), pic("amphora", 0, h - w - 10, w + 10)],
        5: lambda w, h: [floor_shadow(6, h - 2, w - 12), pic("closed-umbrella", -6, 4, 60),
                         pic("closed-umbrella", 24, 12, 56),
                         rect(10, h - 64, w - 20, 62, "#c8a050", "#8a6420", 6, "#5a4010", 2),
                         rect(10, h - 58, w - 20, 6, "#f0d890", opacity=0.6)],
        6: lambda w, h: [rect(w / 2 - 4, 46, 8, h - 46, "#6a4a2a", "#4a3018", 2),
                         floor_shadow(8, h - 1, w - 16), pic("closed-mailbox-with-raised-flag", 0, 0, w)],
        7: lambda w, h: [rect(4, h - 10, w - 8, 8, "#7a4a26", "#4e2e16", 2), glow(-16, -10, w + 32, 0.8),
                         pic("candle", 0, h - 10 - w, w)],
        8: lambda w, h: [rect(4, 4, w - 8, h - 8, "#f2cc66", "#b08020", 7, "#6a4a0a", 2),
                         rect(9, 9, w - 18, 6, "#fff2c0", radius=3, opacity=0.7),
                         ellipse(w / 2 - 7, h / 2 - 12, 14, 14, "#2a1a08"),
                         rect(w / 2 - 3.5, h / 2 - 2, 7, 16, "#2a1a08", radius=2)]
        + [ellipse(cx - 3, cy - 3, 6, 6, "#8a6418") for cx, cy in ((11, 11), (w - 11, 11), (11, h - 11), (w - 11, h - 11))],
    },
    "f1": {
        # The left case: leather-bound sets and, on the middle shelf, the one red book its close-up
        # is about.
        1: lambda w, h: bookcase(w, h, [[OCHRE, BLUE, OCHRE, GREEN, OCHRE, PLUM, OCHRE],
                                        [BLUE, GREEN, RED, GREEN, BLUE, OCHRE, GREEN],
                                        [PLUM, OCHRE, BLUE, OCHRE, TEAL, OCHRE, PLUM]]),
        2: lambda w, h: bookcase(w, h, [[TEAL, PLUM, BLUE, TEAL, OCHRE, TEAL, BLUE],
                                        [GREEN, OCHRE, PLUM, BLUE, PLUM, TEAL, OCHRE],
                                        [BLUE, TEAL, OCHRE, PLUM, GREEN, BLUE, TEAL]]),
        # A wing armchair in red velvet on turned legs.
        3: lambda w, h: [floor_shadow(6, h - 2, w - 12),
                         rect(18, 6, w - 36, h - 50, "#c8384a", "#8a1e2c", 26, "#5a1018", 2),
                         rect(30, 16, w - 60, h - 72, "#d8566a", "#a82a3a", 18),
                         rect(14, h - 58, w - 28, 26, "#d04a5c", "#9a2434", 10, "#5a1018", 2),
                         rect(2, h - 78, 26, 52, "#c03446", "#8a1e2c", 12, "#5a1018", 2),
                         rect(w - 28, h - 78, 26, 52, "#c03446", "#8a1e2c", 12, "#5a1018", 2),
                         rect(10, h - 30, w - 20, 10, "#7a1626", "#5a1018", 4),
                         rect(14, h - 22, 8, 20, "#5a3418", "#3a200e", 3), rect(w - 22, h - 22, 8, 20, "#5a3418", "#3a200e", 3),
                         rect(36, 22, 14, h - 86, "#ffffff", radius=7, opacity=0.12)],
        4: lambda w, h: [floor_shadow(14, h - 2, w - 28), rect(w / 2 - 4, w - 10, 8, h - w + 2, "#c8a050", "#8a6420", 2),
                         ellipse(w / 2 - 24, h - 12, 48, 12, "#c8a050", "#6a4a10"),
                         pic("globe-showing-europe-africa", 4, 0, w - 8)],
        5: lambda w, h: [glow(-20, 10, w + 40, 0.75), floor_shadow(6, h - 2, w - 12),
                         ellipse(8, h - 12, w - 16, 10, "#c8a050", "#6a4a10"),
                         rect(w / 2 - 3, 30, 6, h - 38, "#c8a050", "#8a6420", 2),
                         rect(4, 18, w - 8, 18, "#2e8a4a", "#145a2a", 8, "#0e3a1a", 1.5),
                         rect(10, 34, w - 20, 4, "#fff2b0", radius=2)],
    },
    "f2": {
        1: lambda w, h: [rect(4, 18, w - 8, h - 24, "#d8743a", "#8a3a18", 10, "#5a2410", 2),
                         ellipse(2, 10, w - 4, 16, "#e89a5a", "#5a2410", 2),
                         ellipse(10, 13, w - 20, 9, "#3a1a0a"),
                         rect(-2, 26, 10, 8, "#5a2410", radius=3), rect(w - 8, 26, 10, 8, "#5a2410", radius=3),
                         rect(12, 30, 8, h - 42, "#ffc090", radius=3, opacity=0.5)],
        2: lambda w, h: [floor_shadow(6, h - 1, w - 12),
                         rect(0, 0, w, 16, "#3a3a40", "#1e1e24", 3, "#0e0e12", 2),
                         rect(8, 16, w - 16, h - 20, "#2e2e34", "#16161a", 6, "#0a0a0e", 2),
                         rect(6, 22, w - 12, 6, "#c8a050", radius=3),
                         rect(22, 38, w - 44, h - 64, "#141418", radius=6, stroke="#c8a050", width=2),
                         rect(30, 46, w - 60, 14, "#ffffff", radius=4, opacity=0.08),
                         rect(w / 2 - 16, h - 20, 32, 6, "#c8a050", radius=3)],
        3: lambda w, h: [rect(0, 24, w, h - 24, "#f4f6f8", "#c4ccd4", 8, "#8a96a0", 2),
                         rect(10, 30, w - 20, 16, "#9aa8b4", "#c8d2da", 6),
                         rect(w / 2 - 4, 0, 8, 30, "#d8dee4", "#8a96a0", 3, "#5a646e", 1),
                         rect(w / 2 - 4, 0, 30, 8, "#d8dee4", "#8a96a0", 3, "#5a646e", 1),
                         rect(w / 2 + 20, 4, 6, 12, "#8a96a0", radius=2),
                         pic("droplet", w / 2 + 17, 16, 12)],
        4: lambda w, h: [floor_shadow(8, h - 1, w - 16), pic("teapot", 0, h - w, w)],
        5: lambda w, h: [rect(4, 6, w - 8, 12, "#8a5a32", "#5a3818", 3, "#3a2410", 1.5),
                         pic("fork-and-knife", 6, 14, 44), pic("spoon", 44, 14, 44)],
        6: lambda w, h: [floor_shadow(6, h - 1, w - 12),
                         rect(4, 0, w - 8, h - 4, "#f6f8f8", "#cfd6da", 18, "#8a969e", 2),
                         rect(4, 70, w - 8, 3, "#8a969e"),
                         rect(w - 26, 24, 8, 34, "#e8ecee", "#9aa4aa", 4, "#6a747a", 1),
                         rect(w - 26, 88, 8, 50, "#e8ecee", "#9aa4aa", 4, "#6a747a", 1),
                         rect(16, 10, 18, h - 30, "#ffffff", radius=8, opacity=0.45),
                         rect(18, h - 8, 14, 8, "#6a747a", radius=2), rect(w - 32, h - 8, 14, 8, "#6a747a", radius=2)],
    },
    "f3": {
        1: lambda w, h: gold_frame(w, h) + [pic("old-man", 8, 8 + (h - w) / 2, w - 16)],
        2: lambda w, h: [floor_shadow(6, h - 1, w - 12), pic("hourglass-not-done", -6, h - w - 12, w + 12)],
        3: lambda w, h: [floor_shadow(4, h - 1, w - 8), pic("books", 0, h - w, w)],
        4: lambda w, h: [pic("world-map", 0, (h - w) / 2, w)],
    },
    "f4": {
        1: lambda w, h: [floor_shadow(10, h - 2, w - 20),
                         rect(8, 10, w - 16, h - 70, "#2a2030", "#14101a", 10, "#0a080e", 2),
                         rect(16, 18, w - 32, 10, "#ffffff", radius=5, opacity=0.12),
                         rect(4, h - 64, w - 8, 26, "#3a2e42", "#1e1826", 4, "#0a080e", 2),
                         rect(12, h - 92, w - 24, 30, "#fbf8f0", "#ddd6c8", 3, "#0a080e", 1.5)]
        + [rect(12 + (w - 24) * i / 21, h - 92, 1, 30, "#9a9488") for i in range(1, 21)]
        + [rect(12 + (w - 24) * i / 21 - 3, h - 92, 6, 18, "#141018", radius=1)
           for i in range(1, 21) if i % 7 not in (0, 3)] + [
                         rect(16, h - 40, 12, 38, "#2a2030", radius=3), rect(w - 28, h - 40, 12, 38, "#2a2030", radius=3),
                         rect(w / 2 - 12, h - 30, 24, 6, "#c8a050", radius=3)],
        2: lambda w, h: [floor_shadow(14, h - 1, w - 28), glow(-10, -24, w + 20, 0.8),
                         rect(w / 2 - 4, 52, 8, h - 60, "#e0b04a", "#8a6418", 3),
                         rect(10, 52, w - 20, 8, "#e0b04a", "#8a6418", 4),
                         ellipse(w / 2 - 20, h - 10, 40, 10, "#e0b04a", "#6a4a10"),
                         pic("candle", 0, 6, 40), pic("candle", w / 2 - 20, -4, 40), pic("candle", w - 40, 6, 40)],
        3: lambda w, h: [floor_shadow(10, h - 2, w - 20), pic("harp", -(h - w) / 2 + 10, 0, h - 10)],
        4: lambda w, h: [rect(2, 4, w - 4, h - 6, "#fbf4e0", "#e2d4b4", 3, "#a89878", 1.5),
                         pic("musical-score", 6, (h - w) / 2 + 6, w - 12), rect(w / 2 - 4, 0, 8, 8, "#c83a2a", radius=4)],
        5: lambda w, h: [rect(w / 2 - 3, 0, 6, 10, "#5a3818", radius=2), pic("violin", -(h - w) / 2, 6, h - 8)],
        6: lambda w, h: [floor_shadow(4, h, w - 8), svg("art/object_metronome.svg", 0, 0, w, h)],
        7: lambda w, h: [floor_shadow(6, h - 1, w - 12), pic("long-drum", 0, h - w, w)],
        8: lambda w, h: [floor_shadow(16, h - 1, w - 32), rect(w / 2 - 3, 50, 6, h - 56, "#3a2a20", "#1e140e", 2),
                         ellipse(w / 2 - 24, h - 10, 48, 10, "#3a2a20"),
                         rect(6, 6, w - 12, 48, "#4a3428", "#2a1c14", 4, "#140c08", 1.5),
                         pic("musical-notes", w / 2 - 22, 6, 44)],
    },
    "f5": {
        1: lambda w, h: [pic("mirror", -(h - w) / 2 + 4, 4, h - 8)],
        2: lambda w, h: [floor_shadow(8, h - 2, w - 16), pic("chair", 4, 0, w - 8),
                         rect(0, h - 14, w, 8, "#8a5a32", "#5a3818", 4, "#3a2410", 1)],
        3: lambda w, h: [rect(4, 10, w - 8, h - 18, "#fffaf0", "#e4dcc8", 22, "#b8ac94", 2),
                         rect(20, h / 2 - 2, w - 40, 3, "#d8ccb0", radius=1.5),
                         rect(18, 18, w - 60, 10, "#ffffff", radius=5, opacity=0.8)],
        4: lambda w, h: [glow(-26, 0, w + 52, 0.8), floor_shadow(8, h - 1, w - 16),
                         ellipse(14, 40, w - 28, h - 48, "#e8a030", "#6a4010", 2),
                         rect(w / 2 - 3, 30, 6, 14, "#c8a050"),
                         rect(6, 6, w - 12, 28, "#fff0b8", "#f0c860", 6, "#a8803a", 1.5)],
        5: lambda w, h: [floor_shadow(12, h - 1, w - 24), rect(16, h - 34, w - 32, 32, "#c8643a", "#8a3a1a", 4, "#5a2410", 1.5),
                         pic("sunflower", 0, h - 34 - w + 6, w)],
    },
    "f6": {
        1: lambda w, h: [pic("gear", 0, 8, 64), pic("gear", 52, 44, 48)],
        2: lambda w, h: [floor_shadow(6, h - 1, w - 12), pic("toolbox", 0, h - w, w)],
        3: lambda w, h: [floor_shadow(6, h - 1, w - 12), svg("art/object_anvil.svg", 0, 0, w, h)],
        4: lambda w, h: [floor_shadow(4, h - 1, w - 8), rect(0, 0, w, h, "#c08a52", "#8a5a2e", 3, "#4a2e14", 2)]
        + [rect(4, 6 + i * (h - 12) / 4, w - 8, (h - 12) / 4 - 3, "#d09a62", "#9a6a3a", 2) for i in range(4)]
        + [rect(0, 0, 10, h, "#7a4e26", radius=2), rect(w - 10, 0, 10, h, "#7a4e26", radius=2)],
        5: lambda w, h: [floor_shadow(6, h - 1, w - 12), rect(4, 0, w - 8, h, "#b0743e", "#6a4020", 30, "#3a2410", 2),
                         rect(14, 6, 16, h - 12, "#e0a870", radius=8, opacity=0.45),
                         rect(2, 16, w - 4, 7, "#5a646e", radius=3), rect(0, h / 2 - 4, w, 8, "#5a646e", radius=3),
                         rect(2, h - 23, w - 4, 7, "#5a646e", radius=3)],
        6: lambda w, h: [floor_shadow(6, h - 1, w - 12), rect(6, 0, 10, h, "#d8a868", "#9a6a3a", 3, "#5a3a1a", 1.5),
                         rect(w - 16, 0, 10, h, "#d8a868", "#9a6a3a", 3, "#5a3a1a", 1.5)]
        + [rect(14, 16 + i * 30, w - 28, 8, "#c8985a", radius=2, stroke="#5a3a1a", width=1) for i in range(int((h - 20) // 30))],
    },
    "f7": {
        1: lambda w, h: [floor_shadow(20, h - 2, w - 40), pic("telescope", 0, h - w, w)],
        2: lambda w, h: [svg("art/object_astrolabe.svg", 0, (h - w * 140 / 128) / 2, w, w * 140 / 128)],
        3: lambda w, h: [floor_shadow(4, h - 1, w - 8), pic("treasure-chest", (w - h) / 2 - 8, -16, h + 16)],
        4: lambda w, h: gold_frame(w, h) + [pic("milky-way", 7, 7 + (h - w) / 2, w - 14)],
        5: lambda w, h: [glow(-14, -14, w + 28, 0.6), floor_shadow(6, h - 1, w - 12), pic("crystal-ball", 0, h - w, w)],
    },
}


def tick(w, h):
    """The done mark: a green disc with a tick, at the foot of the box's right side."""
    return [ellipse(w - 28, h - 28, 26, 26, "#1c4a24", "#e8f4d8", 2), {"icon": "check-mark", "box": [w - 23, h - 23, 16, 16],
                                                                      "fill": "#b8f08a"}]


def fit(pieces, w, h):
    """The pieces scaled and moved, as one, to lie inside the hit area's box: what a player sees
    of an object is what a touch reaches."""
    def box(p):
        return p.get("rect") or p.get("ellipse") or p["box"]

    def clamp(p):
        # A glow is light on the wall: it is cut to the box rather than shrinking the object.
        if p.get("svg") != "art/halo.svg":
            return p
        x, y, bw, bh = p["box"]
        x0, y0 = max(0, x), max(0, y)
        return dict(p, box=[x0, y0, min(w, x + bw) - x0, min(h, y + bh) - y0])
    pieces = [clamp(p) for p in pieces]
    x0 = min(box(p)[0] for p in pieces)
    y0 = min(box(p)[1] for p in pieces)
    x1 = max(box(p)[0] + box(p)[2] for p in pieces)
    y1 = max(box(p)[1] + box(p)[3] for p in pieces)
    if x0 >= 0 and y0 >= 0 and x1 <= w and y1 <= h:
        return pieces
    s = min(w / (x1 - x0), h / (y1 - y0))
    dx = (w - (x1 - x0) * s) / 2 - x0 * s
    dy = h - y1 * s  # objects keep their feet where they stood
    out = []
    for p in pieces:
        key = "rect" if "rect" in p else "ellipse" if "ellipse" in p else "box"
        bx, by, bw, bh = p[key]
        q = dict(p)
        q[key] = [round(bx * s + dx, 2), round(by * s + dy, 2), round(bw * s, 2), round(bh * s, 2)]
        out.append(q)
    return out


def main():
    for room, objects in OBJECTS.items():
        path = ROOT / "scenes" / "spots" / f"{room}.json"
        text = path.read_text()
        symbols = json.loads(strip_comments(text))["symbols"]
        for k, draw in objects.items():
            name = f"spot_{room}_d{k}"
            old = symbols[name]
            box = old["art"][0]
            w, h = box["rect"][2], box["rect"][3]
            pieces = fit(draw(w, h), w, h)
            art = [box] + [dict(p, frames=[1, 2]) for p in pieces] + [dict(p, frames=[2, 2]) for p in tick(w, h)]
            new = {"frames": 2, "autoplay": False, "hit": box["rect"], "art": art, "children": []}
            text = replace_block(text, name, symbol_text(name, new))
        path.write_text(text)
    print("objects drawn in", ", ".join(OBJECTS))


if __name__ == "__main__":
    main()
