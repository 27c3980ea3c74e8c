"""A single-storey house from a room plan: rooms are axis-aligned rectangles on the floor
(x right, z forward, metres); walls run along every room edge, shared edges once; doors cut
gaps into walls; windows are panes set into outer walls. Floor tops are at y = 0."""

from collections import defaultdict
from dataclasses import dataclass, field

from contentgen.scene import box_collider, light, mesh, obj

WALL_HEIGHT = 2.8
WALL_THICKNESS = 0.2
DOOR_HEIGHT = 2.1
FLOOR_THICKNESS = 0.2
YARD_MARGIN = 6.0
WARM = (1.0, 0.82, 0.6)


@dataclass
class Room:
    name: str
    x0: float
    z0: float
    x1: float
    z1: float
    floor: str
    lamp: float = 1.0  # intensity of the ceiling lamp; 0 for none


@dataclass
class Door:
    """A gap in the wall on line `axis` = `at` (axis "x": the wall x = at, running along z;
    "z": the wall z = at, running along x), centred at `along` on the line. The leaf opens
    into the side `swing` (+1 toward larger x or z, -1 toward smaller). A `hinged` leaf is a
    door that starts shut and turns open for whoever comes through; otherwise the leaf stands
    open for good."""
    name: str
    axis: str
    at: float
    along: float
    width: float = 0.9
    swing: int = 1
    leaf: bool = True
    hinged: bool = True


@dataclass
class Window:
    axis: str
    at: float
    along: float
    width: float = 1.2
    sill: float = 0.9
    height: float = 1.1


@dataclass
class Plan:
    rooms: list
    doors: list = field(default_factory=list)
    windows: list = field(default_factory=list)
    ceiling: bool = True

    def extent(self):
        return (min(r.x0 for r in self.rooms), min(r.z0 for r in self.rooms),
                max(r.x1 for r in self.rooms), max(r.z1 for r in self.rooms))

    def room(self, name):
        return next(r for r in self.rooms if r.name == name)


def _merge(intervals):
    out = []
    for a, b in sorted(intervals):
        if out and a <= out[-1][1] + 1e-6:
            out[-1][1] = max(out[-1][1], b)
        else:
            out.append([a, b])
    return out


def _cut(interval, gaps):
    """Pieces of [a, b] outside the gaps, as (start, end, start_is_cut, end_is_cut)."""
    a, b = interval
    pieces = []
    start, start_cut = a, False
    for g0, g1 in sorted(gaps):
        if g1 <= start or g0 >= b:
            continue
        if g0 > start + 1e-6:
            pieces.append((start, g0, start_cut, True))
        start, start_cut = g1, True
    if b > start + 1e-6:
        pieces.append((start, b, start_cut, False))
    return pieces


def _box(name, center, size, material, collider=True):
    components = [mesh("Box", material)]
    if collider:
        components.append(box_collider())
    return obj(name, position=center, scale=size, components=components)


def _on_line(axis, at, along, y, length, height, depth):
    """Centre and size of a box lying on a wall line."""
    if axis == "z":
        return (along, y, at), (length, height, depth)
    return (at, y, along), (depth, height, length)


def walls(plan):
    """Wall boxes, with lintels over the door gaps. Walls along x are lengthened by half the
    thickness at their outer ends so the corners close; walls along z stop at the line ends."""
    lines = defaultdict(list)
    for r in plan.rooms:
        lines[("z", r.z0)].append((r.x0, r.x1))
        lines[("z", r.z1)].append((r.x0, r.x1))
        lines[("x", r.x0)].append((r.z0, r.z1))
        lines[("x", r.x1)].append((r.z0, r.z1))
    gaps = defaultdict(list)
    for d in plan.doors:
        gaps[(d.axis, d.at)].append((d.along - d.width / 2.0, d.along + d.width / 2.0))
    out = []
    t, h = WALL_THICKNESS, WALL_HEIGHT
    for (axis, at) in sorted(lines):
        for interval in _merge(lines[(axis, at)]):
            for a, b, a_cut, b_cut in _cut(interval, gaps[(axis, at)]):
                if axis == "z":
                    a -= 0 if a_cut else t / 2.0
                    b += 0 if b_cut else t / 2.0
                center, size = _on_line(axis, at, (a + b) / 2.0, h / 2.0, b - a, h, t)
                out.append(_box("Wall%02d" % (len(out) + 1), center, size, "wall"))
    for d in plan.doors:
        lintel = h - DOOR_HEIGHT
        center, size = _on_line(d.axis, d.at, d.along, DOOR_HEIGHT + lintel / 2.0, d.width,
                                lintel, t)
        out.append(_box(d.name + "Lintel", center, size, "wall"))
    return out


