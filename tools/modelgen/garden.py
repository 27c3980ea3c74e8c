"""The garden: a shed with a door, fences and a gate, trees, a bush, a flower bed, stepping
stones, a bench, a garden lamp and graves for the night in the churchyard."""

import math

from modelgen.build import Animation, model, part, swing


def shed(w=2.4, d=2.0, h=2.1, overhang=0.15):
    """A w x d m plank shed with a pitched shingle roof, its eaves `overhang` beyond the gables;
    its door (node Door) opens. The pitch keeps to the big shed's slope on a narrow one."""
    rise = 0.7 * min(1.0, w / 2.4)

    def body(m):
        for sx in (-1, 1):
            m.box("wood_green", (sx * w / 2, h / 2, 0), (0.08, h, d))
        m.box("wood_green", (0, h / 2, -d / 2), (w, h, 0.08))
        for sx in (-1, 1):
            m.box("wood_green", (sx * (w / 2 + 0.45) / 2, h / 2, d / 2), ((w - 0.9) / 2, h, 0.08))
        m.box("wood_green", (0, (h + 1.95) / 2, d / 2), (0.9, h - 1.95, 0.08))
        for x in (-w / 2 - 0.03, w / 2 + 0.03):
            for z in (-d / 2, d / 2):
                m.box("wood_dark", (x, h / 2, z), (0.1, h, 0.1))
        # Gables and a roof over both slopes.
        for z in (-d / 2, d / 2):
            m.quad("wood_green", (-w / 2, h, z), (w / 2, h, z), (0.0, h + rise, z),
                   (0.0, h + rise, z))
            m.quad("wood_green", (w / 2, h, z), (-w / 2, h, z), (0.0, h + rise, z),
                   (0.0, h + rise, z))
        slope = math.degrees(math.atan2(rise, w / 2))
        length = math.hypot(rise, w / 2) + 0.2
        for sx in (-1, 1):
            m.box("shingles", (sx * w / 4, h + rise / 2 + 0.03, 0), (length, 0.06, d + 2 * overhang),
                  rot=[("z", -sx * slope)])
        m.box("wood_dark", (0, h + rise + 0.02, 0), (0.1, 0.08, d + 2 * overhang + 0.02))
        m.box("night_glass", (-w / 2 - 0.05, 1.3, 0), (0.0, 0.5, min(0.7, d - 0.3)), faces="-x")
        m.box("wood_painted", (-w / 2 - 0.05, 1.3, 0), (0.03, 0.56, 0.05))

    def door(m):
        m.box("wood_mid", (0.44, 0.97, 0), (0.88, 1.94, 0.05))
        for y in (0.4, 1.5):
            m.box("wood_dark", (0.44, y, 0.035), (0.8, 0.1, 0.02))
        m.box("wood_dark", (0.44, 0.95, 0.035), (0.1, 1.2, 0.02), rot=[("z", 38)])
        m.cylinder("steel", (0.8, 1.0, 0.05), 0.02, 0.06, 6, rot=[("x", 90)])
    hinge = part("Door", door, t=(-0.45, 0, d / 2 + 0.05))
    return model("Shed", body, [hinge]), [swing("Open", "Door", "y", -100, 0.9)]


def fence(length=2.0):
    """A picket fence panel along x, 1.2 m high like the yard's edge."""
    def fill(m):
        for y in (0.3, 0.9):
            m.box("fence_paint", (0, y, -0.03), (length, 0.08, 0.03))
        n = int(length / 0.15)
        for i in range(n):
            x = -length / 2 + (i + 0.5) * length / n
            m.box("fence_paint", (x, 0.56, 0), (0.09, 1.12, 0.025))
            m.quad("fence_paint", (x - 0.045, 1.12, 0.0125), (x + 0.045, 1.12, 0.0125),
                   (x, 1.2, 0.0125), (x, 1.2, 0.0125))
        for x in (-length / 2, length / 2):
            m.box("wood_dark", (x, 0.6, -0.05), (0.09, 1.2, 0.09))
    return model("Fence", fill)


