"""Furniture, in the level generator's furniture frame (tools/contentgen/furniture.py): x across,
y up from the floor, +z the front; each piece keeps the footprint of the grey box it stands in
for, so it can take that box's place without moving a collider. Hiding places (wardrobe, chest,
laundry basket, the big box) have the moving parts the player opens as named nodes with clips."""

import math

from modelgen.build import Animation, model, part, quat, swing
from modelgen.mesh import Placement


def _legs(m, mat, w, d, h, t=0.05, inset=0.03):
    for sx in (-1, 1):
        for sz in (-1, 1):
            m.box(mat, (sx * (w / 2 - t / 2 - inset), h / 2, sz * (d / 2 - t / 2 - inset)),
                  (t, h, t), taper=0.8)


def sofa(fabric="sofa_fabric", width=2.2):
    def fill(m):
        m.box(fabric, (0, 0.26, 0), (width, 0.3, 0.9))
        half = (width - 0.4) / 2
        for sx in (-1, 1):
            m.box(fabric, (sx * half / 2, 0.47, 0.08), (half - 0.02, 0.14, 0.72), taper=0.96)
        m.box(fabric, (0, 0.68, -0.34), (width, 0.56, 0.22), taper=0.95)
        for sx in (-1, 1):
            m.box(fabric, (sx * (width / 2 - 0.1), 0.52, 0.02), (0.2, 0.34, 0.86), taper=0.9)
            m.cylinder(fabric, (sx * (width / 2 - 0.1), 0.69, 0.02), 0.1, 0.86, 8,
                       rot=[("x", 90)])
        m.box("cushion", (-half / 2, 0.7, -0.18), (0.4, 0.36, 0.12), rot=[("x", -12), ("z", 8)],
              taper=0.85)
        _legs(m, "wood_dark", width, 0.9, 0.11, 0.06)
    return model("Sofa", fill)


def _armchair():
    def fill(m):
        m.box("chair_fabric", (0, 0.26, 0), (0.9, 0.3, 0.85))
        m.box("chair_fabric", (0, 0.47, 0.08), (0.5, 0.14, 0.66), taper=0.96)
        m.box("chair_fabric", (0, 0.68, -0.32), (0.9, 0.56, 0.2), taper=0.92)
        for sx in (-1, 1):
            m.box("chair_fabric", (sx * 0.38, 0.52, 0.04), (0.14, 0.32, 0.78), taper=0.9)
        _legs(m, "wood_dark", 0.9, 0.85, 0.11, 0.06)
    return model("Armchair", fill)


def coffee_table():
    def fill(m):
        m.box("wood_light", (0, 0.4, 0), (1.0, 0.05, 0.6))
        m.box("wood_mid", (0, 0.12, 0), (0.9, 0.03, 0.5))
        _legs(m, "wood_mid", 1.0, 0.6, 0.38)
        m.box("books", (0.2, 0.15, 0.05), (0.3, 0.06, 0.22))
    return model("CoffeeTable", fill)


def tv_stand():
    def fill(m):
        m.box("wood_dark", (0, 0.25, 0), (1.6, 0.5, 0.4))
        for x in (-0.4, 0.4):
            m.box("wood_mid", (x, 0.25, 0.205), (0.76, 0.42, 0.01), faces="+z")
        m.box("black", (0, 0.87, -0.05), (1.2, 0.7, 0.05))
        m.box("screen", (0, 0.88, -0.02), (1.12, 0.62, 0.0), faces="+z")
        m.box("black", (0, 0.52, -0.05), (0.3, 0.04, 0.2))
    return model("TvStand", fill)


def bookshelf():
    def fill(m):
        w, h, d = 0.9, 1.8, 0.35
        m.box("wood_light", (-w / 2 + 0.02, h / 2, 0), (0.04, h, d))
        m.box("wood_light", (w / 2 - 0.02, h / 2, 0), (0.04, h, d))
        m.box("wood_light", (0, h / 2, -d / 2 + 0.01), (w, h, 0.02))
        for y in (0.03, 0.45, 0.9, 1.35, 1.78):
            m.box("wood_light", (0, y, 0), (w, 0.04, d))
        for i, y in enumerate((0.05, 0.47, 0.92, 1.37)):
            width = 0.78 - 0.1 * (i % 2)
            m.box("books", (-0.02 * i, y + 0.13, 0.01), (width, 0.26 - 0.02 * (i % 3), 0.26))
    return model("Bookshelf", fill)


