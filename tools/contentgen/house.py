"""A single-storey house from a room plan: rooms are axis-aligned rectangles on the floor
(x right, z forward, metres); walls run along every room edge, shared edges once; doors cut
gaps into walls; windows are openings in outer walls. Floor tops are at y = 0.

Each wall, lintel and floor is a box collider (the solid the player, the neighbour and the
navigation mesh meet); what is drawn is the house kit (tools/modelgen/house.py) laid over the
same box as its children: plain wall pieces, window pieces and lintels along a wall (nodes of
the kit's one wall set, so they share its materials and merge into few draws), floor
panels on a floor, ceiling panels under the roof, and the kit's door frame and leaf in each
doorway. A piece is stretched along its length by at most an eighth to fill its run exactly.
The plain wall pieces carry their solid box as an occluder, so a wall hides what is behind it
(a window piece does not: its glass lies inside the wall's thickness)."""

import math
from collections import defaultdict
from dataclasses import dataclass, field

from contentgen.scene import box_collider, light, mesh, obj
from modelgen import house as kit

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


def kit_model(name, position=(0, 0, 0), yaw=0, scale=(1, 1, 1), occluder=None, node=None,
              piece="Model"):
    """An object drawing the kit's model `name` (its node `node` alone, if given); `occluder`
    is (centre, size) of the solid box it hides things behind, in its own frame."""
    renderer = {"type": "MeshRenderer", "model": "models/house/%s.glb" % name}
    if node:
        renderer["node"] = node
    if occluder:
        renderer["occluderCenter"], renderer["occluderSize"] = list(occluder[0]), list(occluder[1])
    return obj(piece, position=position, rotation=(0, yaw, 0), scale=scale,
               components=[renderer])


# A wall piece hides things behind a box a little smaller than itself: the end of a wall that
# runs past a corner lies in the plane of the other wall's face, and an occluder in that plane
# would hide it.
INSET = 0.005
OCCLUDER_THICKNESS = WALL_THICKNESS - 2 * INSET


def _stretch(scale):
    # Rounded up, so neighbouring pieces overlap by a hair rather than leave a crack.
    return math.ceil(scale * 10000 - 1e-6) / 10000


def fill_lengths(length):
    """Kit wall lengths, longest first, that fill `length` once stretched alike, and the
    stretch."""
    quarters = max(1, round(length / kit.WALL_LENGTHS[0]))
    out, left = [], quarters * kit.WALL_LENGTHS[0]
    for size in reversed(kit.WALL_LENGTHS):
        while left >= size - 1e-6:
            out.append(size)
            left -= size
    return out, length / sum(out)


def _sides(plan, axis, at, along):
    """Which sides of the wall line at `along` have a room: (toward smaller, toward larger)."""
    def inside(r, x, z):
        return r.x0 < x < r.x1 and r.z0 < z < r.z1
    e = 0.05
    if axis == "z":
        return (any(inside(r, along, at - e) for r in plan.rooms),
                any(inside(r, along, at + e) for r in plan.rooms))
    return (any(inside(r, at - e, along) for r in plan.rooms),
            any(inside(r, at + e, along) for r in plan.rooms))


def _facing(plan, axis, at, along):
    """The finish of the wall at a point on its line and the yaw that turns the kit piece's room
    side (+z) into the house: an outer wall is brick outside, a wall between rooms plaster."""
    below, above = _sides(plan, axis, at, along)
    finish = "outer" if below != above else "plaster"
    inward = -1 if below and not above else 1
    if axis == "z":
        return finish, 0 if inward > 0 else 180
    return finish, 90 if inward > 0 else -90


def _window_piece(w):
    for name, (width, sill, height) in kit.WINDOWS.items():
        if (abs(width - w.width) < 1e-6 and abs(sill - w.sill) < 1e-6
                and abs(height - w.height) < 1e-6):
            return name
    raise ValueError("no kit window %g wide, %g high on a %g sill: add it to "
                     "tools/modelgen/house.py WINDOWS" % (w.width, w.height, w.sill))


