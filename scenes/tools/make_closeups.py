#!/usr/bin/env python3
"""Draws the close-up views as scenes of their objects, and the targets, openers and pick-ups in
them, from the table SCENES below: what each spot shows, what it stands on, and where each of its
hotspots is a part of it.

Writes
  scenes/closeups/<room>.json   the close-up views m<k>; children that are not hotspot rows
                                (locks, set pieces, clues) are kept, and placed where SCENES says
  scenes/closeups/answer.json   the answer strip `say` every close-up shows its lines in
  scenes/hotspots/<room>.json   only the blocks hs_<row> of targets, openers and pick-ups, each
                                replaced where it stands; the displays and pictures are left alone
  scenes/art/outline_*.svg      the flat pale outline of each colour picture a target wants
Every target shows the outline of the item it takes where that item goes, and holds it there once
used; a wrong item shakes it and puffs (inventory/answer.cpp). Run through scenes/tools/regenerate.py.
"""
import json
import os
import pathlib
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_tables  # noqa: E402  (the game's tables: rows, items, rooms; the placement)
import scene_art  # noqa: E402  (the rooms' palettes and wall patterns, the spots' hit areas)
import scene_files  # noqa: E402
from scene_art import rect, ellipse, icon, mix, against, lum, frames, GOLD, CAVITY  # noqa: E402

ROOT = scene_files.ROOT
ROOT_PATH = pathlib.Path(ROOT)
ROWS = game_tables.ROWS
SPOTS = game_tables.SPOTS


ITEMS = game_tables.ITEMS  # the item table as the game holds it: flag, caption, picture, colour

TITLE = (292, 56, 300, 30)   # the close-up's title plate
TABLE_Y = 300                # the top of a table or shelf
FLOOR_Y = 376                # where the floor meets the wainscot
LOW_Y = 370                  # the top of a low sideboard

# ---- what each close-up shows -------------------------------------------------------------
# pic: "noto:NAME" (a colour picture), "svg:FILE" (drawn for it, scenes/art/closeup_FILE.svg),
#      "icon:NAME" (a line glyph in the hit area's colour), "art:FILE" (the room's own picture of it,
#      scenes/art/FILE.svg), "room:" (the room's own drawing of it, scaled), "draw:NAME" (drawn
#      below, in code) or
#      "none" (the puzzle placed there draws the object)
# on: wall (hung on a nail), shelf (a wall shelf), table, low (a sideboard), floor
# box: the object's picture [x, y, w, h] on the stage
# at: where a hotspot stands (its top left), by name; rest: what a pick-up lies on

