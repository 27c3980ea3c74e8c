"""The house kit: modular walls (plain, with a door gap, with a window), floor and ceiling
panels, stairs, doors with frames and handles, windows and curtains. Sizes follow the level
generator's house (tools/contentgen/house.py): walls 2.8 m high and 0.2 m thick centred on their
line, door gaps 2.1 m high, windows 1.2 x 1.1 m on a 0.9 m sill, floor slabs 0.2 m thick with
their tops at y = 0. A wall piece runs along x from -length/2 to +length/2, its +z face the
room side."""

import math

from modelgen.build import Node, model, part, swing

WALL_HEIGHT = 2.8
WALL_THICKNESS = 0.2
DOOR_HEIGHT = 2.1
FLOOR_THICKNESS = 0.2
SKIRT = 0.1

# Face materials (room side, other side) of each wall finish.
FINISHES = {
    "plaster": ("plaster", "plaster"),
    "living": ("wallpaper_living", "plaster"),
    "bedroom": ("wallpaper_bedroom", "plaster"),
    "bath": ("tiles_bath", "plaster"),
    "kitchen": ("tiles_kitchen", "plaster"),
    "outer": ("plaster", "brick"),
}


def _slab(m, finish, x0, x1, y0, y1, skirting=True, ends=True):
    """One solid stretch of wall between x0..x1 and y0..y1, faced on both sides."""
    front, back = FINISHES[finish]
    t = WALL_THICKNESS
    cx, cy, w, h = (x0 + x1) / 2, (y0 + y1) / 2, x1 - x0, y1 - y0
    m.box(front, (cx, cy, 0), (w, h, t), faces="+z")
    m.box(back, (cx, cy, 0), (w, h, t), faces="-z")
    m.box("plaster", (cx, cy, 0), (w, h, t), faces="+y-y")
    if ends:
        # An outer wall's end shows outside, at the house's corners and its doorways.
        m.box("brick" if back == "brick" else "plaster", (cx, cy, 0), (w, h, t), faces="+x-x")
    if skirting and y0 == 0:
        for side in (1, -1):
            if FINISHES[finish][0 if side > 0 else 1] in ("brick",):
                continue
            m.box("skirting", (cx, SKIRT / 2, side * (t / 2 + 0.01)), (w, SKIRT, 0.02))


def wall(length, finish):
    def fill(m):
        _slab(m, finish, -length / 2, length / 2, 0, WALL_HEIGHT)
        if finish == "bath" or finish == "kitchen":
            # A tiled lower half under a painted upper half reads better than tiles to the top.
            m.groups.clear()
            _slab(m, finish, -length / 2, length / 2, 0, 1.3)
            _slab(m, "plaster", -length / 2, length / 2, 1.3, WALL_HEIGHT, skirting=False)
            m.box("skirting", (0, 1.3, WALL_THICKNESS / 2 + 0.01), (length, 0.04, 0.03))
    return model("Wall", fill)


def door_wall(length, gap, finish):
    """A wall with a centred door gap `gap` wide and 2.1 m high, its lintel part of the piece."""
    def fill(m):
        a, b = -gap / 2, gap / 2
        _slab(m, finish, -length / 2, a, 0, WALL_HEIGHT, ends=False)
        _slab(m, finish, b, length / 2, 0, WALL_HEIGHT, ends=False)
        _slab(m, finish, a, b, DOOR_HEIGHT, WALL_HEIGHT, skirting=False, ends=False)
        t = WALL_THICKNESS
        m.box("plaster", (-length / 2, WALL_HEIGHT / 2, 0), (0.0, WALL_HEIGHT, t), faces="-x")
        m.box("plaster", (length / 2, WALL_HEIGHT / 2, 0), (0.0, WALL_HEIGHT, t), faces="+x")
        # The reveals inside the gap.
        m.box("plaster", (a, DOOR_HEIGHT / 2, 0), (0.0, DOOR_HEIGHT, t), faces="+x")
        m.box("plaster", (b, DOOR_HEIGHT / 2, 0), (0.0, DOOR_HEIGHT, t), faces="-x")
        m.box("plaster", (0, DOOR_HEIGHT, 0), (gap, 0.0, t), faces="-y")
    return model("DoorWall", fill)