def dining_table():
    def fill(m):
        m.box("wood_light", (0, 0.73, 0), (1.6, 0.05, 0.9))
        m.box("wood_mid", (0, 0.66, 0), (1.44, 0.1, 0.76), faces="+x-x+z-z")
        _legs(m, "wood_mid", 1.6, 0.9, 0.71, 0.07)
    return model("DiningTable", fill)


def chair():
    def fill(m):
        m.box("wood_light", (0, 0.43, 0), (0.45, 0.05, 0.45))
        m.box("cushion", (0, 0.47, 0.01), (0.38, 0.04, 0.38), taper=0.9)
        _legs(m, "wood_mid", 0.42, 0.42, 0.41, 0.04)
        for x in (-0.19, 0.19):
            m.box("wood_mid", (x, 0.7, -0.2), (0.04, 0.5, 0.04))
        for y in (0.62, 0.8, 0.92):
            m.box("wood_light", (0, y, -0.2), (0.42, 0.06 if y > 0.9 else 0.03, 0.03))
    return model("Chair", fill)


def counter(length, sink=False):
    """Kitchen cupboards with doors and handles, a stone top; `sink` adds a basin and tap."""
    def fill(m):
        m.box("counter", (0, 0.48, -0.02), (length, 0.8, 0.56))
        m.box("black", (0, 0.04, 0.0), (length - 0.04, 0.08, 0.5))
        doors = max(1, round(length / 0.5))
        dw = length / doors
        for i in range(doors):
            x = -length / 2 + dw * (i + 0.5)
            m.box("counter", (x, 0.5, 0.27), (dw - 0.02, 0.72, 0.02))
            m.box("chrome", (x + (dw / 2 - 0.07) * (1 if i % 2 else -1), 0.72, 0.295),
                  (0.02, 0.14, 0.02))
        m.box("countertop", (0, 0.9, 0.01), (length + 0.02, 0.04, 0.62))
        m.box("tiles_kitchen", (0, 1.2, -0.3), (length, 0.56, 0.02), faces="+z+y+x-x")
        if sink:
            x = length * 0.25
            m.box("steel", (x, 0.9, 0.02), (0.52, 0.05, 0.42), faces="+y")
            m.box("steel", (x, 0.86, 0.02), (0.44, 0.0, 0.34), faces="+y")
            m.cylinder("chrome", (x, 1.02, -0.2), 0.02, 0.22, 6)
            m.cylinder("chrome", (x, 1.12, -0.11), 0.015, 0.2, 6, rot=[("x", 90)])
            for dx in (-0.08, 0.08):
                m.cylinder("chrome", (x + dx, 0.95, -0.22), 0.025, 0.04, 6)
    return model("Counter", fill)


def stove():
    def fill(m):
        m.box("enamel", (0, 0.44, 0), (0.6, 0.88, 0.6))
        m.box("black", (0, 0.9, 0), (0.58, 0.04, 0.58))
        for x in (-0.14, 0.14):
            for z in (-0.14, 0.12):
                m.cylinder("hob_ring", (x, 0.925, z), 0.085 if z < 0 else 0.07, 0.01, 10)
        m.box("black", (0, 0.42, 0.305), (0.46, 0.36, 0.01), faces="+z")
        m.box("chrome", (0, 0.66, 0.33), (0.44, 0.025, 0.025))
        for i in range(4):
            m.cylinder("black", (-0.2 + i * 0.133, 0.8, 0.31), 0.022, 0.03, 8, rot=[("x", 90)])
        m.box("enamel", (0, 1.0, -0.28), (0.6, 0.16, 0.04))
    return model("Stove", fill)


def fridge():
    """A tall fridge; its door (node Door, hinged on the left) opens with "Open"."""
    def body(m):
        m.box("enamel", (0, 0.9, -0.02), (0.7, 1.8, 0.66))
        m.box("ceramic", (0, 0.9, 0.28), (0.64, 1.72, 0.02), faces="+z")
        for y in (0.5, 1.0, 1.4):
            m.box("glass", (0, y, 0.05), (0.6, 0.01, 0.45))
        m.box("black", (0, 0.04, 0.3), (0.66, 0.08, 0.02))

    def door(m):
        m.box("enamel", (0.35, 0.92, 0.03), (0.7, 1.72, 0.06))
        m.box("chrome", (0.63, 1.1, 0.09), (0.03, 0.5, 0.03))
    hinge = part("Door", door, t=(-0.35, 0, 0.31))
    return model("Fridge", body, [hinge]), [swing("Open", "Door", "y", -100, 0.7)]