SCENES = {
    ("main", 1): dict(pic="svg:painting", on="wall", box=[214, 100, 420, 260], at={"nife7_hitted": (420, 226)}),
    ("main", 2): dict(pic="svg:clock", on="shelf", box=[220, 94, 250, 275], at={"bone2_hitted": (492, 266)}),
    ("main", 3): dict(pic="noto:potted-plant", on="low", box=[200, 160, 210, 210]),
    ("main", 4): dict(pic="noto:amphora", on="table", box=[210, 96, 200, 210], at={"jass_hitted": (396, 196)}),
    ("main", 5): dict(pic="draw:umbrella_stand", on="floor", box=[210, 96, 210, 280], at={"stone_hitted": (262, 250)}),
    ("main", 6): dict(pic="svg:letterbox", on="wall", box=[202, 100, 420, 260], at={"open4": (356, 172)}),
    ("main", 7): dict(niche=True, pic="noto:candle", on="table", box=[236, 96, 160, 186], extra="candle_dish", at={"open1": (420, 206)}),
    ("main", 8): dict(pic="draw:door_plate", on="floor", box=[214, 92, 360, 284], at={"nife3_hitted": (284, 236)}),
    ("f1", 1): dict(pic="draw:bookshelf", on="floor", box=[160, 92, 330, 284],
                    at={"tools_hitted": (372, 110), "sts_taken": (300, 298)}),
    ("f1", 2): dict(pic="draw:bookshelf2", on="floor", box=[160, 92, 330, 284], at={"a1_hitted": (178, 174)}),
    ("f1", 3): dict(pic="room:", on="floor", box=[170, 96, 300, 280], at={"hammer_hitted": (492, 270)}),
    ("f1", 4): dict(pic="noto:globe-showing-europe-africa", on="table", box=[224, 100, 180, 180], extra="globe_stand",
                    at={"pipe_hitted": (410, 196)}),
    ("f1", 5): dict(pic="svg:desk", on="floor", box=[140, 206, 520, 170], extra="desk_lamp",
                    at={"open3": (168, 232), "rolar_hitted": (420, 106)}),
    ("f2", 1): dict(pic="noto:pot-of-food", on="table", box=[180, 100, 210, 200],
                    at={"tools2_hitted": (390, 196), "open6": (618, 206)}),
    ("f2", 2): dict(pic="draw:stove", on="floor", box=[200, 150, 260, 226],
                    at={"rr_hitted": (556, 130), "rr_taken": (724, 260)}, rest={"rr_taken": "hook"}),
    ("f2", 3): dict(pic="draw:sink", on="floor", box=[150, 120, 300, 256]),
    ("f2", 4): dict(pic="noto:teapot", on="table", box=[210, 110, 200, 190], at={"a2_hitted": (404, 196)}),
    ("f2", 5): dict(niche=True, pic="draw:knife_rack", on="shelf", box=[170, 100, 300, 170],
                    at={"wood_taken": (130, 306), "st2_taken": (218, 306)}),
    ("f2", 6): dict(niche=True, pic="draw:fridge", on="floor", box=[220, 92, 210, 284], at={"nife5_hitted": (300, 196)}),
    ("f3", 1): dict(pic="draw:portrait", on="wall", box=[214, 100, 420, 260], at={"needle_hitted": (436, 196)}),
    ("f3", 2): dict(pic="noto:hourglass-done", on="table", box=[220, 100, 180, 200], at={"vandu_hitted": (398, 196)}),
    ("f3", 3): dict(pic="noto:books", on="low", box=[320, 180, 190, 190], at={"red_taken": (516, 306)}),
    ("f3", 4): dict(pic="draw:map", on="wall", box=[214, 100, 420, 260], at={"k3_hitted": (440, 196)}),
    ("f4", 1): dict(pic="draw:piano", on="floor", box=[170, 110, 420, 266], at={"tools4_hitted": (300, 142)}),
    ("f4", 2): dict(niche=True, pic="noto:candle", on="low", box=[330, 190, 120, 180]),
    ("f4", 3): dict(pic="noto:harp", on="floor", box=[190, 92, 250, 284],
                    at={"vall2_hitted": (492, 270), "vaal_taken": (130, 318)}),
    ("f4", 4): dict(pic="noto:musical-score", on="low", box=[150, 180, 190, 190]),
    ("f4", 5): dict(pic="none", on="low", box=[118, 200, 150, 170]),
    ("f4", 6): dict(pic="art:object_metronome", on="table", box=[220, 100, 170, 200],
                    at={"tools3_hitted": (396, 196), "tools3_taken": (130, 238)}),
    ("f4", 7): dict(pic="noto:long-drum", on="floor", box=[220, 140, 260, 236], at={"egg_taken": (560, 304)},
                    rest={"egg_taken": "nest"}),
    ("f4", 8): dict(pic="draw:music_stand", on="floor", box=[240, 96, 220, 280], at={"open11": (292, 244)}),
    ("f5", 1): dict(niche=True, pic="noto:mirror", on="shelf", box=[220, 94, 190, 206],
                    at={"tools5_hitted": (492, 262), "tools5_taken": (140, 306)}),
    ("f5", 2): dict(pic="noto:chair", on="floor", box=[200, 100, 260, 256], extra="rockers", at={"open7": (262, 222)}),
    ("f5", 3): dict(pic="draw:bed", on="floor", box=[110, 170, 460, 206]),
    ("f5", 4): dict(pic="none", on="low", box=[120, 190, 110, 180]),
    ("f5", 5): dict(pic="noto:sunflower", on="floor", box=[190, 96, 240, 280], at={"Aram_taken": (130, 318)},
                    rest={"Aram_taken": "tray"}),
    ("f6", 1): dict(pic="draw:gears", on="wall", box=[180, 100, 300, 220], at={"oil_hitted": (360, 200)}),
    ("f6", 2): dict(pic="noto:toolbox", on="low", box=[130, 190, 190, 180]),
    ("f6", 3): dict(pic="draw:anvil", on="floor", box=[200, 160, 300, 216], at={"gold_hitted": (290, 170)}),
    ("f6", 4): dict(pic="draw:crate", on="floor", box=[160, 150, 330, 226], at={"cutter_taken": (110, 316)}),
    ("f6", 5): dict(pic="draw:barrel", on="floor", box=[210, 110, 230, 266], at={"gunny_hitted": (300, 210)}),
    ("f6", 6): dict(pic="noto:ladder", on="floor", box=[210, 92, 220, 284],
                    at={"kokki_hitted": (330, 150), "kuchi_taken": (130, 306)}, rest={"kuchi_taken": "lean"}),
    ("f7", 1): dict(pic="noto:telescope", on="floor", box=[300, 96, 240, 280]),
    ("f7", 2): dict(niche=True, pic="art:object_astrolabe", on="table", box=[226, 92, 178, 194], at={"opener_hitted": (404, 196)}),
    ("f7", 3): dict(pic="draw:chest", on="floor", box=[200, 170, 380, 206], at={"open12": (330, 226)}),
    ("f7", 4): dict(pic="draw:star_chart", on="wall", box=[150, 100, 400, 250], at={"bolls_taken": (100, 330)},
                    rest={"bolls_taken": "bowl"}),
    ("f7", 5): dict(niche=True, pic="noto:crystal-ball", on="low", box=[210, 180, 190, 190]),
}

# Where the locks, set pieces and clues of other tables stand in the close-ups: on the table or
# floor of the scene, beside the object. Names not listed keep their place.
PLACED = {}

# ---- drawn objects ----------------------------------------------------------------------------


