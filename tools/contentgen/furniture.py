"""Furniture as grey boxes. Each kind is a list of parts in its own frame: x across, y up, and
+z its front (the side a sitter faces, the foot of a bed or a tub, the doors of a cupboard).
A placed piece gets one solid box collider around its parts unless the kind says otherwise.

The grey boxes give a piece its footprint, its collider and the spots the neighbour uses; what
is drawn is the house kit's model of the kind (tools/modelgen, `catalogue.model_for_kind`), on
the same footprint, as the piece's one child "Model". A piece made with `kit=False` shows its
grey boxes instead."""

import math

from contentgen.scene import box_collider, obj, part
from modelgen.catalogue import model_for_kind

B, C, S = "Box", "Cylinder", "Sphere"


def sofa():
    return [
        ("Base", B, (0, 0.2, 0), (2.2, 0.4, 0.9), "fabric_blue"),
        ("Cushion", B, (0, 0.45, 0.1), (1.8, 0.1, 0.7), "fabric_blue"),
        ("Back", B, (0, 0.65, -0.35), (2.2, 0.5, 0.2), "fabric_blue"),
        ("ArmL", B, (-1.0, 0.55, 0.05), (0.2, 0.3, 0.8), "fabric_blue"),
        ("ArmR", B, (1.0, 0.55, 0.05), (0.2, 0.3, 0.8), "fabric_blue"),
    ]


def armchair():
    return [
        ("Base", B, (0, 0.2, 0), (0.9, 0.4, 0.85), "fabric_green"),
        ("Back", B, (0, 0.65, -0.33), (0.9, 0.5, 0.2), "fabric_green"),
        ("ArmL", B, (-0.38, 0.52, 0.05), (0.14, 0.25, 0.75), "fabric_green"),
        ("ArmR", B, (0.38, 0.52, 0.05), (0.14, 0.25, 0.75), "fabric_green"),
    ]


def coffee_table():
    return [
        ("Top", B, (0, 0.4, 0), (1.0, 0.05, 0.6), "wood_light"),
        ("Base", B, (0, 0.19, 0), (0.8, 0.38, 0.4), "wood_dark"),
    ]


def tv_stand():
    return [
        ("Stand", B, (0, 0.25, 0), (1.6, 0.5, 0.4), "wood_dark"),
        ("Screen", B, (0, 0.87, -0.05), (1.2, 0.7, 0.06), "black"),
    ]


def bookshelf():
    parts = [("Frame", B, (0, 0.9, 0), (0.9, 1.8, 0.35), "wood_light")]
    for i, y in enumerate((0.45, 0.9, 1.35)):
        parts.append(("Books%d" % i, B, (0, y + 0.12, 0.02), (0.7, 0.24, 0.3), "pink"))
    return parts


def dining_table():
    parts = [("Top", B, (0, 0.73, 0), (1.6, 0.05, 0.9), "wood_light")]
    for i, (x, z) in enumerate(((-0.72, -0.37), (0.72, -0.37), (-0.72, 0.37), (0.72, 0.37))):
        parts.append(("Leg%d" % i, B, (x, 0.355, z), (0.07, 0.71, 0.07), "wood_dark"))
    return parts


def chair():
    return [
        ("Seat", B, (0, 0.43, 0), (0.45, 0.05, 0.45), "wood_light"),
        ("Legs", B, (0, 0.2, 0), (0.38, 0.4, 0.38), "wood_dark"),
        ("Back", B, (0, 0.7, -0.2), (0.45, 0.5, 0.05), "wood_light"),
    ]


def counter(length):
    def make():
        return [
            ("Cupboards", B, (0, 0.44, 0), (length, 0.88, 0.6), "counter"),
            ("Top", B, (0, 0.9, 0.01), (length + 0.02, 0.04, 0.62), "countertop"),
            ("Sink", B, (length * 0.25, 0.905, 0.02), (0.5, 0.04, 0.4), "steel"),
        ]
    return make


def stove():
    return [
        ("Body", B, (0, 0.44, 0), (0.6, 0.88, 0.6), "steel"),
        ("Hob", B, (0, 0.9, 0), (0.58, 0.04, 0.58), "black"),
    ]


def fridge():
    return [
        ("Body", B, (0, 0.9, 0), (0.7, 1.8, 0.7), "white"),
        ("Handle", B, (0.25, 1.1, 0.36), (0.04, 0.5, 0.04), "steel"),
    ]


