#!/usr/bin/env python3
"""Draws the four dial locks and the clues of their codes into scenes/puzzles/locks.json.

Each lock is drawn as itself: the strongbox with its five brass dials, the crate's padlock on its
chain, the star lock's rings, the book safe's letter wheels. Its dial view is the lock's own face
seen close, and it opens into its own open state. Each lock carries an emblem in its own colour
(a rose, a cog, a star, a quill) that its clue carries too, so a player who reads a clue knows the
lock it opens. A latch in the dial view shows whether the lock can give way yet (puzzles/dial_lock
turns it): shut, it says what the lock still waits for.

The symbols this file does not draw (the fruit offering) are kept as they stand. Frames, labels and
child names follow puzzles/dial_lock_table.cpp. Run through scenes/tools/regenerate.py.
"""
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_art import ellipse, rect  # noqa: E402
from scene_files import ROOT  # noqa: E402
PATH = os.path.join(ROOT, "scenes/puzzles/locks.json")

HEADER = """// The four dial locks (outer view, dial view, solved animation, reward), their dial faces,
// the fruit offering and the clue pictures of the locks' codes.
// Written by scenes/tools/make_locks.py (all but the fruit offering): edit that, not this.
"""

INK = "#2a1a08"
GOLD = "#d9b45a"

# name: what it is, its emblem (icon, colour), its materials, the frames of the lock's timeline
LOCKS = {
    "dial5": dict(title="The strongbox", emblem=("rose", "#e05a6a"), frames=6, labels={"end": 6},
                  outer=[1, 1], dial=2, solved=[3, 5], end=6, dials=5,
                  panel=("#6a7078", "#3a4048"), face=("#f4e4b8", "#c8a860"), face_ink=INK,
                  shut="A bar holds the lid until the lamp's picture is whole.",
                  free="The bar is up."),
    "dial6": dict(title="The crate lock", emblem=("cog", "#6ab0f0"), frames=14,
                  labels={"s1": 8, "s2": 9, "dd": 10, "end": 14},
                  outer=[8, 8], dial=9, solved=[10, 13], end=14, dials=6,
                  panel=("#4a5058", "#23272c"), face=("#dfe6ec", "#9aa6b0"), face_ink="#1a2028",
                  shut="A pin holds the shackle while the toolbox is shut.",
                  free="The pin is out."),
    "dial4": dict(title="The star lock", emblem=("polar-star", "#f4cc48"), frames=10, labels={"end": 10},
                  outer=[1, 1], dial=2, solved=[3, 9], end=10, dials=4,
                  panel=("#243060", "#10142c"), face=("#e8ecff", "#9aa4d8"), face_ink="#10142c",
                  shut="Held fast until four offerings lie in the bowl.",
                  free="The rings turn freely."),
    "dial5b": dict(title="The book safe", emblem=("quill-ink", "#5cc87a"), frames=9, labels={"end": 9},
                   outer=[1, 1], dial=2, solved=[3, 8], end=9, dials=5,
                   panel=("#5a2030", "#2a0c14"), face=("#fff4d8", "#d8c090"), face_ink="#3a1008",
                   shut="Held shut until the note is read.", left=248,
                   free="The clasp is loose."),
}

FACES = {
    "dial5": [str(n) for n in range(1, 11)],
    "dial6": ["I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"],
    "dial4": [("Sun", "sun", "#f8c828"), ("Moon", "moon", "#e8e0c0"), ("Star", "star-formation", "#f0e060"),
              ("Comet", "comet-spark", "#80c8f0"), ("Planet", "ringed-planet", "#d89a60")],
    "dial5b": list("ABCDEFG"),
}


def fr(a, b=None):
    return [a, a if b is None else b]


def icon(name, box, fill, **kw):
    d = {"icon": name, "box": box, "fill": fill, "stroke": "#101010", "strokeWidth": 1}
    d.update(kw)
    return d


def text(t, box, size, fill, **kw):
    d = {"text": t, "box": box, "size": size, "fill": fill, "align": "center", "bold": True}
    d.update(kw)
    return d


def on(frames, pieces):
    for p in pieces:
        p["frames"] = frames
    return pieces


