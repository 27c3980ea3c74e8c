"""Procedural textures, tileable, written as PNG files to content/textures/. Each recipe paints
a square from tileable value noise and simple patterns; the integer hash below makes every
pixel a pure function of the recipe, so the files rebuild byte for byte. The world size a
texture covers (metres per repeat) sits beside its recipe in `TEXTURES`; models map UVs with it."""

import math

from modelgen import png


def _hash(x, y, seed):
    h = (x * 374761393 + y * 668265263 + seed * 2246822519) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def noise(u, v, period, seed):
    """Smooth value noise on a `period` x `period` lattice that wraps at u, v = 1."""
    x, y = u * period, v * period
    ix, iy = math.floor(x), math.floor(y)
    fx, fy = x - ix, y - iy
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    x0, y0, x1, y1 = ix % period, iy % period, (ix + 1) % period, (iy + 1) % period
    a, b = _hash(x0, y0, seed), _hash(x1, y0, seed)
    c, d = _hash(x0, y1, seed), _hash(x1, y1, seed)
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy


def fbm(u, v, period, seed, octaves=3):
    total, amp, norm = 0.0, 1.0, 0.0
    for o in range(octaves):
        total += amp * noise(u, v, period << o, seed + o * 17)
        norm += amp
        amp *= 0.5
    return total / norm


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def shade(c, k):
    return tuple(x * k for x in c)


# --- recipes: (u, v) in [0, 1) -> linear-ish rgb in 0..1 ---------------------------------------

def planks(u, v):
    """Floor boards: four boards across, their ends staggered, grain along them."""
    row = int(v * 4)
    along = (u + _hash(row, 0, 3) * 0.7) % 1.0
    seam = along < 0.012 or (v * 4) % 1.0 < 0.04
    tone = 0.85 + 0.3 * _hash(row, int(along * 2), 5)
    grain = fbm(along, v * 0.25 + row * 0.25, 4, 11) * 0.5 + \
        0.5 * (0.5 + 0.5 * math.sin((v * 4 % 1.0) * 40 + fbm(u, v, 4, 2) * 9))
    base = mix((0.52, 0.34, 0.2), (0.7, 0.5, 0.32), grain)
    return shade(base, 0.45 if seam else tone)


def grain(u, v):
    """Furniture wood: fine grain running along v, pale so a material tints it."""
    g = 0.5 + 0.5 * math.sin(u * 2 * math.pi * 6 + fbm(u, v, 4, 21) * 8)
    k = 0.78 + 0.14 * g + 0.08 * noise(u, v, 32, 4)
    return shade((1.0, 0.9, 0.78), k)


def tiles(grid, grout, colours, seed):
    def paint(u, v):
        gu, gv = u * grid, v * grid
        if gu % 1.0 < 0.06 or gv % 1.0 < 0.06:
            return shade(grout, 0.95 + 0.05 * noise(u, v, 32, seed))
        i, j = int(gu), int(gv)
        c = colours[(i + j) % len(colours)]
        k = 0.93 + 0.07 * _hash(i, j, seed) + 0.04 * noise(u, v, 16, seed + 1)
        # A soft glaze highlight near each tile's top-left corner.
        hl = max(0.0, 0.25 - math.hypot(gu % 1.0 - 0.3, gv % 1.0 - 0.3)) * 0.5
        return tuple(min(1.0, x * k + hl) for x in c)
    return paint


def wallpaper_stripes(u, v):
    """The living room: warm ochre stripes with a small dot between them."""
    s = (u * 8) % 1.0
    base = (0.83, 0.62, 0.42) if s < 0.5 else (0.76, 0.55, 0.37)
    du, dv = (u * 8) % 1.0 - 0.75, (v * 8) % 1.0 - 0.5
    if du * du + dv * dv < 0.012:
        base = (0.9, 0.78, 0.55)
    return shade(base, 0.94 + 0.06 * noise(u, v, 16, 7))