def bed():
    return [
        ("Frame", B, (0, 0.17, 0), (1.6, 0.34, 2.1), "wood_dark"),
        ("Mattress", B, (0, 0.44, 0.02), (1.5, 0.2, 2.0), "linen"),
        ("Headboard", B, (0, 0.5, -1.0), (1.6, 1.0, 0.1), "wood_dark"),
        ("Pillow", B, (0, 0.59, -0.75), (0.7, 0.1, 0.35), "white"),
        ("Blanket", B, (0, 0.555, 0.35), (1.52, 0.03, 1.3), "pink"),
    ]


def nightstand():
    return [
        ("Body", B, (0, 0.25, 0), (0.45, 0.5, 0.4), "wood_light"),
        ("Lamp", C, (0, 0.62, 0), (0.18, 0.24, 0.18), "linen"),
    ]


def wardrobe():
    return [
        ("Body", B, (0, 1.0, 0), (1.2, 2.0, 0.6), "wood_light"),
        ("DoorL", B, (-0.3, 1.0, 0.305), (0.58, 1.9, 0.02), "wood_dark"),
        ("DoorR", B, (0.3, 1.0, 0.305), (0.58, 1.9, 0.02), "wood_dark"),
    ]


def dresser():
    return [
        ("Body", B, (0, 0.4, 0), (1.0, 0.8, 0.45), "wood_dark"),
        ("Drawers", B, (0, 0.4, 0.23), (0.9, 0.7, 0.02), "wood_light"),
    ]


def bathtub():
    return [
        ("Bottom", B, (0, 0.08, 0), (0.8, 0.16, 1.7), "white"),
        ("SideL", B, (-0.35, 0.35, 0), (0.1, 0.4, 1.7), "white"),
        ("SideR", B, (0.35, 0.35, 0), (0.1, 0.4, 1.7), "white"),
        ("Head", B, (0, 0.35, -0.8), (0.6, 0.4, 0.1), "white"),
        ("Foot", B, (0, 0.35, 0.8), (0.6, 0.4, 0.1), "white"),
        ("Water", B, (0, 0.4, 0), (0.6, 0.02, 1.5), "water"),
    ]


def toilet():
    return [
        ("Bowl", C, (0, 0.2, 0.05), (0.38, 0.4, 0.45), "white"),
        ("Tank", B, (0, 0.6, -0.2), (0.4, 0.4, 0.16), "white"),
    ]


def sink_cabinet():
    return [
        ("Cabinet", B, (0, 0.4, 0), (0.6, 0.8, 0.45), "wood_light"),
        ("Basin", B, (0, 0.85, 0), (0.55, 0.1, 0.42), "white"),
    ]


def shoe_cabinet():
    return [("Body", B, (0, 0.45, 0), (1.0, 0.9, 0.35), "wood_dark")]


def coat_rack():
    return [
        ("Pole", C, (0, 0.9, 0), (0.06, 1.8, 0.06), "wood_dark"),
        ("Foot", C, (0, 0.03, 0), (0.4, 0.06, 0.4), "wood_dark"),
        ("Coat", B, (0.1, 1.35, 0), (0.1, 0.7, 0.4), "shirt"),
    ]


def plant():
    return [
        ("Pot", C, (0, 0.2, 0), (0.4, 0.4, 0.4), "terracotta"),
        ("Leaves", S, (0, 0.7, 0), (0.6, 0.7, 0.6), "plant"),
    ]


def side_table():
    return [("Body", B, (0, 0.3, 0), (0.5, 0.6, 0.5), "wood_light")]


def trash_bin():
    return [("Bin", C, (0, 0.25, 0), (0.35, 0.5, 0.35), "steel")]


def rug(w, d):
    def make():
        return [("Rug", B, (0, 0.005, 0), (w, 0.01, d), "rug")]
    return make


def mirror():
    return [("Glass", B, (0, 1.5, 0), (0.6, 0.8, 0.02), "glass")]


def gift():
    return [
        ("Box", B, (0, 0.15, 0), (0.3, 0.3, 0.3), "gift"),
        ("Ribbon", B, (0, 0.15, 0), (0.31, 0.31, 0.06), "linen"),
    ]


def rat_box():
    return [
        ("Crate", B, (0, 0.15, 0), (0.5, 0.3, 0.35), "wood_dark"),
        ("Lid", B, (0, 0.31, 0), (0.52, 0.02, 0.37), "wood_light"),
    ]


def rat_box_open():
    """The crate tipped on its side by the bed, its lid off: the rats are out."""
    return [
        ("Crate", B, (0, 0.175, 0), (0.5, 0.35, 0.3), "wood_dark"),
        ("Lid", B, (0.2, 0.01, 0.35), (0.52, 0.02, 0.37), "wood_light"),
    ]


