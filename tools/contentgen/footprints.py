"""Footprint trails that lead the player to the next goal: pairs of muddy prints along a path
on the floor, with a bright pair stepping along them (`FootprintsBlinking`), and the hand-over
to the next trail once the goal is gone (`FootprintsDisable`)."""

import math

from contentgen.scene import obj, part

STRIDE = 0.8  # metres between two pairs along the path
PRINT = (0.1, 0.004, 0.24)  # a print's width, thickness and length
FEET = 0.11  # each print's distance from the path's middle
HEIGHT = 0.006  # above the floor, so the prints never flicker into it
STEP_DELAY = 0.2  # seconds between two steps of the bright pair


def _prints(material):
    """A pair: the left print (child 0), the right print half a stride ahead (child 1)."""
    return [part("Left", "Box", (-FEET, HEIGHT, 0), PRINT, material),
            part("Right", "Box", (FEET, HEIGHT, STRIDE / 2), PRINT, material)]


def _along(points):
    """(x, z, yaw) every STRIDE along the polyline of (x, z) points, facing along it."""
    out = []
    carried = 0.0
    for (x0, z0), (x1, z1) in zip(points, points[1:]):
        length = math.hypot(x1 - x0, z1 - z0)
        yaw = math.degrees(math.atan2(x1 - x0, z1 - z0))
        d = carried
        while d < length - 1e-6:
            f = d / length
            out.append((x0 + (x1 - x0) * f, z0 + (z1 - z0) * f, yaw))
            d += STRIDE
        carried = d - length
    return out


def trail(name, path, points, related=None, next_trail=None, active=True):
    """A trail along `points` ((x, z) on the floor, in walking order); `path` is its object
    path in the level. With `related`, the trail hands over to `next_trail` (a path, or None)
    once that object is gone."""
    steps = [obj("Step%d" % i, position=(x, 0, z), rotation=(0, yaw, 0), children=_prints("footprint"))
             for i, (x, z, yaw) in enumerate(_along(points))]
    components = [{"type": "FootprintsBlinking", "delay": STEP_DELAY,
                   "footprints": [path + "/" + s["name"] for s in steps],
                   "highlightedFootstep": path + "/Highlight"}]
    if related:
        components.append({"type": "FootprintsDisable", "relatedObject": related,
                           "nextFootprints": next_trail})
    return obj(name, active=active, components=components,
               children=steps + [obj("Highlight", children=_prints("footprint_lit"))])