def wallpaper_diamonds(u, v):
    """The bedroom: sage green with a pale diamond lattice."""
    a = abs(((u * 6 + v * 6) % 1.0) - 0.5)
    b = abs(((u * 6 - v * 6) % 1.0) - 0.5)
    line = min(a, b) < 0.04
    base = (0.74, 0.8, 0.64) if line else (0.5, 0.6, 0.5)
    return shade(base, 0.95 + 0.05 * noise(u, v, 16, 9))


def plaster(u, v):
    return shade((0.93, 0.9, 0.84), 0.9 + 0.1 * fbm(u, v, 8, 13))


def carpet(u, v):
    k = 0.75 + 0.25 * fbm(u, v, 16, 31, 2) + 0.08 * (_hash(int(u * 128), int(v * 128), 2) - 0.5)
    return shade((0.62, 0.45, 0.6), k)


def grass(u, v):
    blades = _hash(int(u * 128), int(v * 64), 8)
    k = 0.55 + 0.35 * fbm(u, v, 8, 41) + 0.2 * blades
    return mix((0.16, 0.3, 0.12), (0.34, 0.5, 0.2), min(1.0, k * 0.8))


def brick(u, v):
    rows = 8
    r = int(v * rows)
    x = u * 4 + (0.5 if r % 2 else 0.0)
    if (v * rows) % 1.0 < 0.1 or x % 1.0 < 0.05:
        return shade((0.74, 0.7, 0.64), 0.9 + 0.1 * noise(u, v, 32, 3))
    k = 0.8 + 0.2 * _hash(r, int(x) % 4, 12) + 0.1 * noise(u, v, 32, 14)
    return shade((0.62, 0.3, 0.22), k)


def shingles(u, v):
    rows = 6
    r = int(v * rows)
    x = u * 6 + (0.5 if r % 2 else 0.0)
    edge = (v * rows) % 1.0
    k = 0.7 + 0.3 * edge * (0.8 + 0.2 * _hash(r, int(x) % 6, 18))
    if x % 1.0 < 0.04:
        k *= 0.6
    return shade((0.36, 0.3, 0.34), k)


def fabric(u, v):
    """A woven look: crossing threads, pale so a material tints it."""
    a = 0.5 + 0.5 * math.sin(u * 2 * math.pi * 32)
    b = 0.5 + 0.5 * math.sin(v * 2 * math.pi * 32)
    return shade((1, 1, 1), 0.78 + 0.1 * a * b + 0.1 * noise(u, v, 8, 51))


def bark(u, v):
    ridges = 0.5 + 0.5 * math.sin(u * 2 * math.pi * 8 + fbm(u, v, 4, 61) * 5)
    return shade((0.36, 0.26, 0.18), 0.6 + 0.4 * ridges)


def leaves(u, v):
    k = fbm(u, v, 8, 71)
    spot = _hash(int(u * 32), int(v * 32), 5) > 0.8
    return mix((0.12, 0.28, 0.12), (0.3, 0.52, 0.2), k + (0.2 if spot else 0.0))


def stone(u, v):
    k = 0.7 + 0.3 * fbm(u, v, 8, 81)
    fleck = 0.1 * (_hash(int(u * 128), int(v * 128), 6) - 0.5)
    return shade((0.6, 0.6, 0.62), k + fleck)


def soil(u, v):
    k = 0.6 + 0.4 * fbm(u, v, 16, 91)
    return mix((0.2, 0.14, 0.1), (0.36, 0.26, 0.18), k)


def metal(u, v):
    brushed = noise(u * 0.02, v, 128, 3)
    return shade((0.82, 0.84, 0.87), 0.8 + 0.2 * brushed)


def rug(u, v):
    """A patterned rug: border bands and a diamond field."""
    d = min(u, v, 1 - u, 1 - v)
    if d < 0.06:
        c = (0.55, 0.18, 0.16)
    elif d < 0.09:
        c = (0.86, 0.72, 0.45)
    else:
        a = abs(u - 0.5) + abs(v - 0.5)
        c = (0.68, 0.26, 0.2) if int(a * 10) % 2 else (0.8, 0.55, 0.32)
    return shade(c, 0.85 + 0.15 * noise(u, v, 32, 5))