def drawn(name, box, pal):
    """Art pieces of an object drawn in code, in its box."""
    x, y, w, h = box
    wall, wall2, wains, floor, wood, dark = pal
    iron, iron2 = "#3a3f46", "#23262b"
    out = []
    if name == "umbrella_stand":
        out += [rect(x + 30, y + 120, w - 60, h - 120, "#4a6a8a", to="#24364a", radius=10, stroke=dark, strokeWidth=3),
                rect(x + 24, y + 112, w - 48, 18, "#6a8aaa", radius=6, stroke=dark, strokeWidth=2),
                rect(x + 30, y + h - 30, w - 60, 10, "#c9a24a"),
                icon("noto:closed-umbrella", x + 20, y, 110, 200, "#000000"),
                icon("noto:umbrella", x + 90, y + 10, 110, 150, "#000000")]
    elif name == "door_plate":
        out += [rect(x, y, w, h, "#6a3a1e", to="#4a2612", stroke=dark, strokeWidth=3),
                rect(x + 20, y + 20, w / 2 - 30, h - 40, "#ffffff00", stroke="#3a1e0c", strokeWidth=3),
                rect(x + w / 2 + 10, y + 20, w / 2 - 30, h - 40, "#ffffff00", stroke="#3a1e0c", strokeWidth=3),
                rect(x + 70, y + 60, 120, 150, "#e8c060", to="#a87a28", radius=10, stroke="#3e2414", strokeWidth=3),
                rect(x + 86, y + 80, 88, 4, "#8a6420"), rect(x + 86, y + 186, 88, 4, "#8a6420"),
                ellipse(x + 80, y + 70, 10, 10, "#8a6420"), ellipse(x + 170, y + 70, 10, 10, "#8a6420"),
                ellipse(x + 230, y + 130, 26, 26, "#e8c060", stroke="#3e2414", strokeWidth=2)]
    elif name in ("bookshelf", "bookshelf2"):
        out += [rect(x, y, w, h, "#5a3218", to="#3a1e0c", radius=4, stroke=dark, strokeWidth=3)]
        colours = ["#b8322a", "#2a6a9a", "#3a8a4a", "#d8a030", "#7a3a8a", "#c86a2a"]
        for i, sy in enumerate((y + 14, y + 104, y + 194)):
            out.append(rect(x + 12, sy, w - 24, 76, "#2a160a"))
            out.append(rect(x + 8, sy + 76, w - 16, 10, "#8a5a30", stroke=dark, strokeWidth=2))
            bx = x + 18
            for j in range(9 if name == "bookshelf" else 7):
                bw = 20 + (i * 7 + j * 5) % 14
                bh = 56 + (i * 11 + j * 13) % 18
                if (name == "bookshelf" and i == 2 and j > 2) or (name == "bookshelf2" and i == 1 and j < 3):
                    bx += bw + 3
                    continue
                out.append(rect(bx, sy + 76 - bh, bw, bh, colours[(i * 2 + j) % 6], stroke="#1a0c04", strokeWidth=1))
                bx += bw + 3
                if bx > x + w - 40:
                    break
    elif name == "stove":
        out += [rect(x, y, w, h, "#2e3238", to="#1a1c20", radius=8, stroke="#0a0a0a", strokeWidth=3),
                rect(x - 8, y - 10, w + 16, 16, "#4a5058", radius=4, stroke="#0a0a0a", strokeWidth=2),
                rect(x + 40, y + 60, w - 80, 110, "#0e0e10", radius=10, stroke="#6a7078", strokeWidth=4),
                icon("noto:fire", x + w / 2 - 40, y + 80, 80, 80, "#000000"),
                ellipse(x + 30, y + 20, 24, 24, "#c9a24a", stroke="#0a0a0a", strokeWidth=2),
                ellipse(x + w - 54, y + 20, 24, 24, "#c9a24a", stroke="#0a0a0a", strokeWidth=2),
                # the stovepipe up to the wall, and the pulley on its bracket above
                rect(x + w / 2 - 16, y - 60, 32, 52, "#3a3f46", stroke="#0a0a0a", strokeWidth=2),
                # the pulley on its bracket above the stove, its groove empty
                rect(x + w + 20, y - 56, 60, 8, "#3a3f46", stroke="#0a0a0a", strokeWidth=2),
                rect(x + w + 46, y - 48, 8, 20, "#3a3f46"),
                ellipse(x + w + 28, y - 34, 44, 44, "#6a7078", stroke="#0a0a0a", strokeWidth=3),
                ellipse(x + w + 42, y - 20, 16, 16, "#1a1c20")]
    elif name == "sink":
        out += [rect(x, y + 60, w, 30, "#e8eef2", to="#b8c4cc", radius=8, stroke="#22343c", strokeWidth=3),
                rect(x + 20, y + 90, w - 40, h - 90, "#8aa0aa", to="#5a707a", stroke="#22343c", strokeWidth=3),
                rect(x + 40, y + 110, w - 80, h - 130, "#ffffff00", stroke="#22343c", strokeWidth=2),
                rect(x + w / 2 - 8, y, 16, 60, "#9aa8b0", stroke="#22343c", strokeWidth=2),
                rect(x + w / 2 - 40, y, 80, 14, "#9aa8b0", radius=6, stroke="#22343c", strokeWidth=2)]
    elif name == "knife_rack":
        out += [rect(x, y + 40, w, 40, "#8a5a30", to="#5a3218", radius=6, stroke=dark, strokeWidth=3)]
        for i in range(4):
            out.append(icon("noto:kitchen-knife", x + 20 + i * 68, y + 30, 80, 130, "#000000"))
    elif name == "fridge":
        out += [rect(x, y, w, h, "#f4f8fa", to="#c8d4da", radius=16, stroke="#22343c", strokeWidth=4),
                rect(x, y + 90, w, 4, "#22343c"),
                rect(x + w - 30, y + 30, 10, 44, "#22343c", radius=4), rect(x + w - 30, y + 120, 10, 70, "#22343c", radius=4),
                icon("noto:ice", x + 30, y + 110, 70, 70, "#000000"),
                icon("noto:snowflake", x + 40, y + 20, 50, 50, "#000000")]
    elif name == "portrait" or name == "map" or name == "star_chart":
        inner = {"portrait": "noto:old-man", "map": "noto:world-map", "star_chart": "noto:milky-way"}[name]
        out += [rect(x, y, w, h, "#b07a30", to="#6a4418", radius=8, stroke=dark, strokeWidth=4),
                rect(x + 18, y + 18, w - 36, h - 36, "#f0e4c8" if name != "star_chart" else "#1a2250", stroke=dark, strokeWidth=2),
                icon(inner, x + 40, y + 26, w - 140, h - 52, "#000000")]
    elif name == "piano":
        out += [rect(x, y, w, h - 80, "#2a1a12", to="#140c08", radius=6, stroke="#000000", strokeWidth=3),
                rect(x - 10, y - 10, w + 20, 20, "#3a2418", radius=6, stroke="#000000", strokeWidth=2),
                rect(x + 10, y + h - 110, w - 20, 40, "#f8f4ea", stroke="#000000", strokeWidth=2)]
        for i in range(1, 20):
            kx = x + 10 + i * (w - 20) / 20
            out.append(rect(kx, y + h - 110, 2, 40, "#3a3a3a"))
            if i % 7 not in (0, 3):
                out.append(rect(kx - 5, y + h - 110, 10, 24, "#101010"))
        out += [rect(x + 20, y + h - 70, 20, 70, "#2a1a12", stroke="#000000", strokeWidth=2),
                rect(x + w - 40, y + h - 70, 20, 70, "#2a1a12", stroke="#000000", strokeWidth=2)]
    elif name == "music_stand":
        out += [rect(x + w / 2 - 5, y + 150, 10, h - 150, "#2a2230"),
                rect(x + w / 2 - 60, y + h - 8, 120, 8, "#2a2230", radius=4),
                rect(x + 10, y, w - 20, 150, "#3a2e4a", radius=6, stroke="#140c1e", strokeWidth=3),
                icon("noto:musical-score", x + 30, y + 10, w - 60, 130, "#000000")]
    elif name == "bed":
        out += [rect(x, y + 70, w, h - 100, "#8a5a3a", to="#5a3220", radius=8, stroke=dark, strokeWidth=3),
                rect(x, y - 10, 30, h - 20, "#6a3a22", radius=6, stroke=dark, strokeWidth=3),
                rect(x + 20, y + 50, w - 20, 40, "#f0d8e0", to="#c8a0b0", radius=12, stroke=dark, strokeWidth=2),
                ellipse(x + 40, y + 10, 190, 70, "#fff4f8", stroke="#8a5a6a", strokeWidth=3),
                rect(x + 20, y + h - 30, 20, 30, "#5a3220"), rect(x + w - 30, y + h - 30, 20, 30, "#5a3220")]
    elif name == "gears":
        out += [rect(x, y, w, h, "#5a4a3a", to="#3a2e22", radius=8, stroke=dark, strokeWidth=3),
                icon("noto:gear", x + 20, y + 20, 150, 150, "#000000"),
                icon("noto:gear", x + 150, y + 70, 120, 120, "#000000"),
                icon("noto:gear", x + 130, y + 6, 80, 80, "#000000")]
    elif name == "anvil":
        out += [rect(x + 90, y + 150, 120, 66, "#7a5a36", to="#4a3218", stroke=dark, strokeWidth=3),
                rect(x + 110, y + 70, 80, 84, iron, to=iron2, stroke="#000000", strokeWidth=3),
                rect(x, y + 20, w, 56, "#4a5058", to=iron, radius=10, stroke="#000000", strokeWidth=3),
                ellipse(x - 30, y + 20, 80, 40, "#4a5058", stroke="#000000", strokeWidth=3)]
    elif name == "crate":
        out += [rect(x, y, w, h, "#b8864a", to="#8a5a2a", stroke=dark, strokeWidth=4)]
        for i in range(1, 4):
            out.append(rect(x, y + i * h / 4, w, 3, "#5a3a1a"))
        out += [rect(x + 10, y + 10, 24, h - 20, "#6a4420", stroke=dark, strokeWidth=2),
                rect(x + w - 34, y + 10, 24, h - 20, "#6a4420", stroke=dark, strokeWidth=2)]
    elif name == "barrel":
        out += [ellipse(x, y, w, 50, "#6a4420", stroke=dark, strokeWidth=3),
                rect(x, y + 25, w, h - 50, "#9a6a38", to="#6a4420", stroke=dark, strokeWidth=3),
                ellipse(x, y + h - 50, w, 50, "#6a4420", stroke=dark, strokeWidth=3),
                rect(x, y + 60, w, 12, "#3a3f46", stroke="#000000", strokeWidth=1),
                rect(x, y + h - 80, w, 12, "#3a3f46", stroke="#000000", strokeWidth=1),
                ellipse(x + 10, y + 4, w - 20, 40, "#3a2410")]
    elif name == "chest":
        out += [rect(x, y, w, h, "#8a5a2a", to="#5a3218", radius=10, stroke=dark, strokeWidth=4),
                rect(x, y + 60, w, 10, "#c9a24a", stroke=dark, strokeWidth=2),
                rect(x + 20, y, 16, h, "#c9a24a", stroke=dark, strokeWidth=2),
                rect(x + w - 36, y, 16, h, "#c9a24a", stroke=dark, strokeWidth=2)]
    return out