def bed():
    def fill(m):
        m.box("wood_dark", (0, 0.2, 0), (1.6, 0.16, 2.1))
        _legs(m, "wood_dark", 1.6, 2.1, 0.14, 0.08, 0.0)
        m.box("linen", (0, 0.39, 0.02), (1.5, 0.22, 2.0), taper=0.98)
        m.box("wood_dark", (0, 0.55, -1.0), (1.6, 1.1, 0.08))
        m.box("wood_mid", (0, 0.75, -0.955), (1.3, 0.45, 0.01), faces="+z")
        m.box("wood_dark", (0, 0.32, 1.03), (1.6, 0.4, 0.06))
        for x in (-0.36, 0.36):
            m.box("linen", (x, 0.56, -0.74), (0.6, 0.13, 0.34), taper=0.85)
        m.box("quilt", (0, 0.515, 0.3), (1.56, 0.05, 1.4))
        m.box("quilt", (0, 0.37, 1.0), (1.56, 0.3, 0.02), faces="+z")
        for sx in (-1, 1):
            m.box("quilt", (sx * 0.78, 0.37, 0.3), (0.02, 0.3, 1.4), faces="+x" if sx > 0 else "-x")
    return model("Bed", fill)


def nightstand():
    def fill(m):
        m.box("wood_light", (0, 0.27, 0), (0.45, 0.46, 0.4))
        _legs(m, "wood_mid", 0.45, 0.4, 0.05, 0.04, 0.0)
        m.box("wood_mid", (0, 0.36, 0.205), (0.4, 0.16, 0.01), faces="+z")
        m.box("brass", (0, 0.36, 0.215), (0.08, 0.02, 0.02))
        m.cylinder("brass", (0, 0.53, 0), 0.07, 0.03, 8)
        m.cylinder("brass", (0, 0.62, 0), 0.012, 0.16, 6)
        m.cylinder("lampshade", (0, 0.7, 0), 0.1, 0.16, 10, top=0.06)
    return model("Nightstand", fill)


def wardrobe():
    """A hiding place: doors DoorL and DoorR on their outer hinges; "Open" swings them out."""
    def body(m):
        m.box("wood_light", (0, 1.02, 0), (1.2, 1.96, 0.6))
        m.box("wood_dark", (0, 2.02, 0.01), (1.26, 0.06, 0.64))
        m.box("wood_dark", (0, 0.04, 0.01), (1.22, 0.08, 0.62))
        m.box("black", (0, 1.02, 0.29), (1.1, 1.84, 0.0), faces="+z")

    def leaf(sign):
        def fill(m):
            m.box("wood_mid", (sign * 0.29, 0, 0), (0.58, 1.86, 0.03))
            m.box("wood_light", (sign * 0.29, 0.3, 0.02), (0.44, 0.9, 0.01))
            m.box("wood_light", (sign * 0.29, -0.55, 0.02), (0.44, 0.5, 0.01))
            m.box("brass", (sign * 0.53, 0, 0.03), (0.02, 0.12, 0.02))
        return fill
    left = part("DoorL", leaf(1), t=(-0.59, 1.02, 0.31))
    right = part("DoorR", leaf(-1), t=(0.59, 1.02, 0.31))
    a = Animation("Open")
    a.channel("DoorL", "rotation", [0, 0.6], [quat("y", 0), quat("y", -95)])
    a.channel("DoorR", "rotation", [0, 0.6], [quat("y", 0), quat("y", 95)])
    return model("Wardrobe", body, [left, right]), [a]


def dresser():
    def fill(m):
        m.box("wood_dark", (0, 0.42, 0), (1.0, 0.76, 0.45))
        m.box("wood_mid", (0, 0.81, 0), (1.04, 0.04, 0.48))
        _legs(m, "wood_dark", 1.0, 0.45, 0.04, 0.06, 0.0)
        for i, y in enumerate((0.2, 0.44, 0.66)):
            m.box("wood_light", (0, y, 0.23), (0.9, 0.2, 0.015), faces="+z+x-x+y-y")
            for x in (-0.25, 0.25):
                m.sphere("brass", (x, y, 0.25), (0.02, 0.02, 0.02), 6, 3)
        m.box("glass", (0, 1.3, -0.2), (0.7, 0.8, 0.02))
        m.box("wood_dark", (0, 1.3, -0.215), (0.8, 0.9, 0.02))
    return model("Dresser", fill)


