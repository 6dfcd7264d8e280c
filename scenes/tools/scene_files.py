"""Where the scene files are, and how the generators read and write them.

The generators work on the scenes below ROOT: the repository, or the folder that SCENE_ROOT names
(regenerate.py --check writes a copy there and compares it with the tree). SOURCE is always the
repository, where the icon sets (node_modules) are found.
"""
import json
import os
import pathlib

SOURCE = pathlib.Path(__file__).resolve().parents[2]
ROOT = pathlib.Path(os.environ.get("SCENE_ROOT") or SOURCE)


def strip_comments(text):
    """The scene file's text without its // and /* */ comments (strings are kept as they are)."""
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


def dumps_symbol(sym):
    """A symbol as the scene files write it: one art piece or child a line."""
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
    """Writes a whole scene file (path below ROOT) of `symbols`, under a // header comment."""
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