def room_object(room, k, box):
    """The pieces the room draws object k with (make_room_objects.py), scaled as one to stand in
    `box` on its feet, so that the close-up shows the very same object."""
    import make_room_objects as mro
    hit = scene_files.load_json(os.path.join(ROOT, "scenes/spots/%s.json" % room))["symbols"]["spot_%s_d%d" % (room, k)]["hit"]
    w0, h0 = hit[2], hit[3]
    x, y, w, h = box
    s = min(w / w0, h / h0)
    dx, dy = x + (w - w0 * s) / 2, y + h - h0 * s
    out = []
    for p in mro.fit(mro.OBJECTS[room][k](w0, h0), w0, h0):
        key = "rect" if "rect" in p else "ellipse" if "ellipse" in p else "box"
        bx, by, bw, bh = p[key]
        q = dict(p)
        q[key] = [round(bx * s + dx, 2), round(by * s + dy, 2), round(bw * s, 2), round(bh * s, 2)]
        if "radius" in q:
            q["radius"] = round(q["radius"] * s, 2)
        if "strokeWidth" in q:
            q["strokeWidth"] = round(q["strokeWidth"] * s, 2)
        out.append(q)
    return out


def object_art(scene, room, k, pal):
    kind, _, name = scene["pic"].partition(":")
    x, y, w, h = scene["box"]
    if kind == "none":
        return []  # the puzzle placed there is the object itself: the violin's case, the lamp's panes
    if kind == "noto":
        return [icon("noto:" + name, x, y, w, h, "#000000")]
    if kind == "svg":
        return [{"svg": "art/closeup_%s.svg" % name, "box": [x, y, w, h]}]
    if kind == "art":  # the picture the room draws the object with, so both look the same
        return [{"svg": "art/%s.svg" % name, "box": [x, y, w, h]}]
    if kind == "room":  # the room's own drawing of it, scaled as one into the box
        return room_object(room, k, scene["box"])
    if kind == "icon":
        glyph, colour = scene_art.hit_area(room, k)
        return [icon(name if name else glyph, x, y, w, h, against(colour, pal[0], 3.5))]
    return drawn(name, scene["box"], pal)