def _wall_pieces(plan, axis, at, a, b, center, windows):
    """The kit pieces along the wall run a..b of line (axis, at), in the frame of the wall's box
    centred at `center`: window pieces at the windows, plain pieces filling the rest."""
    def local(along, y):
        x, _, z = _on_line(axis, at, along, y, 0, 0, 0)[0]
        return (x - center[0], y - center[1], z - center[2])
    openings = sorted((w.along - kit.SET_WINDOW_PIECE / 2, w.along + kit.SET_WINDOW_PIECE / 2, w)
                      for w in windows)
    out = []
    start = a
    runs = []
    for w0, w1, w in openings:
        assert start - 1e-6 <= w0 and w1 <= b + 1e-6, "window at %g does not fit its wall" % (
            w.along)
        runs.append((start, w0, None))
        runs.append((w0, w1, w))
        start = w1
    runs.append((start, b, None))
    for r0, r1, w in runs:
        finish, yaw = _facing(plan, axis, at, (r0 + r1) / 2)
        if w is not None:
            assert finish == "outer", "window at %g: windows are in outer walls" % w.along
            # No occluder: its glass sits inside the wall's thickness, seen through the opening.
            out.append(kit_model("wall_set", local((r0 + r1) / 2, 0), yaw,
                                 node="%s_%s" % (finish, _window_piece(w)), piece="Window"))
            continue
        if r1 - r0 < 0.01:
            continue
        lengths, stretch = fill_lengths(r1 - r0)
        p = r0
        # The piece's own x runs along the line, or against it at these yaws.
        sign = -1 if yaw in (180, 90) else 1
        # The run's first piece carries one occluder for the whole run: boxes of the pieces
        # side by side would leave cracks in the small depth buffer the culling draws, and
        # every room behind would show through them. At the ends of the wall the occluder stops
        # short: there the end face may lie in the plane of a crossing wall's face, or be seen
        # itself past a corner.
        cut0 = INSET if abs(r0 - a) < 1e-6 else 0
        cut1 = INSET if abs(r1 - b) < 1e-6 else 0
        for i, length in enumerate(lengths):
            span = length * stretch
            occluder = None
            if i == 0:
                middle = (r0 + cut0 + r1 - cut1) / 2
                occluder = ((sign * (middle - (p + span / 2)) / stretch, kit.WALL_HEIGHT / 2, 0),
                            ((r1 - r0 - cut0 - cut1) / stretch, kit.WALL_HEIGHT,
                             OCCLUDER_THICKNESS))
            out.append(kit_model("wall_set", local(p + span / 2, 0), yaw,
                                 (_stretch(stretch), 1, 1),
                                 node="%s_%s" % (finish, kit.size_tag(length)),
                                 occluder=occluder))
            p += span
    for i, piece in enumerate(out):
        piece["name"] = "%s%02d" % (piece["name"], i + 1)
    return out