# ---- the plinth every lock stands on, and its name plate ---------------------------------------

def plinth(name, frames):
    lock = LOCKS[name]
    ic, col = lock["emblem"]
    return on(frames, [
        rect(584, 126, 190, 250, "#00000040", radius=14),
        {"svg": "art/setpiece_plinth.svg", "box": [580, 120, 190, 250]},
        rect(590, 336, 170, 26, "#000000a0", radius=8),
        icon(ic, [594, 339, 20, 20], col),
        text(lock["title"], [614, 339, 146, 22], 16, "#ffffff", wrap=False),
    ])


def emblem_badge(name, x, y, size):
    ic, col = LOCKS[name]["emblem"]
    return [ellipse(x, y, size, size, "#1a1208", stroke=col, strokeWidth=3),
            icon(ic, [x + size * 0.18, y + size * 0.18, size * 0.64, size * 0.64], col)]


# ---- each lock as itself, shut and open (stage coordinates, on the plinth x 580-770) ----------

def strongbox(open_):
    steel = [rect(604, 250, 142, 80, "#7a828c", to="#3e444c", radius=6, stroke="#1a1e22", strokeWidth=3)]
    if open_:
        lid = [rect(604, 168, 142, 30, "#9aa2ac", to="#5a626c", radius=6, stroke="#1a1e22", strokeWidth=3),
               rect(612, 198, 126, 52, "#1a1410", radius=4)]
        return lid + steel + [rect(612, 254, 126, 8, "#1a1410")] + emblem_badge("dial5", 657, 280, 36)
    lid = [rect(600, 222, 150, 32, "#9aa2ac", to="#5a626c", radius=6, stroke="#1a1e22", strokeWidth=3)]
    dials = []
    for i in range(5):
        x = 612 + i * 26
        dials += [ellipse(x, 276, 22, 22, "#e8c468", to="#8a6a2a", stroke="#2a1a08", strokeWidth=2),
                  rect(x + 10, 278, 2, 8, INK)]
    return steel + lid + dials + [
        ellipse(664, 226, 22, 22, "#1a1208", stroke="#e05a6a", strokeWidth=2),
        icon("rose", [667, 229, 16, 16], "#e05a6a"),
        rect(612, 304, 126, 14, "#00000040", radius=4)]


def padlock(shackle_open, chained):
    body = [rect(615, 226, 120, 100, "#8a949e", to="#4a525a", radius=14, stroke="#1a1e22", strokeWidth=3)]
    if shackle_open:
        shackle = [rect(626, 150, 18, 80, "#c0c8d0", to="#7a848e", radius=8, stroke="#1a1e22", strokeWidth=2),
                   rect(626, 150, 74, 18, "#c0c8d0", to="#7a848e", radius=8, stroke="#1a1e22", strokeWidth=2),
                   rect(682, 150, 18, 40, "#c0c8d0", to="#7a848e", radius=8, stroke="#1a1e22", strokeWidth=2)]
    else:
        shackle = [rect(636, 168, 18, 66, "#c0c8d0", to="#7a848e", radius=8, stroke="#1a1e22", strokeWidth=2),
                   rect(636, 168, 78, 18, "#c0c8d0", to="#7a848e", radius=8, stroke="#1a1e22", strokeWidth=2),
                   rect(696, 168, 18, 66, "#c0c8d0", to="#7a848e", radius=8, stroke="#1a1e22", strokeWidth=2)]
    wheels = []
    for i in range(6):
        x = 624 + i * 17
        wheels.append(rect(x, 284, 14, 26, "#e8eef2", to="#8a96a0", radius=3, stroke="#1a2028", strokeWidth=1))
    badge = [ellipse(661, 240, 28, 28, "#1a1208", stroke="#6ab0f0", strokeWidth=2),
             icon("cog", [665, 244, 20, 20], "#6ab0f0")]
    chain = []
    if chained:
        for i in range(7):
            chain.append(ellipse(590 + i * 24, 186 + (i % 2) * 4, 30, 16, "#00000000",
                                 stroke="#c8d0d8", strokeWidth=5))
    return shackle + body + wheels + badge + chain