def bathtub():
    def fill(m):
        m.box("enamel", (0, 0.26, 0), (0.8, 0.44, 1.7), taper=1.0)
        m.box("ceramic", (0, 0.49, 0), (0.82, 0.04, 1.72), faces="+x-x+z-z")
        m.box("ceramic", (-0.35, 0.5, 0), (0.1, 0.02, 1.7), faces="+y")
        m.box("ceramic", (0.35, 0.5, 0), (0.1, 0.02, 1.7), faces="+y")
        m.box("ceramic", (0, 0.5, -0.8), (0.6, 0.02, 0.1), faces="+y")
        m.box("ceramic", (0, 0.5, 0.8), (0.6, 0.02, 0.1), faces="+y")
        m.box("water", (0, 0.4, 0), (0.6, 0.0, 1.5), faces="+y")
        for sx in (-1, 1):
            m.box("ceramic", (sx * 0.3, 0.45, 0), (0.0, 0.1, 1.5), faces="-x" if sx > 0 else "+x")
        for sx in (-1, 1):
            for sz in (-1, 1):
                m.sphere("brass", (sx * 0.32, 0.04, sz * 0.75), (0.04, 0.04, 0.04), 6, 3)
        m.cylinder("chrome", (0, 0.62, -0.8), 0.02, 0.24, 6)
        m.cylinder("chrome", (0, 0.72, -0.73), 0.018, 0.14, 6, rot=[("x", 90)])
    return model("Bathtub", fill)


def shower():
    """A corner shower: tray, two glass walls, a riser and a head."""
    def fill(m):
        m.box("ceramic", (0, 0.06, 0), (0.9, 0.12, 0.9))
        m.box("steel", (0, 0.121, 0), (0.1, 0.0, 0.1), faces="+y")
        m.box("glass", (0.44, 1.1, 0), (0.01, 1.9, 0.9))
        m.box("glass", (0, 1.1, 0.44), (0.9, 1.9, 0.01))
        m.box("chrome", (0.44, 2.06, 0), (0.03, 0.03, 0.92))
        m.box("chrome", (0, 2.06, 0.44), (0.92, 0.03, 0.03))
        m.cylinder("chrome", (-0.4, 1.3, -0.4), 0.015, 1.4, 6)
        m.cylinder("chrome", (-0.32, 2.0, -0.32), 0.012, 0.22, 6, rot=[("x", 90), ("y", 45)])
        m.cylinder("chrome", (-0.24, 1.98, -0.24), 0.08, 0.03, 10, top=0.05)
        m.cylinder("chrome", (-0.4, 1.1, -0.37), 0.03, 0.02, 8, rot=[("x", 90)])
    return model("Shower", fill)


def toilet():
    def fill(m):
        m.lathe("ceramic", [(0.12, 0.0), (0.14, 0.18), (0.2, 0.36), (0.19, 0.4)],
                (0, 0, 0.05), 10, squash=(0.95, 1.2))
        m.cylinder("wood_painted", (0, 0.41, 0.05), 0.2, 0.03, 10, squash=(0.95, 1.2))
        m.box("ceramic", (0, 0.62, -0.22), (0.4, 0.4, 0.16))
        m.box("ceramic", (0, 0.83, -0.22), (0.42, 0.03, 0.18))
        m.box("chrome", (0.14, 0.76, -0.135), (0.05, 0.02, 0.02))
    return model("Toilet", fill)


def sink_cabinet():
    def fill(m):
        m.box("wood_painted", (0, 0.4, 0), (0.6, 0.8, 0.45))
        m.box("ceramic", (0, 0.85, 0), (0.58, 0.1, 0.44))
        m.box("steel", (0, 0.901, 0.03), (0.4, 0.0, 0.28), faces="+y")
        m.cylinder("chrome", (0, 0.97, -0.15), 0.018, 0.14, 6)
        m.cylinder("chrome", (0, 1.03, -0.1), 0.014, 0.1, 6, rot=[("x", 90)])
        for x in (-0.14, 0.14):
            m.box("wood_light", (x, 0.4, 0.226), (0.26, 0.66, 0.01), faces="+z")
            m.box("chrome", (x + (0.1 if x < 0 else -0.1), 0.58, 0.24), (0.015, 0.1, 0.015))
    return model("SinkCabinet", fill)