def window_wall(length, finish, width=1.2, sill=0.9, height=1.1):
    """A wall with a window opening, its frame, glass, sill and inner ledge."""
    top = sill + height

    def fill(m):
        a, b = -width / 2, width / 2
        _slab(m, finish, -length / 2, a, 0, WALL_HEIGHT, ends=False)
        _slab(m, finish, b, length / 2, 0, WALL_HEIGHT, ends=False)
        _slab(m, finish, a, b, 0, sill, ends=False)
        _slab(m, finish, a, b, top, WALL_HEIGHT, skirting=False, ends=False)
        t = WALL_THICKNESS
        m.box("plaster", (-length / 2, WALL_HEIGHT / 2, 0), (0.0, WALL_HEIGHT, t), faces="-x")
        m.box("plaster", (length / 2, WALL_HEIGHT / 2, 0), (0.0, WALL_HEIGHT, t), faces="+x")
        window_frame(m, width, sill, height)
    return model("WindowWall", fill)


def window_frame(m, width, sill, height):
    f, t = 0.06, WALL_THICKNESS
    top = sill + height
    cy = sill + height / 2
    m.box("wood_painted", (-width / 2 + f / 2, cy, 0), (f, height, 0.1))
    m.box("wood_painted", (width / 2 - f / 2, cy, 0), (f, height, 0.1))
    m.box("wood_painted", (0, top - f / 2, 0), (width, f, 0.1))
    m.box("wood_painted", (0, sill + f / 2, 0), (width, f, 0.1))
    m.box("wood_painted", (0, cy, 0), (0.04, height, 0.08))
    m.box("wood_painted", (0, cy + 0.15, 0), (width, 0.04, 0.08))
    m.box("night_glass", (0, cy, -0.01), (width - 2 * f, height - 2 * f, 0.0), faces="+z-z")
    m.box("wood_painted", (0, sill - 0.02, t / 2), (width + 0.16, 0.04, 0.14))
    m.box("plaster", (-width / 2, cy, 0), (0.0, height, t), faces="+x")
    m.box("plaster", (width / 2, cy, 0), (0.0, height, t), faces="-x")


def lintel(length, finish):
    """The stretch of wall over a door gap, `length` wide, from the gap's top (2.1 m) to the
    ceiling, faced like the wall and open at its ends, which meet the walls beside the gap."""
    def fill(m):
        _slab(m, finish, -length / 2, length / 2, DOOR_HEIGHT, WALL_HEIGHT, skirting=False,
              ends=False)
    return model("Lintel", fill)


def floor(size, material):
    def fill(m):
        # Edges in the floor's own finish: where a panel meets the ground at a threshold, a
        # pixel of its edge may show.
        # No underside: nobody sees it, and a second material would cost the level's floors a
        # second draw in every region.
        m.box(material, (0, -FLOOR_THICKNESS / 2, 0), (size, FLOOR_THICKNESS, size),
              faces="+y+x-x+z-z")
    return model("Floor", fill)


def ceiling(size):
    def fill(m):
        # No top: the house has no loft to see it from.
        m.box("ceiling", (0, 0.05, 0), (size, 0.1, size), faces="-y+x-x+z-z")
    return model("Ceiling", fill)