# How far the door's volume reaches into the rooms on either side of the wall line: the
# neighbour's body is inside it more than half a second before he reaches the leaf, so the leaf
# has swung clear when he gets there, and the player gets the door buttons a step before it.
DOOR_REACH = 1.1
DOOR_SIDE_REACH = 0.6


def door(d, path):
    """The doorway. A hinged door (`path` is its object path in the level) has its hinge with
    the leaf, a blocking collider in the gap, and the "Door" volume over both sides that opens
    it for the neighbour and shows the player the door buttons; the leaf and the blocker keep
    out of the navigation mesh, so his routes run through the shut door. A fixed leaf stands
    open and only the volume stays, for the sound of his passing."""
    yaw = 0 if d.axis == "z" else 90
    position = (d.along, 0, d.at) if d.axis == "z" else (d.at, 0, d.along)
    children = []
    if d.leaf:
        # In the door's frame x runs along the wall and +z is the side swing = +1 names.
        open_angles, shut_angles = (0, -90 * d.swing, 0), (0, 0, 0)
        leaf = obj("Leaf", position=(d.width / 2.0, DOOR_HEIGHT / 2.0, 0),
                   scale=(d.width - 0.04, DOOR_HEIGHT - 0.02, 0.05),
                   components=[mesh("Box", "door"), box_collider(nav_blocking=False)])
        children.append(obj("Hinge", position=(-d.width / 2.0, 0, 0),
                            rotation=shut_angles if d.hinged else open_angles, children=[leaf]))
        # Wider than the gap, for whoever comes along the wall and turns in at the last step.
        volume = box_collider((d.width + 2 * DOOR_SIDE_REACH, DOOR_HEIGHT, 2 * DOOR_REACH),
                              trigger=True)
        if d.hinged:
            children.append(obj("Blocker", position=(0, DOOR_HEIGHT / 2.0, 0), components=[
                box_collider((d.width, DOOR_HEIGHT, 0.1), nav_blocking=False)]))
            manual = {"type": "DoorManual", "doorPivot": path + "/Hinge",
                      "doorCollider": path + "/Blocker",
                      "doorPivotOpenValue": list(open_angles),
                      "doorPivotCloseValue": list(shut_angles)}
            children.append(obj("Doorway", tag="Door", position=(0, DOOR_HEIGHT / 2.0, 0),
                                components=[volume, manual]))
        else:
            children.append(obj("Doorway", tag="Door", position=(0, DOOR_HEIGHT / 2.0, 0),
                                components=[box_collider((d.width, DOOR_HEIGHT, 0.8),
                                                         trigger=True)]))
    return obj(d.name, position=position, rotation=(0, yaw, 0), children=children)


def window(i, w):
    center, size = _on_line(w.axis, w.at, w.along, w.sill + w.height / 2.0, w.width, w.height,
                            WALL_THICKNESS + 0.02)
    return obj("Window%02d" % i, position=center, scale=size, components=[mesh("Box", "glass")])