def fence_gate():
    def posts(m):
        for x in (-0.55, 0.55):
            m.box("wood_dark", (x, 0.65, 0), (0.1, 1.3, 0.1))
            m.sphere("wood_dark", (x, 1.34, 0), (0.06, 0.05, 0.06), 6, 3)

    def gate(m):
        for y in (0.3, 0.9):
            m.box("fence_paint", (0.5, y, 0), (1.0, 0.08, 0.03))
        for i in range(6):
            m.box("fence_paint", (0.08 + i * 0.168, 0.58, 0.025), (0.09, 1.05, 0.025))
        m.box("fence_paint", (0.5, 0.6, 0.0), (1.1, 0.07, 0.025), rot=[("z", 31)])
        m.box("steel", (0.95, 0.75, 0.05), (0.04, 0.04, 0.06))
    hinge = part("Gate", gate, t=(-0.5, 0, 0))
    return model("FenceGate", posts, [hinge]), [swing("Open", "Gate", "y", -90, 1.0)]


def tree_round():
    def fill(m):
        m.lathe("bark", [(0.2, 0), (0.14, 0.3), (0.12, 1.6), (0.06, 2.2)], segments=7)
        for x, y, z, r in ((0, 2.6, 0, 0.9), (0.55, 2.2, 0.2, 0.6), (-0.5, 2.3, -0.2, 0.65),
                           (0.1, 3.2, -0.1, 0.6)):
            m.sphere("leaves", (x, y, z), (r, r * 0.85, r), 8, 5, smooth=False)
    return model("TreeRound", fill)


def tree_pine():
    def fill(m):
        m.cylinder("bark", (0, 0.4, 0), 0.12, 0.8, 6, top=0.09)
        for i, (y, r) in enumerate(((0.8, 1.0), (1.5, 0.8), (2.2, 0.6), (2.8, 0.4))):
            m.cylinder("leaves_dark", (0, y + 0.45, 0), r, 0.9, 8, top=0.02, smooth=False,
                       rot=[("y", i * 20)])
    return model("TreePine", fill)


def bush():
    def fill(m):
        for x, y, z, r in ((0, 0.35, 0, 0.45), (0.35, 0.28, 0.1, 0.32), (-0.32, 0.3, -0.05, 0.34)):
            m.sphere("leaves", (x, y, z), (r, r * 0.8, r), 8, 4, smooth=False)
        for i in range(6):
            a = i * 2.3
            m.sphere("flower_red" if i % 2 else "flower_yellow",
                     (0.4 * math.cos(a), 0.45 + 0.1 * (i % 3), 0.4 * math.sin(a)),
                     (0.05, 0.05, 0.05), 5, 3)
    return model("Bush", fill)


