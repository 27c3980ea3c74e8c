#!/usr/bin/env python3
"""Makes the game's interface pictures, as PNG files under content/sprites/.

    python3 tools/make_sprites.py           # (re)write content/sprites/*.png
    python3 tools/make_sprites.py --check   # exit 1 if a file there is missing or out of date

Icons are white shapes on transparency, drawn with 4x4 supersampling so their edges are
smooth; the image that shows one tints it with its colour. The storyboard's pages (story_*.png)
tell level 1's story in flat coloured shapes, layered front to back, with 2x2 supersampling. Only the standard library is used
(zlib for the PNG data), so the same recipes give the same bytes.
"""

import argparse
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from contentgen import story  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sprites")
SIZE = 96
SAMPLES = 4


def png(width, height, rgba_rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\x00" + bytes(row) for row in rgba_rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def render(inside):
    """A SIZE x SIZE picture; `inside(x, y)` with x, y in -1..1 (y up) says what is white."""
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = ((px + (sx + 0.5) / SAMPLES) / SIZE) * 2 - 1
                    y = 1 - ((py + (sy + 0.5) / SAMPLES) / SIZE) * 2
                    hits += inside(x, y)
            alpha = round(255 * hits / (SAMPLES * SAMPLES))
            row += [255, 255, 255, alpha]
        rows.append(row)
    return png(SIZE, SIZE, rows)


def eye_outline(x, y):
    """The almond of an eye: between two arcs, as a ring of stroke width 0.12."""
    def lid(x):
        return 0.55 * (1 - x * x)
    if abs(x) > 0.9:
        return False
    edge = lid(x / 0.9)
    return edge - 0.12 <= abs(y) <= edge + 0.02


def pupil(x, y):
    return x * x + y * y <= 0.26 * 0.26


def open_eye(x, y):
    """Come out: an open eye."""
    return eye_outline(x, y) or pupil(x, y)


def closed_eye(x, y):
    """Hide: a shut eye (the lower lid, with lashes) crossed out."""
    if abs(x) <= 0.9:
        lid = -0.35 * (1 - (x / 0.9) ** 2) + 0.1
        if lid - 0.07 <= y <= lid + 0.07:
            return True
    for lash in (-0.5, 0.0, 0.5):
        base = -0.35 * (1 - (lash / 0.9) ** 2) + 0.1
        if abs(x - lash * 1.15) <= 0.05 and base - 0.35 <= y <= base:
            return True
    # The stroke across, from top left to bottom right.
    d = abs(x + y) / math.sqrt(2)
    return d <= 0.07 and abs(x - y) <= 1.6


def arrows(x, y, outward):
    # Along the diagonal from bottom left to top right, s is the distance from the middle.
    s = (x + y) / math.sqrt(2)
    across = abs(x - y) / math.sqrt(2)
    if abs(s) > 1.1:
        return False
    shaft = across <= 0.06 and 0.15 <= abs(s) <= 0.95
    # The head sits at the tip: at the corner when growing, next to the middle when shrinking.
    tip = 1.0 if outward else 0.15
    back = tip - 0.4 if outward else tip + 0.4
    lo, hi = min(tip, back), max(tip, back)
    a = abs(s)
    head = lo <= a <= hi and across <= 0.3 * abs(a - back) / 0.4
    return shaft or head


def grow(x, y):
    """Make the window large: arrows out to two corners."""
    return arrows(x, y, True)


def shrink(x, y):
    """Make the window small: arrows in from two corners."""
    return arrows(x, y, False)


def padlock(x, y):
    """Locked: a padlock, its shackle a half ring over the body."""
    body = abs(x) <= 0.55 and -0.8 <= y <= 0.05
    keyhole = x * x + (y + 0.3) ** 2 <= 0.12 ** 2 or (abs(x) <= 0.05 and -0.65 <= y <= -0.3)
    r = math.hypot(x, y - 0.05)
    shackle = y >= 0.05 and 0.3 <= r <= 0.45
    return (body and not keyhole) or shackle


def ring(x, y, inner, outer):
    r = math.hypot(x, y)
    return inner <= r <= outer


def tick(x, y):
    """A won level: a ring with a tick inside."""
    def near(ax, ay, bx, by, w):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - ax - t * dx, y - ay - t * dy) <= w
    return ring(x, y, 0.78, 0.92) or near(-0.4, 0.0, -0.1, -0.35, 0.09) or \
        near(-0.1, -0.35, 0.45, 0.35, 0.09)


def star(x, y, points=5, outer=0.9, inner=0.4):
    a = math.atan2(y, x) - math.pi / 2
    r = math.hypot(x, y)
    sector = 2 * math.pi / points
    f = abs(((a % sector) / sector) * 2 - 1)  # 1 at a point, 0 between two
    return r <= inner + (outer - inner) * f


def next_level(x, y):
    """The newest unlocked level: a star in a ring."""
    return ring(x, y, 0.8, 0.94) or star(x, y, outer=0.68, inner=0.3)


def grave(x, y):
    """The hard episode: a gravestone with a cross."""
    stone = (abs(x) <= 0.5 and -0.8 <= y <= 0.3) or math.hypot(x, y - 0.3) <= 0.5
    cross = (abs(x) <= 0.06 and -0.35 <= y <= 0.45) or (abs(y - 0.2) <= 0.06 and abs(x) <= 0.25)
    ground = -0.95 <= y <= -0.8 and abs(x) <= 0.85
    return (stone and not cross) or ground


def hard_locked(x, y):
    """The hard episode while locked: the gravestone's outline behind a padlock."""
    return padlock(x * 1.4, y * 1.4 + 0.2) or (grave(x, y) and not grave(x * 1.25, y * 1.25 + 0.08)
                                                and not padlock(x * 1.2, y * 1.2 + 0.17))


SPRITES = {
    "hide.png": closed_eye,
    "unhide.png": open_eye,
    "grow.png": grow,
    "shrink.png": shrink,
    "level_locked.png": padlock,
    "level_won.png": tick,
    "level_next.png": next_level,
    "episode_hard.png": grave,
    "episode_hard_locked.png": hard_locked,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="exit 1 if a picture is missing or out of date")
    args = parser.parse_args()
    os.makedirs(OUT, exist_ok=True)
    stale = []
    pictures = [(name, lambda shape=shape: render(shape)) for name, shape in SPRITES.items()]
    pictures += [(name, lambda page=page: png(story.WIDTH, story.HEIGHT, story.paint(page())))
                 for name, page in story.PAGES.items()]
    for name, make in pictures:
        data = make()
        path = os.path.join(OUT, name)
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old == data:
            continue
        if args.check:
            stale.append(name)
        else:
            with open(path, "wb") as f:
                f.write(data)
    if stale:
        print("out of date: " + ", ".join(stale) + " (run tools/make_sprites.py)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
