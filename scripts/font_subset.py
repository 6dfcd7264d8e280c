#!/usr/bin/env python3
"""Cuts the game's fonts down to the characters it shows, for the web site.

The characters: printable ASCII (a player's name of a thing may use any of it), and every other
character in the scene files, in the game's own code (captions, lines, the house adverts) and in
the page. The cut fonts keep their names and licence, so the page asks for them as before.
Needs fontTools (Debian: python3-fonttools).

  font_subset.py ROOT OUT     writes OUT/DejaVuSans.ttf and OUT/DejaVuSans-Bold.ttf
"""
import logging
import pathlib
import sys

from fontTools import subset

FONTS = ["DejaVuSans.ttf", "DejaVuSans-Bold.ttf"]
SOURCES = ["scenes/**/*.json", "shell/**/*.cpp", "state/**/*.cpp", "inventory/**/*.cpp", "rooms/**/*.cpp",
           "hotspots/**/*.cpp", "puzzles/**/*.cpp", "services/**/*.cpp", "services/**/*.h",
           "platform/local_ads.cpp", "platform/local_rating.cpp", "platform/web/*.cpp", "app/web/*.cpp", "web/*.html", "web/*.js"]


def shown_characters(root):
    chars = {chr(c) for c in range(0x20, 0x7F)} | {"\u00a0"}
    for pattern in SOURCES:
        for path in root.glob(pattern):
            chars.update(c for c in path.read_text(encoding="utf-8") if ord(c) > 0x7E)
    return "".join(sorted(chars))


def main():
    logging.getLogger("fontTools").setLevel(logging.ERROR)  # tables it cannot cut are dropped: fine
    root, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    text = shown_characters(root)
    options = subset.Options()
    options.name_IDs = ["*"]          # the copyright and licence lines stay in the font
    options.name_legacy = True
    options.name_languages = ["*"]
    options.layout_features = ["kern", "liga"]
    options.hinting = False           # the canvas draws at any scale; hints only add bytes
    options.notdef_outline = True
    for name in FONTS:
        font = subset.load_font(str(root / "fonts" / name), options)
        cutter = subset.Subsetter(options)
        cutter.populate(text=text)
        cutter.subset(font)
        subset.save_font(font, str(out / name), options)
    before = sum((root / "fonts" / n).stat().st_size for n in FONTS)
    after = sum((out / n).stat().st_size for n in FONTS)
    print(f"font_subset: {len(text)} characters, {before // 1024} KB of fonts cut to {after // 1024} KB")


if __name__ == "__main__":
    main()