def walls(plan):
    """Walls, with lintels over the door gaps. Walls along x are lengthened by half the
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
    windows = defaultdict(list)
    for w in plan.windows:
        windows[(w.axis, w.at)].append(w)
    placed = set()
    out = []
    t, h = WALL_THICKNESS, WALL_HEIGHT
    for (axis, at) in sorted(lines):
        for interval in _merge(lines[(axis, at)]):
            for a, b, a_cut, b_cut in _cut(interval, gaps[(axis, at)]):
                if axis == "z":
                    a -= 0 if a_cut else t / 2.0
                    b += 0 if b_cut else t / 2.0
                center, size = _on_line(axis, at, (a + b) / 2.0, h / 2.0, b - a, h, t)
                inside = [w for w in windows[(axis, at)] if a < w.along < b]
                placed.update(id(w) for w in inside)
                # A wall along z is drawn only up to the faces of the walls it meets, which
                # close the corners: drawn into them, its face would lie in the plane of their
                # ends and flicker against them.
                drawn = (a, b) if axis == "z" else (a + (0 if a_cut else t / 2.0),
                                                    b - (0 if b_cut else t / 2.0))
                out.append(obj("Wall%02d" % (len(out) + 1), position=center,
                               components=[box_collider(size)],
                               children=_wall_pieces(plan, axis, at, *drawn, center, inside)))
    missed = [w.along for w in plan.windows if id(w) not in placed]
    assert not missed, "windows at %s are on no wall" % missed
    for d in plan.doors:
        lintel = h - DOOR_HEIGHT
        center, size = _on_line(d.axis, d.at, d.along, DOOR_HEIGHT + lintel / 2.0, d.width,
                                lintel, t)
        finish, yaw = _facing(plan, d.axis, d.at, d.along)
        model = kit_model("wall_set", (0, -center[1], 0), yaw, (_stretch(d.width), 1, 1),
                          node=finish + "_lintel")
        out.append(obj(d.name + "Lintel", position=center, components=[box_collider(size)],
                       children=[model]))
    return out


# How far the door's volume reaches into the rooms on either side of the wall line: the
# neighbour's body is inside it more than half a second before he reaches the leaf, so the leaf
# has swung clear when he gets there, and the player gets the door buttons a step before it.
DOOR_REACH = 1.1
DOOR_SIDE_REACH = 0.6
# The kit's door for each gap width.
KIT_DOORS = {0.9: "door", 1.1: "front_door"}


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
        name = KIT_DOORS.get(d.width)
        assert name, "%s: the kit has no door %g wide" % (d.name, d.width)
        leaf_w = d.width - 0.04
        # The kit's leaf turns on a hinge 2 cm in from the gap's edge, its handle on the leaf.
        kit_leaf = (0.02 - d.width / 2.0, -DOOR_HEIGHT / 2.0, 0)
        leaf = obj("Leaf", position=(d.width / 2.0, DOOR_HEIGHT / 2.0, 0), components=[
            box_collider((leaf_w, DOOR_HEIGHT - 0.02, 0.05), nav_blocking=False)], children=[
            kit_model(name, kit_leaf, node="Leaf"),
            kit_model(name, (kit_leaf[0] + leaf_w - 0.08, kit_leaf[1] + 1.0, 0), node="Handle",
                      piece="Handle")])
        children.append(kit_model(name, node="Door", piece="Frame"))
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


# The kit's floor panel for each floor material of the plan.
KIT_FLOORS = {"floor_wood": "planks", "floor_carpet": "carpet", "floor_tiles": "stone",
              "floor_kitchen": "tiles_kitchen", "floor_bath": "tiles_bath", "grass": "grass"}
# How far a panel may be stretched to fill its floor.
MAX_STRETCH = 0.125


def panels(width, depth, sizes):
    """The largest panel size of `sizes` that tiles width x depth within MAX_STRETCH, as
    (size, count across, count deep, stretch across, stretch deep)."""
    for size in sorted(sizes, reverse=True):
        nx, nz = max(1, round(width / size)), max(1, round(depth / size))
        sx, sz = width / (nx * size), depth / (nz * size)
        if abs(sx - 1) <= MAX_STRETCH and abs(sz - 1) <= MAX_STRETCH:
            return size, nx, nz, sx, sz
    raise ValueError("no kit panel tiles %g x %g" % (width, depth))


def _panel_grid(width, depth, sizes, model_of, y):
    size, nx, nz, sx, sz = panels(width, depth, sizes)
    out = []
    for i in range(nx):
        for k in range(nz):
            x = -width / 2 + (i + 0.5) * size * sx
            z = -depth / 2 + (k + 0.5) * size * sz
            out.append(kit_model(model_of(size), (x, y, z), 0, (_stretch(sx), 1, _stretch(sz)),
                                 piece="Panel%02d" % (len(out) + 1)))
    return out


def floors(plan):
    """One floor per room; floors on the outside reach to the outer face of the walls."""
    x0, z0, x1, z1 = plan.extent()
    half = WALL_THICKNESS / 2.0
    out = []
    for r in plan.rooms:
        a = r.x0 - (half if r.x0 == x0 else 0)
        b = r.x1 + (half if r.x1 == x1 else 0)
        c = r.z0 - (half if r.z0 == z0 else 0)
        d = r.z1 + (half if r.z1 == z1 else 0)
        material = KIT_FLOORS[r.floor]

        def model_of(size, m=material):
            return "floor_%s" % m + ("" if size == 2.0 else "_" + kit.size_tag(size))
        out.append(obj(r.name + "Floor", position=((a + b) / 2, -FLOOR_THICKNESS / 2, (c + d) / 2),
                       components=[box_collider((b - a, FLOOR_THICKNESS, d - c))],
                       children=_panel_grid(b - a, d - c, kit.FLOOR_SIZES, model_of,
                                            FLOOR_THICKNESS / 2)))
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
    """Ceiling panels over the whole house, their undersides at the top of the walls."""
    x0, z0, x1, z1 = plan.extent()
    half = WALL_THICKNESS / 2.0

    def model_of(size):
        return "ceiling" + ("" if size == 2.0 else "_" + kit.size_tag(size))
    return obj("Ceiling", position=((x0 + x1) / 2, WALL_HEIGHT, (z0 + z1) / 2),
               children=_panel_grid(x1 - x0 + 2 * half, z1 - z0 + 2 * half, kit.CEILING_SIZES,
                                    model_of, 0))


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
        obj("Rooms", children=rooms),
    ])
