"""A small software rasteriser for the kit's contact sheet: reads each .glb back (through
check.parse), poses its node tree, and draws every model in its own tile from a three-quarter
view under a warm lamp key light and a cool moonlight fill, textures sampled from the embedded
PNGs, with 2x2 supersampling. It looks at the file's right-handed frame as a glTF viewer does.
Slow but dependency-free; the game's own renderer is the real judge."""

import math

from modelgen import check, png

TILE = 128
SS = 2
BACKGROUND = (0.13, 0.12, 0.16)
KEY = ((-0.45, 0.75, 0.5), (1.0, 0.86, 0.66))
FILL = ((0.6, 0.3, -0.4), (0.3, 0.36, 0.52))
AMBIENT = (0.22, 0.2, 0.24)

# A 3x5 font for the tile labels: each glyph is five rows of three bits.
FONT = {
    "a": "010101111101101", "b": "110101110101110", "c": "011100100100011",
    "d": "110101101101110", "e": "111100110100111", "f": "111100110100100",
    "g": "011100101101011", "h": "101101111101101", "i": "111010010010111",
    "j": "001001001101010", "k": "101101110101101", "l": "100100100100111",
    "m": "101111111101101", "n": "110101101101101", "o": "010101101101010",
    "p": "110101110100100", "q": "010101101110011", "r": "110101110101101",
    "s": "011100010001110", "t": "111010010010010", "u": "101101101101111",
    "v": "101101101101010", "w": "101101111111101", "x": "101101010101101",
    "y": "101101010010010", "z": "111001010100111", "0": "111101101101111",
    "1": "010110010010111", "2": "110001010100111", "3": "110001010001110",
    "4": "101101111001001", "5": "111100110001110", "6": "011100110101010",
    "7": "111001010010010", "8": "010101010101010", "9": "010101011001110",
    "_": "000000000000111", "/": "001001010100100", " ": "000000000000000",
}


def _mat_mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(4)) for j in range(4)] for i in range(4)]