# kind name -> (parts maker, solid collider)
KINDS = {
    "sofa": (sofa, True), "armchair": (armchair, True), "coffee_table": (coffee_table, True),
    "tv_stand": (tv_stand, True), "bookshelf": (bookshelf, True),
    "dining_table": (dining_table, True), "chair": (chair, True),
    "counter_4": (counter(4.0), True), "counter_2": (counter(2.0), True),
    "stove": (stove, True), "fridge": (fridge, True),
    "bed": (bed, True), "nightstand": (nightstand, True), "wardrobe": (wardrobe, True),
    "dresser": (dresser, True), "bathtub": (bathtub, True), "toilet": (toilet, True),
    "sink_cabinet": (sink_cabinet, True), "shoe_cabinet": (shoe_cabinet, True),
    "coat_rack": (coat_rack, True), "plant": (plant, True), "side_table": (side_table, True),
    "trash_bin": (trash_bin, True),
    "rug_big": (rug(2.2, 1.6), False), "rug_small": (rug(1.4, 0.9), False),
    "mirror": (mirror, False), "gift": (gift, False),
    "rat_box": (rat_box, True), "rat_box_open": (rat_box_open, False),
}


def bounds(parts):
    lo = [math.inf] * 3
    hi = [-math.inf] * 3
    for _, _, center, size, _ in parts:
        for i in range(3):
            lo[i] = min(lo[i], center[i] - size[i] / 2.0)
            hi[i] = max(hi[i], center[i] + size[i] / 2.0)
    return lo, hi


def rotate_yaw(yaw, v):
    """A local vector turned by `yaw` degrees (positive yaw turns +z toward +x)."""
    a = math.radians(yaw)
    x, y, z = v
    return (x * math.cos(a) + z * math.sin(a), y, -x * math.sin(a) + z * math.cos(a))


class Piece:
    """A placed piece of furniture: kind, name, floor position (x, z), yaw in degrees, and the
    height it stands at (0: on the floor)."""

    def __init__(self, kind, name, x, z, yaw=0, y=0, tag=None, nav_blocking=True, solid=None,
                 extra=None, part_components=None, kit=True, model_components=None, model=None):
        self.kind, self.name, self.x, self.z, self.yaw, self.y = kind, name, x, z, yaw, y
        self.tag = tag
        self.nav_blocking = nav_blocking
        maker, default_solid = KINDS[kind]
        self.parts = maker()
        self.solid = default_solid if solid is None else solid
        # Extra components and children (a hiding volume, a marker) in the piece's frame.
        self.extra = extra or {}
        # Part name -> extra components of that part (an outline on a tool's main box).
        self.part_components = part_components or {}
        self.kit = kit
        # Extra components of the "Model" child (the outline of a tool waiting to be taken).
        self.model_components = model_components or []
        # A kit model other than the kind's, on the same footprint (the garden's tool shed on a
        # wardrobe's).
        self.model = model or model_for_kind(kind)

    def front(self, distance):
        """The floor point `distance` beyond the piece's front face, in world space."""
        _, hi = bounds(self.parts)
        dx, _, dz = rotate_yaw(self.yaw, (0, 0, hi[2] + distance))
        return (self.x + dx, 0.0, self.z + dz)

    def to_object(self):
        components = []
        if self.solid:
            lo, hi = bounds(self.parts)
            size = [hi[i] - lo[i] for i in range(3)]
            center = [(hi[i] + lo[i]) / 2.0 for i in range(3)]
            components.append(box_collider(size, center, nav_blocking=self.nav_blocking))
        components += self.extra.get("components", [])
        unknown = set(self.part_components) - {p[0] for p in self.parts}
        assert not unknown, "%s has no part %s" % (self.kind, ", ".join(sorted(unknown)))
        if self.kit:
            assert not self.part_components, "%s: a part with components needs kit=False" % (
                self.name)
            children = [obj("Model", components=[
                {"type": "MeshRenderer", "model": "models/%s.glb" % self.model}]
                + self.model_components)]
        else:
            assert not self.model_components, "%s: kit=False has no model" % self.name
            children = [part(n, shape, c, s, m, components=self.part_components.get(n))
                        for n, shape, c, s, m in self.parts]
        children += self.extra.get("children", [])
        return obj(self.name, position=(self.x, self.y, self.z), rotation=(0, self.yaw, 0),
                   tag=self.tag, components=components, children=children)