def stairs(steps=14, rise=0.2, run=0.28, width=1.0):
    """A straight flight up along +z from z = 0: treads, risers, stringers and a handrail."""
    def fill(m):
        for i in range(steps):
            y, z = (i + 1) * rise, i * run + run / 2
            m.box("wood_mid", (0, y - rise / 2, z), (width, rise, run), faces="+z")
            m.box("wood_painted", (0, y - rise / 2, z), (width, rise, run), faces="-z")
            m.box("wood_mid", (0, y - 0.02, z + 0.01), (width + 0.02, 0.04, run + 0.03))
        length = steps * run
        height = steps * rise
        for x in (-width / 2 - 0.03, width / 2 + 0.03):
            for i in range(steps):
                m.box("wood_dark", (x, (i + 1) * rise / 2, i * run + run / 2),
                      (0.06, (i + 1) * rise, run), faces="+x-x+y")
        rail_x = width / 2 + 0.03
        for i in range(0, steps, 3):
            y = (i + 1) * rise
            m.box("wood_dark", (rail_x, y + 0.45, i * run + run / 2), (0.04, 0.9, 0.04))
        angle = math.degrees(math.atan2(height, length))
        m.box("wood_dark", (rail_x, height / 2 + 0.9, length / 2),
              (0.07, 0.06, math.hypot(length, height) + 0.1), rot=[("x", -angle)])
    return model("Stairs", fill)


def door(width, front=False):
    """A door for a gap `width` wide: frame and architrave fixed, the leaf on node Hinge at the
    gap's left edge (-width/2). Clips "Open" and "Close" turn the hinge 90 degrees."""
    leaf_w, leaf_h, th = width - 0.04, DOOR_HEIGHT - 0.02, 0.05

    def frame(m):
        t = WALL_THICKNESS + 0.04
        for x in (-width / 2 + 0.03, width / 2 - 0.03):
            m.box("wood_painted", (x, DOOR_HEIGHT / 2, 0), (0.06, DOOR_HEIGHT, t))
        m.box("wood_painted", (0, DOOR_HEIGHT - 0.03, 0), (width, 0.06, t))
        for side in (1, -1):
            z = side * (t / 2 + 0.01)
            for x in (-width / 2 - 0.03, width / 2 + 0.03):
                m.box("wood_painted", (x, DOOR_HEIGHT / 2 + 0.04, z),
                      (0.1, DOOR_HEIGHT + 0.08, 0.02))
            m.box("wood_painted", (0, DOOR_HEIGHT + 0.04, z), (width + 0.16, 0.1, 0.02))

    def leaf(m):
        mat = "wood_green" if front else "wood_mid"
        m.box(mat, (leaf_w / 2, leaf_h / 2 + 0.01, 0), (leaf_w, leaf_h, th))
        # Raised panels, two high (front door: a small glazed light at the top).
        for side in (1, -1):
            z = side * (th / 2 + 0.008)
            rows = [(0.35, 0.7), (1.3, 0.9)]
            for cy, h in rows:
                if front and cy > 1:
                    m.box("night_glass", (leaf_w / 2, cy + 0.2, z), (leaf_w - 0.3, 0.4, 0.016))
                    continue
                m.box(mat, (leaf_w / 2, cy + 0.05, z), (leaf_w - 0.24, h - 0.1, 0.016),
                      faces="+z-z+x-x+y-y")

    def handle(m):
        for side in (1, -1):
            z = side * (th / 2 + 0.03)
            m.cylinder("brass", (0, 0, side * (th / 2 + 0.015)), 0.03, 0.03, 8,
                       rot=[("x", 90)])
            m.box("brass", (-0.06, 0, z), (0.13, 0.025, 0.025))

    handle_node = part("Handle", handle, t=(leaf_w - 0.08, 1.0, 0))
    leaf_node = part("Leaf", leaf, children=[handle_node])
    hinge = Node("Hinge", t=(-width / 2 + 0.02, 0, 0), children=[leaf_node])
    root = model("Door", frame, children=[hinge])
    return root, [swing("Open", "Hinge", "y", -90, 0.8), swing("Close", "Hinge", "y", 0, 0.8,
                                                                rest=-90)]


def curtains(width=1.6, height=1.9):
    def fill(m):
        m.cylinder("brass", (0, height, 0), 0.015, width + 0.2, 6, rot=[("z", 90)])
        for side in (-1, 1):
            cx = side * (width / 2 - 0.2)
            folds = 4
            for i in range(folds):
                x = cx + (i - (folds - 1) / 2) * 0.09
                m.cylinder("curtain", (x, height / 2 - 0.02, 0), 0.055, height - 0.04, 6,
                           top=0.05)
            m.box("ribbon", (cx, height * 0.45, 0.06), (0.38, 0.04, 0.02))
    return model("Curtains", fill)