def star_rings(open_):
    out = [ellipse(590, 150, 170, 170, "#c8a050", to="#6a4a18", stroke="#2a1a08", strokeWidth=3)]
    if open_:
        out += [ellipse(622, 182, 106, 106, "#10142c"),
                ellipse(590, 150, 170, 170, "#00000000", stroke="#f4cc48", strokeWidth=3)]
        return out
    for r, col in ((74, "#243060"), (58, "#2e3c78"), (42, "#243060"), (26, "#2e3c78")):
        out.append(ellipse(675 - r, 235 - r, 2 * r, 2 * r, col, stroke="#e8c468", strokeWidth=3))
    for k in range(4):  # a notch on each ring, where its picture shows
        out.append(rect(671, 235 - 70 + k * 16, 8, 10, "#e8c468", radius=2))
    out += [icon("polar-star", [660, 220, 30, 30], "#f4cc48")]
    return out


def book_safe(open_):
    if open_:
        return [rect(592, 200, 166, 110, "#6a2434", to="#3a1018", radius=6, stroke="#1a0808", strokeWidth=3),
                rect(602, 206, 70, 98, "#fff4d8", to="#d8c090", radius=3),
                rect(678, 206, 70, 98, "#fff4d8", to="#d8c090", radius=3),
                rect(612, 222, 126, 62, "#2a1008", radius=4),
                ellipse(657, 300, 36, 36, "#1a1208", stroke="#5cc87a", strokeWidth=2),
                icon("quill-ink", [663, 306, 24, 24], "#5cc87a")]
    out = [rect(616, 150, 124, 176, "#7a2a3a", to="#3a1018", radius=8, stroke="#1a0808", strokeWidth=3),
           rect(740, 156, 10, 164, "#f4e8c8", to="#c8b088", radius=3),
           rect(626, 160, 104, 156, "#00000000", radius=5, stroke=GOLD, strokeWidth=2),
           ellipse(660, 170, 36, 36, "#1a1208", stroke="#5cc87a", strokeWidth=2),
           icon("quill-ink", [666, 176, 24, 24], "#5cc87a"),
           rect(630, 234, 96, 34, "#c8a050", to="#7a5a20", radius=5, stroke="#2a1a08", strokeWidth=2)]
    for i in range(5):
        out.append(rect(636 + i * 18, 240, 14, 22, "#fff4d8", radius=2))
        out.append(text("A", [636 + i * 18, 241, 14, 20], 16, "#3a1008"))
    return out


OBJECT = {
    "dial5": lambda open_: strongbox(open_),
    "dial4": lambda open_: star_rings(open_),
    "dial5b": lambda open_: book_safe(open_),
}


# ---- a dial's faces -----------------------------------------------------------------------------

def face_symbol(name):
    lock = LOCKS[name]
    faces = FACES[name]
    top, bottom = lock["face"]
    ink = lock["face_ink"]
    ic, col = lock["emblem"]
    art = []
    n = len(faces)
    for f, face in enumerate(faces, start=1):
        pieces = [rect(0, 0, 92, 150, "#1a1208", radius=12, stroke=col, strokeWidth=3),
                  rect(8, 8, 76, 134, top, to=bottom, radius=8),
                  rect(8, 30, 76, 2, "#00000040"), rect(8, 118, 76, 2, "#00000040")]
        if isinstance(face, tuple):
            label, glyph, colour = face
            pieces = pieces[:2] + [ellipse(14, 28, 64, 64, "#10142c")] + pieces[2:]
            # the face's name is the first text on its frame: the clue test and the solver read it
            pieces.append(text(label, [2, 96, 88, 20], 16, ink))
            pieces.append(icon(glyph, [18, 32, 56, 56], colour))
        else:
            pieces.append(text(face, [0, 44, 92, 56], 44 if len(face) < 4 else 34, ink))
        pieces.append(text("%d/%d" % (f, n), [0, 122, 92, 18], 16, "#1a1208", bold=False))
        art += on([f, f], pieces)
    return {"frames": n, "autoplay": False, "art": art}


# ---- the latch of the dial view ------------------------------------------------------------------

def panel_left(name):
    """The dial view fills the room area, but for a lock whose clue stands in the same close-up it
    leaves that clue in sight at the left."""
    return LOCKS[name].get("left", 100)


