"""The game's content tables, as the game itself is compiled with them.

regenerate.py runs escape-tables (app/escape_tables_main.cpp), which prints the item table, the
hotspot rows, the room table and the inspectable items as JSON, and names that file in
SCENE_TABLES for the generators. The C++ tables stay the one place these are written down: a new
item, caption, picture or hotspot row is made there and the scenes are generated again. Where each
hotspot stands comes from scenes/placement.md.
"""
import json
import os
import re

from scene_files import ROOT


def _load():
    path = os.environ.get("SCENE_TABLES")
    if not path:
        raise SystemExit("SCENE_TABLES names no tables file: run the generators through "
                         "scenes/tools/regenerate.py BUILD/escape-tables")
    with open(path) as f:
        tables = json.load(f)
    for key in ("items", "hotspots", "rooms", "inspectable", "marks"):
        if key not in tables:
            raise SystemExit("%s: no %r table" % (path, key))
    return tables


TABLES = _load()

# The rooms' frame labels, in the room table's order.
ROOMS = [room["label"] for room in TABLES["rooms"]]


def item_list():
    """Every item in number order: number, flag, caption, picture, colour; numbers run 1, 2, ..."""
    items = TABLES["items"]
    numbers = [i["number"] for i in items]
    if numbers != list(range(1, len(items) + 1)):
        raise SystemExit("the item table does not run from 1 in order: %s" % numbers)
    return [dict(i) for i in items]


ITEM_COUNT = len(TABLES["items"])
# Item number -> flag, caption, icon (its picture), colour.
ITEMS = {i["number"]: {"flag": i["flag"], "caption": i["caption"], "icon": i["picture"], "colour": i["colour"]}
         for i in item_list()}
BY_FLAG = {v["flag"]: k for k, v in ITEMS.items()}

# The items the inspection panel shows.
INSPECTABLE = set(TABLES["inspectable"])

# The items whose strip tile shows a tick once their flag is set.
MARKED = [m["item"] for m in TABLES["marks"]]


def _row(r):
    """A hotspot row in the generators' terms: kind use, anim, instant, pickup, display, picture or
    passage, and the columns that kind draws from."""
    kind = r["kind"]
    if kind == "UseItem":
        return {"kind": "use", "item": r["item"], "reward": r["reward"], "retire": r["retire"],
                "unlock": r["unlock"], "variant": r["variant"], "target": r["target"]}
    if kind in ("InstantOpener", "AnimatedOpener"):
        return {"kind": "anim" if kind == "AnimatedOpener" else "instant", "unlock": r["unlock"],
                "reward": r["reward"], "retire": r["retire"]}
    if kind == "PickUp":
        return {"kind": "pickup", "reward": r["reward"], "retire": r["retire"]}
    if kind == "Display":
        return {"kind": "display", "flag": r["flag"], "form": r["form"], "label": r["label"],
                "hide1": r["hide1"], "hide2": r["hide2"], "flag2": r["flag2"]}
    if kind == "Picture":
        return {"kind": "picture", "flag": r["flag"]}
    if kind == "Passage":
        return {"kind": "passage"}
    return None  # the clue marker is drawn with the inspection panel, not placed in a room


# Instance name -> row, in the table's order.
ROWS = {r["name"]: row for r in TABLES["hotspots"] if (row := _row(r)) is not None}


def placement():
    """(room, spot) -> (what the spot is, names of the rows it holds) and room -> room-view rows,
    from the tables of scenes/placement.md."""
    text = (ROOT / "scenes" / "placement.md").read_text()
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
            names = [n for n in re.findall(r"`(\w+)`", cells[1])
                     if n in ROWS and ROWS[n]["kind"] in ("display", "picture", "passage")]
            views.setdefault(cells[0], []).extend(names)
    return spots, views


SPOTS, VIEWS = placement()
