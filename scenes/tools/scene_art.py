"""What the generated scenes share: contrast-checked colours, the art pieces of the scene format,
each room's palette and wall pattern, and the icon of a spot's hit area."""
import os

from scene_files import ROOT, load_json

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

# ---- the look of each room ----------------------------------------------------------------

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

GOLD = "#ffc83d"
CAVITY = "#1a120b"

def hit_area(room, k):
    """The icon and colour of spot k's hit area, read from its symbol."""
    sym = load_json(os.path.join(ROOT, "scenes/spots/%s.json" % room))["symbols"]["spot_%s_d%d" % (room, k)]
    for a in sym["art"]:
        if "icon" in a:
            return a["icon"], a["fill"]
    return "cube", "#888888"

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

# ---- art pieces -----------------------------------------------------------------------------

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