def _trs(node):
    tx, ty, tz = node.get("translation", (0, 0, 0))
    x, y, z, w = node.get("rotation", (0, 0, 0, 1))
    sx, sy, sz = node.get("scale", (1, 1, 1))
    r = [[1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
         [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
         [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)]]
    return [[r[0][0] * sx, r[0][1] * sy, r[0][2] * sz, tx],
            [r[1][0] * sx, r[1][1] * sy, r[1][2] * sz, ty],
            [r[2][0] * sx, r[2][1] * sy, r[2][2] * sz, tz], [0, 0, 0, 1]]


class Texture:
    def __init__(self, data):
        w, h, ch, rows = png.decode(data)
        self.w, self.h = w, h
        self.px = [[tuple(rows[y][x * ch + c] / 255.0 for c in range(3)) for x in range(w)]
                   for y in range(h)]

    def sample(self, u, v):
        return self.px[int(v * self.h) % self.h][int(u * self.w) % self.w]


def triangles(data, textures, clips=(), focus=None):
    """World-space triangles of a .glb: (p0, p1, p2, n0, n1, n2, uv0, uv1, uv2, material), posed
    as the named clips leave it at their last key; and the triangles under node `focus` (all of
    them if None), which the view is framed on."""
    doc, blob = check.parse(data)
    nodes = [dict(n) for n in doc.get("nodes", [])]
    for anim in doc.get("animations", []):
        if anim["name"] not in clips:
            continue
        for ch in anim["channels"]:
            smp = anim["samplers"][ch["sampler"]]
            last = check.read_accessor(doc, blob, smp["output"])[-1]
            nodes[ch["target"]["node"]][ch["target"]["path"]] = last
    out, framed = [], []

    def visit(i, parent, inside):
        node = nodes[i]
        inside = inside or node.get("name") == focus
        m = _mat_mul(parent, _trs(node))
        first = len(out)
        if "mesh" in node:
            for prim in doc["meshes"][node["mesh"]]["primitives"]:
                a = prim["attributes"]
                pos = check.read_accessor(doc, blob, a["POSITION"])
                nor = check.read_accessor(doc, blob, a["NORMAL"])
                uv = check.read_accessor(doc, blob, a["TEXCOORD_0"])
                idx = [r[0] for r in check.read_accessor(doc, blob, prim["indices"])]
                mat = doc["materials"][prim["material"]]
                pbr = mat["pbrMetallicRoughness"]
                tex = None
                if "baseColorTexture" in pbr:
                    img = doc["images"][doc["textures"][pbr["baseColorTexture"]["index"]]
                                        ["source"]]
                    if img["name"] not in textures:
                        view = doc["bufferViews"][img["bufferView"]]
                        start = view.get("byteOffset", 0)
                        textures[img["name"]] = Texture(blob[start:start + view["byteLength"]])
                    tex = textures[img["name"]]
                look = (pbr["baseColorFactor"], tex, mat.get("emissiveFactor", (0, 0, 0)))
                wp = [tuple(m[r][0] * p[0] + m[r][1] * p[1] + m[r][2] * p[2] + m[r][3]
                            for r in range(3)) for p in pos]
                wn = []
                for n in nor:
                    v = [m[r][0] * n[0] + m[r][1] * n[1] + m[r][2] * n[2] for r in range(3)]
                    ln = math.sqrt(sum(c * c for c in v)) or 1.0
                    wn.append(tuple(c / ln for c in v))
                for k in range(0, len(idx), 3):
                    i0, i1, i2 = idx[k:k + 3]
                    out.append((wp[i0], wp[i1], wp[i2], wn[i0], wn[i1], wn[i2],
                                uv[i0], uv[i1], uv[i2], look))
        if inside:
            framed.extend(out[first:])
        for c in node.get("children", []):
            visit(c, m, inside)
    ident = [[1 if i == j else 0 for j in range(4)] for i in range(4)]
    for r in doc["scenes"][doc.get("scene", 0)]["nodes"]:
        visit(r, ident, focus is None)
    return out, framed


def _norm(v):
    n = math.sqrt(sum(c * c for c in v)) or 1.0
    return tuple(c / n for c in v)


def render_tile(tris, size, framed=None):
    """A size x size picture (rows of rgb floats) of the triangles, framed to fit `framed`."""
    yaw, pitch = math.radians(35), math.radians(24)
    cy, sy, cp, sp = math.cos(yaw), math.sin(yaw), math.cos(pitch), math.sin(pitch)

    def view(p):
        x = p[0] * cy - p[2] * sy
        z = p[0] * sy + p[2] * cy
        y = p[1] * cp - z * sp
        d = p[1] * sp + z * cp
        return (x, y, d)
    pts = [view(p) for t in (framed or tris) for p in t[:3]]
    lo = [min(p[i] for p in pts) for i in range(2)]
    hi = [max(p[i] for p in pts) for i in range(2)]
    span = max(hi[0] - lo[0], hi[1] - lo[1]) * 1.12 or 1.0
    mid = ((lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2)
    scale = size / span
    key, fill = (_norm(KEY[0]), KEY[1]), (_norm(FILL[0]), FILL[1])
    depth = [[-1e9] * size for _ in range(size)]
    color = [[BACKGROUND] * size for _ in range(size)]
    opaque = [t for t in tris if t[9][0][3] >= 1.0]
    clear = [t for t in tris if t[9][0][3] < 1.0]
    for layer, tlist in ((0, opaque), (1, clear)):
        for t in tlist:
            s = []
            for p in t[:3]:
                x, y, d = view(p)
                s.append(((x - mid[0]) * scale + size / 2, size / 2 - (y - mid[1]) * scale, d))
            (x0, y0, d0), (x1, y1, d1), (x2, y2, d2) = s
            area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0)
            if abs(area) < 1e-9:
                continue
            n = _norm(tuple(t[3][i] + t[4][i] + t[5][i] for i in range(3)))
            rgba, tex, emission = t[9]
            light = [AMBIENT[i] + emission[i] * 1.5 for i in range(3)]
            for (dirn, col) in (key, fill):
                k = max(0.0, sum(n[i] * dirn[i] for i in range(3)))
                for i in range(3):
                    light[i] += col[i] * k
            bx0, bx1 = max(0, int(min(x0, x1, x2))), min(size - 1, int(max(x0, x1, x2)) + 1)
            by0, by1 = max(0, int(min(y0, y1, y2))), min(size - 1, int(max(y0, y1, y2)) + 1)
            inv = 1.0 / area
            uv0, uv1, uv2 = t[6], t[7], t[8]
            flat = None if tex else tuple(rgba[i] * light[i] for i in range(3))
            for py in range(by0, by1 + 1):
                fy = py + 0.5
                drow, crow = depth[py], color[py]
                for px in range(bx0, bx1 + 1):
                    fx = px + 0.5
                    w0 = ((x1 - fx) * (y2 - fy) - (x2 - fx) * (y1 - fy)) * inv
                    w1 = ((x2 - fx) * (y0 - fy) - (x0 - fx) * (y2 - fy)) * inv
                    w2 = 1.0 - w0 - w1
                    if w0 < 0 or w1 < 0 or w2 < 0:
                        continue
                    d = w0 * d0 + w1 * d1 + w2 * d2
                    if d <= drow[px]:
                        continue
                    if flat is None:
                        u = w0 * uv0[0] + w1 * uv1[0] + w2 * uv2[0]
                        v = w0 * uv0[1] + w1 * uv1[1] + w2 * uv2[1]
                        tc = tex.sample(u, v)
                        c = tuple(rgba[i] * tc[i] * light[i] for i in range(3))
                    else:
                        c = flat
                    if layer == 0:
                        drow[px] = d
                        crow[px] = c
                    else:
                        a = rgba[3]
                        crow[px] = tuple(crow[px][i] * (1 - a) + c[i] * a for i in range(3))
    return color


# Extra tiles showing clips played to their end: (model, clips, node to frame on, label).
POSES = [
    ("models/characters/neighbour.glb", ["Calm"], "Head", "face calm"),
    ("models/characters/neighbour.glb", ["Surprised"], "Head", "face surprised"),
    ("models/characters/neighbour.glb", ["Pain"], "Head", "face pain"),
    ("models/props/gift_box.glb", ["Open", "Punch"], None, "gift open punch"),
    ("models/house/door.glb", ["Open"], None, "door open"),
    ("models/furniture/wardrobe.glb", ["Open"], None, "wardrobe open"),
    ("models/furniture/fridge.glb", ["Open"], None, "fridge open"),
    ("models/props/spell_book.glb", ["Open"], None, "spell book open"),
    ("models/garden/shed.glb", ["Open"], None, "shed open"),
]


def contact_sheet(files, out_path, columns=12):
    """Draws every model among `files` (content path -> bytes) into `out_path`, then the poses."""
    tiles = [(p, (), None, p[len("models/"):-len(".glb")].split("/")[-1])
             for p in sorted(files) if p.endswith(".glb")]
    tiles += [t for t in POSES if t[0] in files]
    rows_n = (len(tiles) + columns - 1) // columns
    label_h = 14
    W, H = columns * TILE, rows_n * (TILE + label_h)
    img = [[(0.08, 0.08, 0.1)] * W for _ in range(H)]
    textures = {}
    for k, (path, clips, focus, label) in enumerate(tiles):
        tris, framed = triangles(files[path], textures, clips, focus)
        tile = render_tile(tris, TILE * SS, framed)
        ox, oy = (k % columns) * TILE, (k // columns) * (TILE + label_h)
        for y in range(TILE):
            for x in range(TILE):
                acc = [0.0, 0.0, 0.0]
                for sy in range(SS):
                    for sx in range(SS):
                        c = tile[y * SS + sy][x * SS + sx]
                        for i in range(3):
                            acc[i] += c[i]
                img[oy + y][ox + x] = tuple(a / (SS * SS) for a in acc)
        _text(img, ox + 4, oy + TILE + 4, label[:38], (0.9, 0.86, 0.74))
    # Channels kept to 6 bits: the sheet packs far smaller and looks the same.
    rows = [[max(0, min(252, round(255 * (c[i] ** (1 / 1.6))))) & 0xFC for c in row
             for i in range(3)] for row in img]
    with open(out_path, "wb") as f:
        f.write(png.encode(W, H, rows))


def _text(img, x, y, text, col):
    for ch in text.lower():
        glyph = FONT.get(ch, FONT[" "])
        for r in range(5):
            for c in range(3):
                if glyph[r * 3 + c] == "1" and 0 <= y + r < len(img) and x + c < len(img[0]):
                    img[y + r][x + c] = col
        x += 4


def room_picture(data, out_path, size=720):
    """One large view of a composed model (see room.py)."""
    tris, framed = triangles(data, {})
    big = render_tile(tris, size * SS, framed)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            acc = [0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    c = big[y * SS + sy][x * SS + sx]
                    for i in range(3):
                        acc[i] += c[i]
            row += [max(0, min(252, round(255 * ((a / (SS * SS)) ** (1 / 1.6))))) & 0xFC
                    for a in acc]
        rows.append(row)
    with open(out_path, "wb") as f:
        f.write(png.encode(size, size, rows))


def rest_bounds(data):
    """World-space (min, max) of a model at rest, from its accessors' bounds and node tree."""
    doc, _ = check.parse(data)
    nodes = doc.get("nodes", [])
    lo, hi = [math.inf] * 3, [-math.inf] * 3

    def visit(i, parent):
        m = _mat_mul(parent, _trs(nodes[i]))
        if "mesh" in nodes[i]:
            for prim in doc["meshes"][nodes[i]["mesh"]]["primitives"]:
                acc = doc["accessors"][prim["attributes"]["POSITION"]]
                for k in range(8):
                    p = [(acc["max"] if k >> a & 1 else acc["min"])[a] for a in range(3)]
                    for r in range(3):
                        v = m[r][0] * p[0] + m[r][1] * p[1] + m[r][2] * p[2] + m[r][3]
                        lo[r], hi[r] = min(lo[r], v), max(hi[r], v)
        for c in nodes[i].get("children", []):
            visit(c, m)
    ident = [[1 if i == j else 0 for j in range(4)] for i in range(4)]
    for r in doc["scenes"][doc.get("scene", 0)]["nodes"]:
        visit(r, ident)
    return lo, hi