def mirror():
    def fill(m):
        m.box("wood_light", (0, 1.5, 0), (0.68, 0.88, 0.03))
        m.box("glass", (0, 1.5, 0.016), (0.6, 0.8, 0.0), faces="+z")
        m.box("wood_light", (0, 1.06, 0.05), (0.6, 0.02, 0.1))
    return model("Mirror", fill)


def shoe_cabinet():
    def fill(m):
        m.box("wood_dark", (0, 0.45, 0), (1.0, 0.9, 0.35))
        for x in (-0.25, 0.25):
            m.box("wood_mid", (x, 0.45, 0.176), (0.48, 0.84, 0.01), faces="+z")
            m.sphere("brass", (x + (0.18 if x < 0 else -0.18), 0.7, 0.19), (0.018,) * 3, 6, 3)
        m.box("leather", (-0.2, 0.94, 0.0), (0.12, 0.08, 0.28))
    return model("ShoeCabinet", fill)


def coat_rack():
    def fill(m):
        m.cylinder("wood_dark", (0, 0.9, 0), 0.025, 1.8, 6)
        m.cylinder("wood_dark", (0, 0.03, 0), 0.2, 0.06, 10, top=0.16)
        for a in range(0, 360, 90):
            r = math.radians(a)
            m.cylinder("wood_dark", (0.09 * math.sin(r), 1.66, 0.09 * math.cos(r)), 0.012, 0.2,
                       5, rot=[("x", 60), ("y", a)])
        m.box("shirt", (0.12, 1.28, 0.0), (0.1, 0.74, 0.4), taper=0.6)
        m.sphere("vest", (-0.1, 1.6, 0.05), (0.09, 0.07, 0.09), 8, 4)
    return model("CoatRack", fill)


def side_table():
    def fill(m):
        m.cylinder("wood_light", (0, 0.58, 0), 0.25, 0.04, 12)
        m.cylinder("wood_mid", (0, 0.3, 0), 0.03, 0.54, 6)
        m.cylinder("wood_mid", (0, 0.02, 0), 0.18, 0.04, 10)
    return model("SideTable", fill)


def trash_bin():
    def fill(m):
        m.cylinder("steel", (0, 0.23, 0), 0.16, 0.46, 10, top=0.175)
        m.cylinder("black", (0, 0.47, 0), 0.18, 0.03, 10)
        m.box("black", (0, 0.5, 0), (0.1, 0.03, 0.03))
    return model("TrashBin", fill)


def rug(w, d):
    def fill(m):
        m.box("rug", (0, 0.005, 0), (w, 0.01, d), tex=max(w, d), faces="+y+x-x+z-z")
    return model("Rug", fill)


def plant():
    def fill(m):
        m.lathe("terracotta", [(0.14, 0.0), (0.2, 0.36), (0.22, 0.4), (0.2, 0.4)], segments=10)
        m.disc("soil", 0.19, 0.38, 1, 10, Placement())
        for i, (x, y, z, r) in enumerate(((0, 0.75, 0, 0.26), (0.14, 0.62, 0.08, 0.18),
                                           (-0.12, 0.66, -0.06, 0.2), (0.02, 0.95, 0.02, 0.16))):
            m.sphere("leaves", (x, y, z), (r, r * 0.9, r), 8, 5, smooth=False)
    return model("Plant", fill)


def laundry_basket():
    """A hiding place small enough to crouch in: the lid (node Lid) lifts with "Open"."""
    def body(m):
        m.cylinder("wood_light", (0, 0.35, 0), 0.3, 0.7, 10, top=0.34, smooth=False)
        m.cylinder("linen", (0, 0.66, 0), 0.3, 0.04, 10)

    def lid(m):
        m.cylinder("wood_mid", (0.34, 0.02, 0), 0.36, 0.04, 10)
        m.sphere("wood_dark", (0.34, 0.06, 0), (0.04, 0.03, 0.04), 6, 3)
    root = model("LaundryBasket", body, [part("Lid", lid, t=(-0.34, 0.7, 0))])
    return root, [swing("Open", "Lid", "z", 110, 0.5)]