def mount_art(scene, pal):
    wall, wall2, wains, floor, wood, dark = pal
    x, y, w, h = scene["box"]
    on = scene["on"]
    top = mix(wood, "#ffffff", 0.15)
    if on == "wall":
        return [ellipse(x + w / 2 - 7, y - 16, 14, 14, mix(dark, "#ffffff", 0.2)),
                {"svg": "art/closeup_shade.svg", "box": [x + 8, y + 10, w, h]}]
    if on == "shelf":
        return [rect(120, TABLE_Y + 70, 640, 14, top, to=wood, radius=4, stroke=dark, strokeWidth=2),
                rect(160, TABLE_Y + 84, 16, 26, wood, stroke=dark, strokeWidth=2),
                rect(704, TABLE_Y + 84, 16, 26, wood, stroke=dark, strokeWidth=2),
                ellipse(x, TABLE_Y + 60, w, 16, "#00000030")]
    if on == "low":
        # A low sideboard the whole width of the view: the locks and set pieces beside the object
        # stand on it too.
        return [rect(96, LOW_Y, 694, 16, top, to=wood, radius=5, stroke=dark, strokeWidth=3),
                rect(110, LOW_Y + 16, 666, 44, mix(wood, "#000000", 0.2), to=mix(wood, "#000000", 0.45), stroke=dark, strokeWidth=2),
                ellipse(x, LOW_Y - 8, w, 14, "#00000030")]
    if on == "table":
        return [rect(110, TABLE_Y, 670, 22, top, to=wood, radius=6, stroke=dark, strokeWidth=3),
                rect(134, TABLE_Y + 22, 22, 108, wood, stroke=dark, strokeWidth=2),
                rect(734, TABLE_Y + 22, 22, 108, wood, stroke=dark, strokeWidth=2),
                ellipse(x, TABLE_Y - 10, w, 18, "#00000030")]
    return [ellipse(x - 10, FLOOR_Y - 12, w + 20, 26, "#00000040")]


def surface_y(scene):
    return {"table": TABLE_Y, "shelf": TABLE_Y + 70, "low": LOW_Y, "floor": FLOOR_Y + 6}.get(scene["on"], FLOOR_Y + 6)


def closeup_art(room, what, scene, k):
    pal = scene_art.PALETTE[room]
    wall, wall2, wains, floor, wood, dark = pal
    art = [rect(84, 50, 716, 380, wall, to=wall2),
           {"svg": "art/closeup_light.svg", "box": [84, 50, 716, 380], "opacity": 0.55}]
    art += scene_art.wall_pattern(room, wall2)
    on = scene["on"]
    if on == "floor":
        # The floor the object stands on, boards running away from the eye.
        art += [rect(84, 318, 716, 60, wains, to=mix(wains, "#000000", 0.3)),
                rect(84, 314, 716, 8, mix(wains, "#ffffff", 0.2), stroke=dark, strokeWidth=1),
                rect(84, FLOOR_Y, 716, 54, floor, to=mix(floor, "#000000", 0.35))]
        for fx in range(84, 800, 90):
            art.append(rect(fx, FLOOR_Y, 2, 54, mix(floor, "#000000", 0.4)))
    else:
        art += [rect(84, 318, 716, 112, wains, to=mix(wains, "#000000", 0.3)),
                rect(84, 314, 716, 8, mix(wains, "#ffffff", 0.2), stroke=dark, strokeWidth=1)]
        for px in range(116, 700, 116):
            art.append(rect(px, 330, 96, 86, "#ffffff00", radius=4, stroke=mix(wains, "#000000", 0.35), strokeWidth=2))
    # A pale object stands in a darker niche of the wall, so that it stands out from it.
    x, y, w, h = scene["box"]
    bottom = surface_y(scene) if on != "wall" else y + h + 14
    niche = mix(wall2, dark, 0.62)
    if scene.get("niche"): art.append(rect(x - 18, max(92, y - 14), w + 36, min(bottom, 318) - max(92, y - 14), niche, to=mix(niche, "#000000", 0.2),
                    radius=24, opacity=0.85))
    art += mount_art(scene, pal)
    art += object_art(scene, room, k, pal)
    brass, brass_dark = "#c9a24a", "#5a4018"
    if scene.get("extra") == "candle_dish":
        # The holder: a brass dish with a finger ring, the candle standing in it.
        art += [ellipse(x + w - 16, y + h - 40, 40, 34, "#ffffff00", stroke=brass_dark, strokeWidth=9),
                ellipse(x + w - 16, y + h - 40, 40, 34, "#ffffff00", stroke=brass, strokeWidth=5),
                ellipse(x - 24, y + h - 14, w + 48, 30, brass, to="#8a6a28", stroke=brass_dark, strokeWidth=3)]
    if scene.get("extra") == "globe_stand":
        # The globe's stand: a meridian ring round it, a stem and a foot on the table.
        art += [rect(x + w / 2 - 7, y + h, 14, TABLE_Y - (y + h) - 8, brass, stroke=brass_dark, strokeWidth=2),
                ellipse(x + w / 2 - 50, TABLE_Y - 16, 100, 18, brass, to="#8a6a28", stroke=brass_dark, strokeWidth=2),
                ellipse(x - 10, y - 10, w + 20, h + 20, "#ffffff00", stroke=brass_dark, strokeWidth=9),
                ellipse(x - 10, y - 10, w + 20, h + 20, "#ffffff00", stroke=brass, strokeWidth=5)]
    if scene.get("extra") == "rockers":
        art.append({"svg": "art/closeup_rockers.svg", "box": [x - 20, y + h - 14, w + 40, 36]})
    if scene.get("extra") == "desk_lamp":
        art.append(icon("desk-lamp", 620, 86, 120, 120, "#6a4a14"))
    art += [rect(*TITLE, dark, radius=15),
            {"text": what[0].upper() + what[1:], "box": [292, 60, 300, 24], "size": 17,
             "fill": against("#ffffff", dark, 4.5), "align": "center", "bold": True}]
    for a in art:
        a["frames"] = [2, 2]
    return art


# ---- hotspot symbols ----------------------------------------------------------------------------

PLATE = 100          # the fitting where an item goes: a plate with the item's outline
COMP = (112, 8, 84, 84)  # the compartment beside it that holds the reward


def plate_colours(room):
    wall, wall2, wains, floor, wood, dark = scene_art.PALETTE[room]
    # Brass on the room's dark wood: bright against the niche, dark enough against the wall.
    return "#4a3020", "#c9a24a", dark