def latch_left(name):
    return panel_left(name) + 50


def latch_symbol(name):
    lock = LOCKS[name]
    ic, col = lock["emblem"]
    x = latch_left(name)
    art = [rect(x, 300, 738 - x, 44, "#000000b0", radius=10, frames=[1, 2]),
           # shut: the bar lies across, a red lamp burns
           rect(x + 14, 312, 56, 20, "#c8ccd0", to="#6a7078", radius=4, stroke="#101010", strokeWidth=2, frames=[1, 1]),
           ellipse(x + 78, 312, 20, 20, "#e04848", stroke="#101010", strokeWidth=2, frames=[1, 1]),
           text(lock["shut"], [x + 104, 311, 630 - x, 22], 16, "#ffffff", align="left", frames=[1, 1]),
           # free: the bar stands up, a green lamp
           rect(x + 32, 304, 20, 36, "#c8ccd0", to="#6a7078", radius=4, stroke="#101010", strokeWidth=2, frames=[2, 2]),
           ellipse(x + 78, 312, 20, 20, "#50d070", stroke="#101010", strokeWidth=2, frames=[2, 2]),
           text(lock["free"], [x + 104, 311, 630 - x, 22], 16, "#ffffff", align="left", frames=[2, 2])]
    return {"frames": 2, "autoplay": False, "mouseEnabled": None, "art": art}


# ---- the whole lock -------------------------------------------------------------------------------

def dial_view(name, frames):
    lock = LOCKS[name]
    top, bottom = lock["panel"]
    ic, col = lock["emblem"]
    left = panel_left(name)
    mid = (left + 788) // 2
    art = [rect(left, 62, 788 - left, 360, top, to=bottom, radius=18, stroke=col, strokeWidth=4),
           rect(left + 12, 74, 764 - left, 336, "#00000000", radius=12, stroke="#00000060", strokeWidth=2)]
    for x, y in ((left + 18, 80), (756, 80), (left + 18, 392), (756, 392)):  # rivets at the corners
        art.append(ellipse(x, y, 14, 14, "#c8ccd0", to="#5a626c", stroke="#101010", strokeWidth=1))
    art += [rect(mid - 144, 74, 288, 36, "#000000a0", radius=10),
            icon(ic, [mid - 134, 78, 28, 28], col),
            text(lock["title"], [mid - 104, 80, 240, 24], 20, "#ffffff")]
    if name == "dial4":  # the rings behind the four pictures
        art += [ellipse(220, 118, 448, 180, "#00000000", stroke="#e8c46880", strokeWidth=3),
                ellipse(250, 132, 388, 152, "#00000000", stroke="#e8c46850", strokeWidth=2)]
    if name == "dial5b":  # gilt edge of the cover
        art += [rect(left + 16, 118, 756 - left, 172, "#00000000", radius=8, stroke=GOLD, strokeWidth=2)]
    return on(frames, art)


def dial_x(name, i):
    n = LOCKS[name]["dials"]
    step = 106 if n * 106 < 788 - panel_left(name) else 102
    left = (panel_left(name) + 788) // 2 - (n * step - 14) // 2
    return left + (i - 1) * step


def solved_children(name, span):
    a, b = span
    lock = LOCKS[name]
    ic, col = lock["emblem"]
    return [
        # the bar swings away and the lock's own light comes up; the word stands between the dials
        # and the latch, clear of the down button
        {"art": [rect(0, 0, 56, 20, "#c8ccd0", to="#6a7078", radius=4, stroke="#101010", strokeWidth=2)],
         "frames": [a, b], "motion": [{"frame": a, "x": latch_left(name) + 14, "y": 312}, {"frame": b, "x": latch_left(name) - 30, "y": 312, "alpha": 0}]},
        {"art": [{"svg": "art/halo.svg", "box": [0, 0, 160, 160], "opacity": 0.8}],
         "frames": [a, b], "motion": [{"frame": a, "x": 364, "y": 120, "alpha": 0.2}, {"frame": b, "x": 364, "y": 120, "alpha": 1}]},
        {"art": [icon(ic, [0, 0, 60, 60], col)],
         "frames": [a, b], "motion": [{"frame": a, "x": 414, "y": 170, "alpha": 0, "scale": 0.6}, {"frame": b, "x": 414, "y": 170, "alpha": 1}]},
        {"art": [text("Click!", [0, 0, 200, 40], 32, "#ffe08a")],
         "frames": [a, b], "motion": [{"frame": a, "x": 344, "y": 296, "alpha": 0, "scale": 0.6}, {"frame": b, "x": 344, "y": 296, "alpha": 1, "scale": 1.0}]},
    ]