def chest():
    """A blanket chest at the foot of a bed, another hiding place; "Open" lifts Lid."""
    def body(m):
        m.box("wood_dark", (0, 0.25, 0), (1.1, 0.5, 0.5))
        for x in (-0.45, 0.45):
            m.box("brass", (x, 0.25, 0.255), (0.06, 0.5, 0.01), faces="+z")

    def lid(m):
        m.box("wood_mid", (0, 0.03, 0.25), (1.12, 0.06, 0.52))
        m.box("brass", (0, -0.03, 0.51), (0.08, 0.1, 0.02))
    root = model("Chest", body, [part("Lid", lid, t=(0, 0.5, -0.25))])
    return root, [swing("Open", "Lid", "x", -80, 0.5)]


def cardboard_box():
    """A big box the player can crouch under: the flaps open with "Open"."""
    def body(m):
        m.box("matchbox", (0, 0.35, 0), (0.8, 0.7, 0.8), faces="+x-x+z-z-y", tex=0.8)
        m.box("black", (0, 0.69, 0), (0.78, 0.0, 0.78), faces="+y")
        m.box("ribbon", (0, 0.35, 0.401), (0.8, 0.06, 0.0), faces="+z")

    def flap(name, t, sign, axis):
        def fill(m):
            if axis == "x":
                m.box("matchbox", (0, 0.0, sign * 0.2), (0.8, 0.01, 0.4), tex=0.8)
            else:
                m.box("matchbox", (sign * 0.2, 0.0, 0), (0.4, 0.01, 0.8), tex=0.8)
        return part(name, fill, t=t)
    flaps = [flap("FlapFront", (0, 0.7, 0.4), -1, "x"), flap("FlapBack", (0, 0.7, -0.4), 1, "x")]
    a = Animation("Open")
    a.channel("FlapFront", "rotation", [0, 0.4], [quat("x", 0), quat("x", 200)])
    a.channel("FlapBack", "rotation", [0, 0.4], [quat("x", 0), quat("x", -200)])
    return model("CardboardBox", body, flaps), [a]


def ceiling_lamp():
    def fill(m):
        m.cylinder("brass", (0, -0.02, 0), 0.06, 0.04, 8)
        m.cylinder("black", (0, -0.3, 0), 0.006, 0.56, 4)
        m.lathe("lampshade", [(0.26, -0.84), (0.24, -0.8), (0.08, -0.62)], segments=12)
        m.sphere("bulb", (0, -0.74, 0), (0.05, 0.06, 0.05), 8, 4)
    return model("CeilingLamp", fill)


def floor_lamp():
    def fill(m):
        m.cylinder("brass", (0, 0.02, 0), 0.16, 0.04, 10)
        m.cylinder("brass", (0, 0.75, 0), 0.015, 1.45, 6)
        m.cylinder("lampshade", (0, 1.5, 0), 0.22, 0.3, 12, top=0.14)
        m.sphere("bulb", (0, 1.42, 0), (0.04, 0.05, 0.04), 6, 3)
    return model("FloorLamp", fill)


def table_lamp():
    def fill(m):
        m.lathe("terracotta", [(0.07, 0.0), (0.1, 0.08), (0.06, 0.2), (0.02, 0.24)], segments=8)
        m.cylinder("lampshade", (0, 0.33, 0), 0.14, 0.18, 10, top=0.09)
    return model("TableLamp", fill)


def pieces():
    simple = {
        "sofa": sofa, "armchair": _armchair, "coffee_table": coffee_table, "tv_stand": tv_stand,
        "bookshelf": bookshelf, "dining_table": dining_table, "chair": chair,
        "counter_2": lambda: counter(2.0), "counter_4": lambda: counter(4.0, sink=True),
        "counter_sink": lambda: counter(1.2, sink=True), "stove": stove, "bed": bed,
        "nightstand": nightstand, "dresser": dresser, "bathtub": bathtub, "shower": shower,
        "toilet": toilet, "sink_cabinet": sink_cabinet, "mirror": mirror,
        "shoe_cabinet": shoe_cabinet, "coat_rack": coat_rack, "side_table": side_table,
        "trash_bin": trash_bin, "rug_big": lambda: rug(2.2, 1.6),
        "rug_small": lambda: rug(1.4, 0.9), "plant": plant, "ceiling_lamp": ceiling_lamp,
        "floor_lamp": floor_lamp, "table_lamp": table_lamp,
    }
    out = {"furniture/" + k: (lambda f=f: (f(), [])) for k, f in simple.items()}
    for name, f in (("fridge", fridge), ("wardrobe", wardrobe), ("laundry_basket", laundry_basket),
                    ("chest", chest), ("cardboard_box", cardboard_box)):
        out["furniture/" + name] = f
    return out