def picture(n, x, y, s, colour, **kw):
    """Item n's picture: a line glyph takes `colour`; a colour picture ("set:name") or a drawn one
    ("art/....svg") keeps its own colours."""
    name = ITEMS[n]["icon"]
    if name.endswith(".svg"):
        a = {"svg": name, "box": [x, y, s, s]}
        a.update(kw)
        return a
    return icon(name, x, y, s, s, colour, **kw)


def in_colour(n):
    name = ITEMS[n]["icon"]
    return ":" in name or name.endswith(".svg")


def ghost(n, x, y, s, colour, opacity=0.85):
    """The item's own shape where it goes: its silhouette pale in the dark recess. A line glyph is
    its own silhouette; a colour picture (or a drawn one) gets its outline drawn flat in `colour`,
    with the picture faint over it, so that the recess says what it wants at 3:1 and more whatever
    the picture's own colours, and still reads as a place, not as the item."""
    if not in_colour(n):
        return [picture(n, x, y, s, colour, opacity=opacity)]
    pad = s * OUTLINE_PAD / 128
    return [{"svg": outline_file(n), "box": [x - pad, y - pad, s + 2 * pad, s + 2 * pad], "opacity": opacity},
            picture(n, x, y, s, colour, opacity=0.3)]


# The outlines of colour pictures, written beside the other art: the item's picture as one flat
# pale shape (the stickers' rim, make_inventory.py), a little wider all round.
OUTLINE_PAD = 7
OUTLINE = "#f2dca0"
OUTLINES = {}


def outline_file(n):
    import make_inventory as mi
    slug = re.sub(r"[^a-z0-9]+", "_", ITEMS[n]["caption"].lower()).strip("_")
    path = "art/outline_%02d_%s.svg" % (n, slug)
    colour = OUTLINE
    if path not in OUTLINES:
        body = mi.picture_body(ITEMS[n]["icon"])
        OUTLINES[path] = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="%g %g %g %g">'
                          '<g fill="%s" stroke="%s" stroke-width="%g" stroke-linejoin="round">%s</g></svg>\n'
                          % (-OUTLINE_PAD, -OUTLINE_PAD, 128 + 2 * OUTLINE_PAD, 128 + 2 * OUTLINE_PAD,
                             colour, colour, mi.RIM_WIDTH, mi.silhouette(body)))
    return path


def item_art(n, s, back):
    return picture(n, 0, 0, s, against(ITEMS[n]["colour"], back, 3.5))


def reward_tile(n, size, touchable=True):
    """A reward lying in its compartment: the item on a round glint of light."""
    it = ITEMS[n]
    back = "#2a1d14" if lum(it["colour"]) > 0.25 else "#f4ead6"
    art = []
    if touchable:
        art.append({"svg": "art/halo.svg", "box": [-12, -12, size + 24, size + 24], "opacity": 0.6})
    art.append(ellipse(0, 0, size, size, back, stroke=GOLD if touchable else mix(back, "#888888", 0.5), strokeWidth=3))
    pad = size * 0.14
    art.append(picture(n, pad, pad, size - 2 * pad, against(it["colour"], back, 3.5)))
    return art


def puff_child():
    return {"name": "puff", "x": 20, "y": 20, "alpha": 0, "mouseEnabled": False, "frames": [1, 1],
            "art": [ellipse(0, 20, 34, 30, "#f4f0e8"), ellipse(20, 4, 40, 36, "#ffffff"), ellipse(44, 22, 34, 30, "#ece6da"),
                    ellipse(14, 30, 50, 26, "#e0d8ca")]}


def cover(style, body, dark, w, h):
    light = mix(body, "#ffffff", 0.25)
    art = [rect(0, 0, w, h, light, to=body, radius=6, stroke=dark, strokeWidth=3),
           rect(7, 7, w - 14, h - 14, "#ffffff00", radius=4, stroke=mix(dark, body, 0.4), strokeWidth=2)]
    if style == "drawer":
        art.append(rect(w / 2 - 16, h / 2 - 5, 32, 10, GOLD, radius=4, stroke=dark, strokeWidth=2))
    else:
        art.append(ellipse(w - 20, h / 2 - 7, 14, 14, GOLD, stroke=dark, strokeWidth=2))
    return art


def cover_motion(style, x, y, first, last):
    if style == "drawer":  # pulled out towards the player: lower and larger
        return [{"frame": first, "x": x, "y": y, "scale": 1}, {"frame": last, "x": x - 6, "y": y + 46, "scale": 1.1}]
    return [{"frame": first, "x": x, "scaleX": 1}, {"frame": last, "x": x, "scaleX": 0.12}]