def floors(plan):
    """One floor slab per room; slabs on the outside reach to the outer face of the walls."""
    x0, z0, x1, z1 = plan.extent()
    half = WALL_THICKNESS / 2.0
    out = []
    for r in plan.rooms:
        a = r.x0 - (half if r.x0 == x0 else 0)
        b = r.x1 + (half if r.x1 == x1 else 0)
        c = r.z0 - (half if r.z0 == z0 else 0)
        d = r.z1 + (half if r.z1 == z1 else 0)
        out.append(_box(r.name + "Floor", ((a + b) / 2, -FLOOR_THICKNESS / 2, (c + d) / 2),
                        (b - a, FLOOR_THICKNESS, d - c), r.floor))
    return out


def yard(plan):
    """Ground around the house, as four strips so no surface lies on top of a floor slab."""
    x0, z0, x1, z1 = plan.extent()
    half, m, y = WALL_THICKNESS / 2.0, YARD_MARGIN, -FLOOR_THICKNESS / 2
    x0, z0, x1, z1 = x0 - half, z0 - half, x1 + half, z1 + half
    strips = [
        ("South", (x0 - m, z0 - m, x1 + m, z0)),
        ("North", (x0 - m, z1, x1 + m, z1 + m)),
        ("West", (x0 - m, z0, x0, z1)),
        ("East", (x1, z0, x1 + m, z1)),
    ]
    return [_box("Yard" + name, ((a + b) / 2, y, (c + d) / 2), (b - a, FLOOR_THICKNESS, d - c),
                 "grass") for name, (a, c, b, d) in strips]


FENCE_HEIGHT = 1.2
FENCE_THICKNESS = 0.1


def fence(plan):
    """A fence along the yard's outer edge, so nobody walks off the ground."""
    x0, z0, x1, z1 = plan.extent()
    half, m, t = WALL_THICKNESS / 2.0, YARD_MARGIN, FENCE_THICKNESS
    x0, z0, x1, z1 = x0 - half - m, z0 - half - m, x1 + half + m, z1 + half + m
    y, h = FENCE_HEIGHT / 2, FENCE_HEIGHT
    sides = [
        ("South", ((x0 + x1) / 2, y, z0 + t / 2), (x1 - x0, h, t)),
        ("North", ((x0 + x1) / 2, y, z1 - t / 2), (x1 - x0, h, t)),
        ("West", (x0 + t / 2, y, (z0 + z1) / 2), (t, h, z1 - z0 - 2 * t)),
        ("East", (x1 - t / 2, y, (z0 + z1) / 2), (t, h, z1 - z0 - 2 * t)),
    ]
    return [_box("Fence" + name, c, size, "wood_light") for name, c, size in sides]


def ceiling(plan):
    x0, z0, x1, z1 = plan.extent()
    half = WALL_THICKNESS / 2.0
    return _box("Ceiling", ((x0 + x1) / 2, WALL_HEIGHT + 0.05, (z0 + z1) / 2),
                (x1 - x0 + 2 * half, 0.1, z1 - z0 + 2 * half), "ceiling", collider=False)


def room_lamp(r):
    w, d = r.x1 - r.x0, r.z1 - r.z0
    return obj("Lamp", position=((r.x0 + r.x1) / 2, WALL_HEIGHT - 0.3, (r.z0 + r.z1) / 2),
               components=[light("Point", WARM, r.lamp, light_range=round(max(w, d) * 0.9 + 1, 1))])


def build(plan, furniture):
    """The house object: shell, doors, windows, then one group per room with its lamp and
    furniture. `furniture` maps a room name to its pieces."""
    shell = floors(plan) + yard(plan) + fence(plan) + walls(plan)
    if plan.ceiling:
        shell.append(ceiling(plan))
    rooms = []
    for r in plan.rooms:
        children = [room_lamp(r)] if r.lamp > 0 else []
        children += [p.to_object() for p in furniture.get(r.name, [])]
        rooms.append(obj(r.name, children=children))
    return obj("House", children=[
        obj("Shell", children=shell),
        obj("Doors", children=[door(d, "House/Doors/" + d.name) for d in plan.doors]),
        obj("Windows", children=[window(i + 1, w) for i, w in enumerate(plan.windows)]),
        obj("Rooms", children=rooms),
    ])
