#!/usr/bin/env python3
"""Writes the generated scene files again from the game's tables, running the generators in order.

  python3 scenes/tools/regenerate.py BUILD/escape-tables           rewrites the files in scenes/
  python3 scenes/tools/regenerate.py BUILD/escape-tables --check   rewrites a copy in a temporary
                                                                   folder and compares it with scenes/

escape-tables prints the item table, the hotspot rows, the rooms and the inspectable items as the
game is compiled with them (`cmake --build --preset debug --target scenes` runs the first form).
--check exits 0 when the copy matches scenes/ byte for byte, 1 naming each file that differs, and
77 when the icon sets the stickers are drawn from are missing (npm ci installs them).
"""
import filecmp
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

TOOLS = pathlib.Path(__file__).resolve().parent
SOURCE = TOOLS.parents[1]

# Each writes again the files, or the symbol blocks of files, that it owns; later ones rely on
# what earlier ones wrote.
GENERATORS = ["make_room_displays", "make_room_objects", "make_closeups", "make_locks", "make_inventory"]

# Files a generator writes whole: the check deletes them from its copy first, so that it sees them
# written and not merely left standing.
WHOLE_FILES = ["scenes/inventory/inventory.json", "scenes/closeups/answer.json", "scenes/art/closeup_shade.svg"]

ICON_SETS = [SOURCE / "node_modules" / "@iconify-json" / name / "icons.json" for name in ("noto", "game-icons")]

SKIPPED = 77


def run_generators(tables, root):
    env = dict(os.environ, SCENE_TABLES=str(tables), SCENE_ROOT=str(root), PYTHONDONTWRITEBYTECODE="1")
    for name in GENERATORS:
        done = subprocess.run([sys.executable, str(TOOLS / (name + ".py"))], env=env, cwd=root,
                              stdout=subprocess.DEVNULL)
        if done.returncode != 0:
            raise SystemExit("%s failed (exit %d)" % (name, done.returncode))


def differences(a, b, below=""):
    """Paths below `below` that differ between the trees a and b, or stand in one only (the
    generators themselves left aside)."""
    cmp = filecmp.dircmp(a, b, ignore=["tools", "__pycache__"])
    out = [os.path.join(below, n) + " (only in the tree)" for n in cmp.left_only]
    out += [os.path.join(below, n) + " (only in the regenerated copy)" for n in cmp.right_only]
    _, mismatch, errors = filecmp.cmpfiles(a, b, cmp.common_files, shallow=False)
    out += [os.path.join(below, n) for n in mismatch + errors]
    for sub in cmp.common_dirs:
        out += differences(os.path.join(a, sub), os.path.join(b, sub), os.path.join(below, sub))
    return sorted(out)


def main(argv):
    if len(argv) not in (2, 3) or (len(argv) == 3 and argv[2] != "--check"):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    check = len(argv) == 3
    missing = [str(p.relative_to(SOURCE)) for p in ICON_SETS if not p.exists()]
    if missing:
        print("no icon set (npm ci): " + ", ".join(missing), file=sys.stderr)
        return SKIPPED if check else 1
    with tempfile.TemporaryDirectory(prefix="scenes-") as work:
        work = pathlib.Path(work)
        tables = work / "tables.json"
        with open(tables, "w") as out:
            try:
                printed = subprocess.run([argv[1]], stdout=out).returncode == 0
            except OSError as e:
                raise SystemExit("%s: %s (build escape-tables first)" % (argv[1], e.strerror))
            if not printed:
                raise SystemExit("%s could not print the tables" % argv[1])
        if not check:
            run_generators(tables, SOURCE)
            return 0
        copy = work / "tree"
        shutil.copytree(SOURCE / "scenes", copy / "scenes", ignore=shutil.ignore_patterns("tools", "__pycache__"))
        for name in WHOLE_FILES:
            (copy / name).unlink()
        run_generators(tables, copy)
        diff = differences(SOURCE / "scenes", copy / "scenes", "scenes")
        if diff:
            print("the generators do not write the scenes as they stand; files that differ:", file=sys.stderr)
            for d in diff:
                print("  " + d, file=sys.stderr)
            return 1
        print("the generated scene files match the tables (%d generators)" % len(GENERATORS))
        return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