def use_target(name, row, room):
    U = row["unlock"]
    end = U + 1
    n = row["item"]
    wood_dark, brass, dark = plate_colours(room)
    recess = "#1a120b"
    outline = "#f2dca0"
    reward = row["variant"] not in ("NoReward", "ClosesSpot")
    # The glow that says "touch here" lies behind the plate while it waits, so that the recess stays
    # dark and the outline in it reads.
    art = [frames({"svg": "art/halo.svg", "box": [-18, -18, PLATE + 36, PLATE + 36], "opacity": 0.8}, 1, 1),
           ellipse(6, PLATE - 6, PLATE + (COMP[0] + COMP[2] - PLATE if reward else 0) - 6, 14, "#00000035"),
           rect(0, 0, PLATE, PLATE, "#5a3e1a", to="#3a2610", radius=14, stroke=GOLD, strokeWidth=3),
           rect(10, 10, PLATE - 20, PLATE - 20, recess, radius=10, stroke="#5a4018", strokeWidth=2),
           ellipse(8, 8, 8, 8, "#5a4018"), ellipse(PLATE - 16, 8, 8, 8, "#5a4018"),
           ellipse(8, PLATE - 16, 8, 8, "#5a4018"), ellipse(PLATE - 16, PLATE - 16, 8, 8, "#5a4018")]
    children = []
    if reward:
        cx, cy, cw, ch = COMP
        art += [rect(cx - 4, cy - 4, cw + 8, ch + 8, "#4a3020", radius=8, stroke=dark, strokeWidth=3),
                frames(rect(cx, cy, cw, ch, CAVITY, radius=6), 2, end)]
        style = "door"
        c = {"name": name + "_door", "art": cover(style, "#8a5a30", dark, cw, ch), "x": cx, "y": cy, "frames": [1, end]}
        c["motion"] = cover_motion(style, cx, cy, 2, U)
        children.append(c)
    # The outline of the item it takes, touchable: the target.
    mc = {"name": row["target"], "x": 0, "y": 0, "frames": [1, 1],
          "art": [{"svg": "art/halo.svg", "box": [-14, -14, PLATE + 28, PLATE + 28], "opacity": 0.7},
                  rect(0, 0, PLATE, PLATE, "#ffffff00", radius=14, stroke=GOLD, strokeWidth=4),
                  *ghost(n, 18, 18, PLATE - 36, outline, 0.9)]}
    if reward:
        # The door beside the plate opens only through it: a tap on the door answers as the plate does.
        mc["hit"] = [0, 0, COMP[0] + COMP[2], PLATE]
    children.append(mc)
    # The used item comes down into its place, then stays there.
    # It arrives large, as if held up to the plate, and settles into the outline.
    used = {"name": "used", "art": [item_art(n, 64, recess)], "x": 4, "y": 4, "frames": [2, U]}
    used["motion"] = [{"frame": 2, "x": 4, "y": 4, "alpha": 0.5, "scale": 1.45, "rotation": -12},
                      {"frame": U, "x": 18, "y": 18, "alpha": 1, "scale": 1, "rotation": 0}]
    children.append(used)
    kept = row["variant"] not in ("ItemStays", "Shared")
    if kept:
        children.append({"name": "placed", "art": [item_art(n, 64, recess)], "x": 18, "y": 18, "frames": [U + 1 if U + 1 <= end else end, end]})
    else:
        # The item goes back to the inventory: the outline stays, filled with light.
        children.append({"name": "placed", "art": [*ghost(n, 18, 18, 64, "#ffe9a8", 0.5), icon("sparkles", 60, -10, 34, 34, GOLD)],
                         "x": 0, "y": 0, "frames": [end, end]})
    if reward:
        children.append({"name": "pt1", "art": reward_tile(row["reward"], 70), "x": COMP[0] + 7, "y": COMP[1] + 7,
                         "frames": [end, end]})
    else:
        children.append({"name": "glint", "art": [icon("sparkles", 0, 0, 40, 40, GOLD)], "x": 66, "y": -14, "frames": [end, end]})
    children.append(puff_child())
    return {"frames": end, "labels": {"end": end}, "behaviour": "UseItemTarget", "autoplay": False,
            "art": art, "children": children}


OPENER_STYLE = {"open1": "door", "open3": "drawer", "open4": "door", "open6": "door", "open7": "drawer",
                "open11": "drawer", "open12": "door"}
OPENER_SIZE = (110, 90)


def opener(name, row, room):
    style = OPENER_STYLE.get(name, "door")
    animated = row["kind"] == "anim"
    end = row["unlock"] + 1 if animated else 2
    wood_dark, brass, dark = plate_colours(room)
    w, h = OPENER_SIZE
    body = "#9a6238"
    art = [ellipse(4, h - 4, w, 14, "#00000035"),
           rect(-5, -5, w + 10, h + 10, "#4a3020", radius=8, stroke=dark, strokeWidth=3),
           frames(rect(0, 0, w, h, CAVITY, radius=6), 2, end)]
    mc = {"name": "mc", "x": 0, "y": 0, "frames": [1, 1],
          "art": [{"svg": "art/halo.svg", "box": [-16, -16, w + 32, h + 32], "opacity": 0.6}] + cover(style, body, dark, w, h)
          + [rect(0, 0, w, h, "#ffffff00", stroke=GOLD, strokeWidth=3, radius=6)]}
    children = []
    if animated:
        c = {"name": name + "_cover", "art": cover(style, body, dark, w, h), "x": 0, "y": 0, "frames": [2, end]}
        c["motion"] = cover_motion(style, 0, 0, 2, row["unlock"])
        children.append(c)
    else:
        c = {"name": name + "_cover", "art": cover(style, body, dark, w, h), "frames": [2, 2]}
        if style == "drawer":
            c.update({"x": -6, "y": 46, "scale": 1.1})
        else:
            c.update({"x": 0, "y": 0, "scaleX": 0.12})
        children.append(c)
    children.append(mc)
    # The reward lies inside, seen once the cover is open (in front of a drawer pulled out).
    children.append({"name": "pt1", "art": reward_tile(row["reward"], 66), "x": w / 2 - 33, "y": (h / 2 - 33) + (40 if style == "drawer" else 0),
                     "frames": [end, end]})
    return {"frames": end, "labels": {"end": end}, "behaviour": "AnimatedOpener" if animated else "InstantOpener",
            "autoplay": False, "art": art, "children": children}


def pickup(name, row, rest, room):
    dark = scene_art.PALETTE[room][5]
    s = 64
    art = []
    if rest == "hook":
        art += [rect(s / 2 - 4, -26, 8, 16, "#6a7078", stroke=dark, strokeWidth=1),
                ellipse(s / 2 - 10, -14, 20, 20, "#ffffff00", stroke="#6a7078", strokeWidth=4)]
    elif rest == "nest":
        art += [ellipse(-14, s - 22, s + 28, 34, "#8a6a3a", stroke="#4a3418", strokeWidth=3),
                ellipse(-4, s - 18, s + 8, 16, "#5a4020")]
    elif rest == "tray":
        art += [rect(-12, s - 8, s + 24, 16, "#8a8f96", radius=6, stroke=dark, strokeWidth=2)]
    elif rest == "bowl":
        art += [ellipse(-12, s - 18, s + 24, 30, "#4a5a9a", stroke=dark, strokeWidth=2)]
    else:
        art += [ellipse(-2, s - 8, s + 4, 14, "#00000040")]
    pt1 = {"name": "pt1", "art": reward_tile(row["reward"], s), "x": 0, "y": 0}
    if rest == "lean":
        pt1["rotation"] = -12
    children = [pt1]
    if rest == "nest":
        children.append({"name": "nest_front", "mouseEnabled": False,
                         "art": [ellipse(-10, s - 10, s + 20, 22, "#9a7a4a", stroke="#4a3418", strokeWidth=3)], "x": 0, "y": 0})
    return {"behaviour": "PickUp", "art": art, "children": children}