def lock_symbol(name, old):
    lock = LOCKS[name]
    o1, o2 = lock["outer"]
    end = lock["end"]
    dial = lock["dial"]
    sa, sb = lock["solved"]
    art = plinth(name, [1, o2]) + plinth(name, [end, end])
    children = []
    old_children = {c.get("name"): c for c in old["children"] if c.get("name")}
    if name == "dial6":
        # frame 1 chained, 2-7 the chain cut away (the old animation), 8 free padlock
        art += on([1, 1], padlock(False, True)) + on([2, 8], padlock(False, False))
        art += on([end, end], padlock(True, False))
        children.append({"name": "mc", "frames": [1, 1], "art": [rect(590, 150, 170, 180, "#ffffff00", radius=10)]})
        for c in old["children"]:
            if not c.get("name") and c["frames"][1] <= 7:
                children.append(c)  # the cutter and the falling chain halves
        children.append({"name": "mc1", "frames": [8, 8], "art": [rect(600, 150, 150, 180, "#ffffff00", radius=10)]})
    else:
        art += on([1, 1], OBJECT[name](False)) + on([end, end], OBJECT[name](True))
        children.append({"name": "mc", "frames": [1, 1], "art": [rect(590, 140, 170, 190, "#ffffff00", radius=10)]})
    art += dial_view(name, [dial, sb])
    for i in range(1, lock["dials"] + 1):
        children.append({"name": "d%d" % i, "symbol": "lock_%s_face" % name, "x": dial_x(name, i), "y": 128,
                         "frames": [dial, sb]})
    children.append({"name": "latch", "symbol": "lock_%s_latch" % name, "frames": [dial, dial]})
    children.append({"name": "Down_btn", "symbol": "down_button", "x": 414, "y": 357, "frames": [dial, dial]})
    children += solved_children(name, (sa, sb))
    pt1 = dict(old_children["pt1"])
    children.append(pt1)
    sym = {"frames": lock["frames"], "autoplay": False, "behaviour": "DialLock_" + name,
           "labels": lock["labels"], "art": art, "children": children}
    return sym


# ---- the clues -------------------------------------------------------------------------------------

def clue_tag(name, x, y):
    """The lock's emblem and name, as the clue shows them: the same picture in the same colour."""
    ic, col = LOCKS[name]["emblem"]
    return [ellipse(x, y, 30, 30, "#1a1208", stroke=col, strokeWidth=2),
            icon(ic, [x + 5, y + 5, 20, 20], col)]


def clue_dial5():
    # a card pinned to the wall left of the lamp, clear of its shade and its tray
    x, y, w, h = 96, 92, 116, 212
    art = [rect(x + 4, y + 4, w, h, "#00000040", radius=6),
           rect(x, y, w, h, "#f6ecd0", radius=6, stroke="#8a7040", strokeWidth=2),
           ellipse(x + w / 2 - 6, y - 4, 12, 12, "#c0c8d0", stroke="#303030", strokeWidth=1)]
    art += clue_tag("dial5", x + w / 2 - 15, y + 10)
    art += [text("Strongbox", [x, y + 44, w, 20], 16, "#3a2a10"),
            text("X", [x, y + 68, w, 26], 22, "#3a2a10"),
            text("VI", [x, y + 94, w, 26], 22, "#3a2a10"),
            text("VIII", [x, y + 120, w, 26], 22, "#3a2a10"),
            text("V", [x, y + 146, w, 26], 22, "#3a2a10"),
            text("II", [x, y + 172, w, 26], 22, "#3a2a10")]
    return {"art": art}