def books(u, v):
    """Spines on a shelf: one row, varied widths and colours."""
    cols = [(0.55, 0.16, 0.16), (0.2, 0.32, 0.5), (0.25, 0.42, 0.25), (0.72, 0.58, 0.3),
            (0.4, 0.22, 0.4), (0.15, 0.15, 0.18)]
    i = int(u * 16)
    c = cols[int(_hash(i, 0, 44) * len(cols))]
    band = 0.18 < v < 0.22 or 0.78 < v < 0.82
    top = v < 0.08 + 0.12 * _hash(i, 1, 44)
    if top:
        return (0.12, 0.1, 0.09)
    return (0.85, 0.75, 0.45) if band else shade(c, 0.9 + 0.1 * noise(u, v, 16, 2))


def giftwrap(u, v):
    """Red paper with gold dots."""
    du, dv = (u * 6) % 1.0 - 0.5, (v * 6) % 1.0 - 0.5
    if du * du + dv * dv < 0.05:
        return (0.98, 0.82, 0.3)
    return shade((0.8, 0.14, 0.18), 0.92 + 0.08 * noise(u, v, 16, 3))


def leather(u, v):
    return shade((0.38, 0.16, 0.12), 0.75 + 0.25 * fbm(u, v, 16, 101))


def sheet(u, v):
    """Linen: white with faint folds."""
    fold = 0.5 + 0.5 * math.sin((u + 0.3 * fbm(u, v, 4, 111)) * 2 * math.pi * 3)
    return shade((0.95, 0.94, 0.9), 0.86 + 0.1 * fold)


def quilt(u, v):
    """A patchwork blanket: squares of rose and cream with stitched seams."""
    i, j = int(u * 4), int(v * 4)
    c = [(0.82, 0.48, 0.5), (0.92, 0.86, 0.74), (0.62, 0.36, 0.46)][(i * 2 + j) % 3]
    if (u * 4) % 1.0 < 0.03 or (v * 4) % 1.0 < 0.03:
        c = shade(c, 0.7)
    return shade(c, 0.9 + 0.1 * noise(u, v, 16, 121))


# name -> (recipe, pixels, metres per repeat). Floor textures repeat in whole metres, so the
# levels' floor panels, laid side by side, meet where a repeat does.
TEXTURES = {
    "planks.png": (planks, 128, 1.0),
    "wood.png": (grain, 128, 0.6),
    "tiles_bath.png": (tiles(4, (0.92, 0.92, 0.9), [(0.62, 0.78, 0.84)], 21), 128, 1.0),
    "tiles_kitchen.png": (tiles(4, (0.8, 0.78, 0.72), [(0.92, 0.88, 0.76), (0.7, 0.36, 0.26)],
                                22), 128, 1.0),
    "wallpaper_living.png": (wallpaper_stripes, 128, 1.0),
    "wallpaper_bedroom.png": (wallpaper_diamonds, 128, 1.0),
    "plaster.png": (plaster, 128, 2.0),
    "carpet.png": (carpet, 128, 1.0),
    "grass.png": (grass, 128, 2.0),
    "brick.png": (brick, 128, 1.0),
    "shingles.png": (shingles, 128, 1.0),
    "fabric.png": (fabric, 128, 0.5),
    "bark.png": (bark, 128, 1.0),
    "leaves.png": (leaves, 128, 1.0),
    "stone.png": (stone, 128, 1.0),
    "soil.png": (soil, 128, 1.0),
    "metal.png": (metal, 128, 0.5),
    "rug.png": (rug, 128, 2.0),
    "books.png": (books, 128, 0.8),
    "giftwrap.png": (giftwrap, 128, 0.3),
    "leather.png": (leather, 128, 0.3),
    "linen.png": (sheet, 128, 1.0),
    "quilt.png": (quilt, 128, 1.6),
}


def render(name):
    recipe, size, _ = TEXTURES[name]
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            r, g, b = recipe((x + 0.5) / size, (y + 0.5) / size)
            row += [max(0, min(255, round(c * 255))) for c in (r, g, b)]
        rows.append(row)
    return png.encode(size, size, rows)


def repeat(name):
    return TEXTURES[name][2]