# The plain wall lengths; the level generator fills a wall's run with them, longest first.
WALL_LENGTHS = (0.25, 0.5, 1.0, 2.0, 4.0)
# Window openings by name: (width, sill, height), each in a 2 m piece.
WINDOWS = {"window": (1.2, 0.9, 1.1), "window_wide": (1.4, 1.15, 0.9)}
WINDOW_PIECE = 2.0
# The wall set's window pieces are shorter, so a window may sit nearer a corner.
SET_WINDOW_PIECE = 1.6
# Floor panel sizes (square) and ceiling panel sizes, in metres.
FLOOR_SIZES = (1.0, 2.0)
CEILING_SIZES = (2.0, 4.0)


def size_tag(size):
    return ("%g" % size).replace(".", "_")


# The finishes the levels' walls use, all in one model so their pieces share its materials (the
# renderer merges what stays put per material).
SET_FINISHES = ("plaster", "outer")


def wall_set():
    """Every plain length and lintel of the set's finishes, and the outer wall's windows, as nodes
    of one model, node "<finish>_<length>", "outer_<window name>", "<finish>_lintel"; a renderer
    draws one node.
    Laid out in rows, one a finish, so the showcase shows them apart."""
    nodes = []
    for row, finish in enumerate(SET_FINISHES):
        pieces = [("%s_%s" % (finish, size_tag(length)), wall(length, finish), length)
                  for length in WALL_LENGTHS]
        if finish == "outer":  # windows are in outer walls only
            pieces += [("%s_%s" % (finish, name), window_wall(SET_WINDOW_PIECE, finish, w, s, h),
                        SET_WINDOW_PIECE) for name, (w, s, h) in WINDOWS.items()]
        pieces.append(("%s_lintel" % finish, lintel(1.0, finish), 1.0))
        x = 0.0
        for name, node, length in pieces:
            node.name = node.mesh.name = name
            node.t = (x + length / 2, 0, row * 1.0)
            x += length + 0.3
            nodes.append(node)
    return Node("WallSet", children=nodes)


def pieces():
    out = {}
    for length in WALL_LENGTHS:
        tag = ("%g" % length).replace(".", "_")
        for finish in FINISHES:
            out["house/wall_%s_%s" % (finish, tag)] = lambda L=length, f=finish: (wall(L, f), [])
    for finish in ("plaster", "outer", "living", "bedroom"):
        out["house/wall_%s_door" % finish] = lambda f=finish: (door_wall(1.5, 0.9, f), [])
        for name, (width, sill, height) in WINDOWS.items():
            out["house/wall_%s_%s" % (finish, name)] = (
                lambda f=finish, w=width, s=sill, h=height:
                (window_wall(WINDOW_PIECE, f, w, s, h), []))
    for finish in ("plaster", "outer"):
        out["house/lintel_%s" % finish] = lambda f=finish: (lintel(1.0, f), [])
    out["house/wall_outer_frontdoor"] = lambda: (door_wall(2.0, 1.1, "outer"), [])
    out["house/wall_set"] = lambda: (wall_set(), [])
    for material in ("planks", "carpet", "tiles_bath", "tiles_kitchen", "grass", "stone"):
        out["house/floor_%s" % material] = lambda mat=material: (floor(2.0, mat), [])
        out["house/floor_%s_1" % material] = lambda mat=material: (floor(1.0, mat), [])
    out["house/ceiling"] = lambda: (ceiling(2.0), [])
    out["house/ceiling_4"] = lambda: (ceiling(4.0), [])
    out["house/stairs"] = lambda: (stairs(), [])
    out["house/door"] = lambda: door(0.9)
    out["house/front_door"] = lambda: door(1.1, front=True)
    out["house/curtains"] = lambda: (curtains(), [])
    return out