def clue_dial4():
    # the engraved ring beside the offering bowl: the star lock's four pictures, numbered round it
    art = [ellipse(590, 190, 170, 170, "#b08a40", to="#6a4a18", stroke="#2a1a08", strokeWidth=3),
           ellipse(610, 210, 130, 130, "#2a2030")]
    for glyph, colour, (x, y), n in (("moon", "#e8e0c0", (645, 212), 1), ("comet-spark", "#80c8f0", (692, 258), 2),
                                     ("star-formation", "#f0e060", (645, 304), 3), ("ringed-planet", "#d89a60", (598, 258), 4)):
        art.append(icon(glyph, [x, y, 56, 56], colour))
    # each number beside its picture, at the ring's edge, so neither hides the other
    for n, (x, y) in enumerate(((622, 214), (738, 248), (622, 334), (594, 236)), start=1):
        art += [ellipse(x - 2, y - 1, 24, 24, "#000000c0"), text(str(n), [x, y, 20, 20], 16, "#ffffff")]
    art += [rect(580, 150, 190, 32, "#000000c0", radius=8)]
    art += clue_tag("dial4", 584, 151)
    art += [text("Star lock: 1 to 4", [614, 155, 154, 22], 16, "#ffffff")]
    return {"art": art}


def clue_dial5b():
    # a bookmark in the book pile, its letters read downwards, the book safe's quill at its head
    art = [rect(174, 180, 64, 190, "#00000040", radius=6),
           rect(170, 176, 64, 190, "#7a2a3a", to="#4a1020", radius=6, stroke=GOLD, strokeWidth=2)]
    art += clue_tag("dial5b", 187, 181)
    for i, letter in enumerate("AGBCD"):
        art.append(text(letter, [170, 212 + 30 * i, 64, 28], 22, "#fff4c8"))
    return {"art": art}


# ---- the offering bowl's four places ---------------------------------------------------------------

# the four offerings in the order of their flags furit1..furit4 (items 67, 59, 61, 62)
OFFERINGS = [("big-egg", "#f4ecd8"), ("rose", "#eb4960"), ("coconuts", "#a18060"), ("banana-bunch", "#f0d030")]


def offering_place(glyph, colour):
    """A place on the bowl's rim: its offering's outline while empty (1), the offering in it (2)."""
    return {"frames": 2, "autoplay": False, "art": [
        ellipse(0, 0, 40, 40, "#1a1208", stroke="#f4cc48", strokeWidth=2, frames=[1, 2]),
        icon(glyph, [6, 6, 28, 28], "#f4e6c0", opacity=0.75, frames=[1, 1]),
        icon(glyph, [5, 5, 30, 30], colour, frames=[2, 2])]}


def offering(old):
    """The bowl keeps its segments; its four places stand on the plinth above it (puzzles/fruit_offering
    shows each place filled once its offering is made)."""
    kept = [c for c in old["children"] if not c.get("name", "").startswith("place")]
    places = [{"name": "place%d" % i, "symbol": "offering_place%d" % i, "x": 118 + (i - 1) * 44, "y": 146,
               "mouseEnabled": False} for i in range(1, 5)]
    sym = dict(old)
    sym["children"] = kept + places
    art = [a for a in old["art"] if not (a.get("text") == "Four offerings")]
    sym["art"] = art
    return sym


def main():
    src = open(PATH).read()
    data = json.loads(re.sub(r"^\s*//.*$", "", src, flags=re.M))
    symbols = data["symbols"]
    out = {}
    for name in LOCKS:
        out["lock_" + name] = lock_symbol(name, symbols["lock_" + name])
        out["lock_%s_face" % name] = face_symbol(name)
        latch = latch_symbol(name)
        latch.pop("mouseEnabled")
        out["lock_%s_latch" % name] = latch
    out["offering_fruits"] = offering(symbols["offering_fruits"])
    for i, (glyph, colour) in enumerate(OFFERINGS, start=1):
        out["offering_place%d" % i] = offering_place(glyph, colour)
    out["clue_dial5"] = clue_dial5()
    out["clue_dial4"] = clue_dial4()
    out["clue_dial5b"] = clue_dial5b()
    with open(PATH, "w") as f:
        f.write(HEADER)
        json.dump({"symbols": out}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