def flower_bed():
    def fill(m):
        m.box("wood_dark", (0, 0.1, 0), (1.6, 0.2, 0.8), faces="+x-x+z-z")
        m.box("wood_dark", (0, 0.1, 0), (1.6, 0.2, 0.8), faces="+y")
        m.box("soil", (0, 0.201, 0), (1.5, 0.0, 0.7), faces="+y")
        for i in range(10):
            x, z = -0.6 + (i % 5) * 0.3, -0.17 + (i // 5) * 0.34
            m.cylinder("cactus", (x, 0.32, z), 0.01, 0.24, 4)
            m.sphere("flower_red" if (i * 7) % 3 else "flower_yellow", (x, 0.46, z),
                     (0.06, 0.04, 0.06), 6, 3, smooth=False)
    return model("FlowerBed", fill)


def stepping_stones():
    def fill(m):
        for i, (x, z, r) in enumerate(((0, 0, 0.25), (0.15, 0.6, 0.22), (-0.05, 1.2, 0.26),
                                       (0.1, 1.8, 0.2))):
            m.cylinder("stone", (x, 0.02, z), r, 0.04, 7, smooth=False, rot=[("y", i * 25)])
    return model("SteppingStones", fill)


def bench():
    def fill(m):
        for z in (-0.12, 0.0, 0.12):
            m.box("wood_mid", (0, 0.45, z), (1.5, 0.04, 0.1))
        for y in (0.65, 0.8):
            m.box("wood_mid", (0, y, -0.22), (1.5, 0.1, 0.03), rot=[("x", -10)])
        for x in (-0.65, 0.65):
            m.box("gunmetal", (x, 0.22, 0), (0.05, 0.44, 0.4))
            m.box("gunmetal", (x, 0.62, -0.2), (0.05, 0.4, 0.05))
    return model("Bench", fill)


def garden_lamp():
    def fill(m):
        m.cylinder("gunmetal", (0, 0.05, 0), 0.14, 0.1, 8)
        m.cylinder("gunmetal", (0, 1.2, 0), 0.04, 2.2, 6)
        m.cylinder("gunmetal", (0, 2.3, 0), 0.14, 0.04, 8)
        m.cylinder("bulb", (0, 2.45, 0), 0.12, 0.26, 6, top=0.1, smooth=False)
        m.cylinder("gunmetal", (0, 2.62, 0), 0.17, 0.1, 6, top=0.02, smooth=False)
    return model("GardenLamp", fill)


def grave():
    """A headstone with a cross on a grass-edged mound; node Mound can be dug away."""
    def stone(m):
        m.box("stone", (0, 0.5, -0.5), (0.6, 1.0, 0.14), taper=0.9)
        m.cylinder("stone", (0, 1.0, -0.5), 0.27, 0.14, 10, rot=[("x", 90)])
        m.box("black", (0, 0.85, -0.429), (0.06, 0.3, 0.0), faces="+z")
        m.box("black", (0, 0.9, -0.429), (0.22, 0.06, 0.0), faces="+z")
        m.box("stone", (0, 0.04, -0.5), (0.74, 0.08, 0.24))

    def mound(m):
        m.sphere("soil", (0, 0.0, 0.3), (0.45, 0.16, 0.85), 8, 4)
        m.box("stone", (0, 0.05, 0.3), (0.96, 0.1, 1.9), faces="+x-x+z-z+y")
    root = model("Grave", stone, [part("Mound", mound)])
    a = Animation("Dig")
    a.channel("Mound", "scale", [0, 1.5], [(1, 1, 1), (1, 0.1, 1)])
    return root, [a]


def grave_open():
    """The dug grave: a hole with soil heaped beside it."""
    def fill(m):
        m.box("soil", (0, -0.4, 0), (0.8, 0.8, 1.8), faces="-y")
        for sx in (-1, 1):
            m.box("soil", (sx * 0.4, -0.4, 0), (0.0, 0.8, 1.8), faces="-x" if sx > 0 else "+x")
        for sz in (-1, 1):
            m.box("soil", (0, -0.4, sz * 0.9), (0.8, 0.8, 0.0), faces="-z" if sz > 0 else "+z")
        m.sphere("soil", (0.9, 0.0, 0.2), (0.4, 0.35, 0.7), 8, 4, smooth=False)
        m.box("stone", (0, 0.5, -1.1), (0.6, 1.0, 0.14), taper=0.9)
    return model("GraveOpen", fill)


def pieces():
    # The level's tool shed, on a wardrobe's footprint (1.2 x 0.6 m) so the player hides in it.
    out = {"garden/shed": shed, "garden/shed_small": lambda: shed(1.04, 0.5, 2.0, overhang=0.05),
           "garden/fence_gate": fence_gate, "garden/grave": grave}
    for name, f in (("fence_2", lambda: fence(2.0)), ("fence_1", lambda: fence(1.0)),
                    ("tree_round", tree_round), ("tree_pine", tree_pine), ("bush", bush),
                    ("flower_bed", flower_bed), ("stepping_stones", stepping_stones),
                    ("bench", bench), ("garden_lamp", garden_lamp), ("grave_open", grave_open)):
        out["garden/" + name] = lambda f=f: (f(), [])
    return out