SIZES = {"use": (200, 110), "anim": (116, 140), "instant": (116, 140), "pickup": (70, 80)}
STRIP = (540, 46)


def strip_place(children):
    """The answer strip above the down button, or under the title where that covers less of the
    spot's hotspots: a line never hides the target it speaks of."""
    def covered(y):
        n = 0
        for c in children:
            w, h = SIZES[ROWS[c["name"]]["kind"]]
            if c["x"] < 150 + STRIP[0] and 150 < c["x"] + w and c["y"] < y + STRIP[1] and y < c["y"] + h:
                n += 1
        return n
    return min(((150, 308), (150, 92)), key=lambda p: covered(p[1]))


def say_symbol():
    return {"art": [rect(0, 0, 540, 46, "#1a120be6", radius=12, stroke=GOLD, strokeWidth=2)],
            "children": [{"name": "line", "textfield": {"text": "", "box": [12, 3, 516, 40], "size": 16, "fill": "#fff4dc",
                                                        "align": "center", "wrap": True}, "mouseEnabled": False}]}


# ---- writing ---------------------------------------------------------------------------------

def foreign_children(room, k):
    full = os.path.join(ROOT, "scenes/closeups/%s.json" % room)
    sym = scene_files.load_json(full)["symbols"].get("spot_%s_m%d" % (room, k), {})
    out = [c for c in sym.get("children", []) if c.get("name") not in ROWS and c.get("name") not in ("clue", "say")]
    for c in out:
        if c["name"] in PLACED:
            c.update(PLACED[c["name"]])
    return out


def foreign_symbols(room):
    full = os.path.join(ROOT, "scenes/closeups/%s.json" % room)
    ours = re.compile(r"spot_%s_m\d+$" % room)
    return {n: v for n, v in scene_files.load_json(full).get("symbols", {}).items() if not ours.match(n)}


def replace_blocks(path, blocks):
    """Each symbol hs_<name> in `blocks` replaced where it stands in the file; nothing else moves.
    The block of a new row goes after the file's last symbol."""
    full = os.path.join(ROOT, path)
    lines = open(full).read().split("\n")
    for sym, body in blocks.items():
        head = '    "%s": {' % sym
        if head not in lines:
            # The symbols' closing brace: the last line "  }" before the file's own "}".
            close = len(lines) - 1 - lines[::-1].index("  }")
            if lines[close - 1] != "    }":
                raise SystemExit("%s: no symbol list to add %s to" % (path, sym))
            lines[close - 1] += ","
            lines[close:close] = [head, "    }"]
        start = lines.index(head)
        stop = start + 1
        while not re.match(r"^    \}(,?)$", lines[stop]):
            stop += 1
        comma = lines[stop].endswith(",")
        text = scene_files.dumps_symbol(body)
        new = ['    "%s": %s' % (sym, text[0])] + ["    " + l for l in text[1:-1]] + ["    " + text[-1] + ("," if comma else "")]
        lines[start:stop + 1] = new
    open(full, "w").write("\n".join(lines))


def main():
    with open(os.path.join(ROOT, "scenes/art/closeup_shade.svg"), "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100" preserveAspectRatio="none">'
                '<defs><radialGradient id="s" cx="0.5" cy="0.55" r="0.55">'
                '<stop offset="0.75" stop-color="#000000" stop-opacity="0.28"/>'
                '<stop offset="1" stop-color="#000000" stop-opacity="0"/></radialGradient></defs>'
                '<rect width="100" height="100" fill="url(#s)"/></svg>\n')
    for room in game_tables.ROOMS:
        blocks, views = {}, {}
        for k in sorted(kk for (r, kk) in SPOTS if r == room):
            what, names = SPOTS[(room, k)]
            scene = SCENES[(room, k)]
            at = scene.get("at", {})
            children = []
            left = 130
            for name in names:
                row = ROWS[name]
                if row["kind"] == "use":
                    blocks["hs_" + name] = use_target(name, row, room)
                elif row["kind"] in ("anim", "instant"):
                    blocks["hs_" + name] = opener(name, row, room)
                elif row["kind"] == "pickup":
                    blocks["hs_" + name] = pickup(name, row, scene.get("rest", {}).get(name, "lie"), room)
                else:
                    continue
                if name in at:
                    x, y = at[name]
                else:
                    x, y = left, surface_y(scene) - 64
                    left += 90
                children.append({"name": name, "symbol": "hs_" + name, "x": x, "y": y, "frames": [2, 2]})
            sx, sy = strip_place(children)
            children += foreign_children(room, k)
            children.append({"name": "say", "symbol": "closeup_say", "x": sx, "y": sy, "alpha": 0,
                             "mouseEnabled": False, "frames": [2, 2]})
            views["spot_%s_m%d" % (room, k)] = {"frames": 2, "autoplay": False,
                                               "art": closeup_art(room, what, scene, k), "children": children}
        scene_files.write_symbols("scenes/closeups/%s.json" % room,
                                  "The close-up views of %s (frame 1 closed, frame 2 open): each object seen close,\n"
                                  "// with its hotspots on frame 2 as parts of it. Made by scenes/tools/make_closeups.py;\n"
                                  "// the locks and set pieces placed in them keep their symbols." % room,
                                  dict(views, **foreign_symbols(room)))
        replace_blocks("scenes/hotspots/%s.json" % room, blocks)
    for old in (ROOT_PATH / "scenes/art").glob("outline_*.svg"):
        old.unlink()
    for path, text in OUTLINES.items():
        (ROOT_PATH / "scenes" / path).write_text(text)
    scene_files.write_symbols("scenes/closeups/answer.json",
                              "The answer strip of every close-up: one short line on a dark backing above the\n"
                              "// down button, shown by a target for a wrong item or for what it wants, then faded.\n"
                              "// Made by scenes/tools/make_closeups.py.",
                              {"closeup_say": say_symbol()})


if __name__ == "__main__":
    main()
