"""The kit's showcase scenes, one per group of models (house, furniture, garden, props,
characters): the models stand on a dark floor in rows, under a moonlit key light and warm
lamps, seen by one camera from the front and above, so the game's own renderer draws the
contact sheet (`tiptoe --headless --scene showcase/<group>.json --screenshot ...`,
scripts/kit-contact-sheet.sh)."""

import math

from modelgen import raster

GAP = 0.5
PITCH = 38.0
ROW_WIDTH = {"house": 16.0, "furniture": 11.0, "garden": 11.0, "props": 3.2, "characters": 3.0}


def _layout(files, paths, row_width):
    """(path, position, width) per model, rows running along +x and stepping toward +z; and
    the field's width, depth and tallest height."""
    placed, x, z, row_depth, height = [], 0.0, 0.0, 0.0, 0.0
    for path in paths:
        lo, hi = raster.rest_bounds(files[path])
        # The game's frame mirrors the file's x.
        lo[0], hi[0] = -hi[0], -lo[0]
        height = max(height, hi[1] - lo[1])
        w, d = hi[0] - lo[0], hi[2] - lo[2]
        gap = GAP * max(0.15, min(1.0, w))
        if x > 0 and x + w > row_width:
            x, z, row_depth = 0.0, z + row_depth + gap * 2, 0.0
        placed.append((path, (x - lo[0], -lo[1], z - lo[2]), w))
        x += w + gap
        row_depth = max(row_depth, d)
    width = max(p[1][0] + p[2] for p in placed)
    return placed, width, z + row_depth, height


def _r(v):
    return [round(c, 3) + 0.0 for c in v]


def scene(files, group):
    paths = sorted(p for p in files if p.startswith("models/%s/" % group) and p.endswith(".glb"))
    placed, width, depth, height = _layout(files, paths, ROW_WIDTH[group])
    objects = []
    for path, (px, py, pz), _ in placed:
        name = path[len("models/%s/" % group):-len(".glb")]
        # The models face +z, toward the camera; the first row is the back one.
        objects.append({"name": name, "position": _r((px - width / 2, py, depth / 2 - pz)),
                        "components": [{"type": "MeshRenderer", "model": path}]})
    # In front of the rows, looking back at them (-z) and down; backed off along the view
    # until the whole field fits a 16:9 picture.
    p = math.radians(PITCH)
    dist = max(0.66 * width, 1.25 * depth, 1.6 * height) + 1.0
    aim = height * 0.35
    camera = {"name": "Camera", "tag": "MainCamera",
              "position": _r((0, aim + dist * math.sin(p), dist * math.cos(p))),
              "rotation": [PITCH, 180, 0],
              "components": [{"type": "Camera", "fieldOfView": 50, "farClip": 200,
                              "clearColor": [0.08, 0.08, 0.11, 1]}]}
    # The moon shines from behind the camera, so the models' fronts catch it.
    lights = [{"name": "Moon", "rotation": [50, 160, 0], "components": [
        {"type": "Light", "lightType": "Directional", "color": [0.8, 0.85, 1.0],
         "intensity": 1.4}]}]
    reach = max(width, depth)
    for i, (fx, fz) in enumerate(((-0.35, -0.6), (0.35, -0.6), (0, 0.2))):
        lights.append({"name": "Lamp%d" % i,
                       "position": _r((fx * width, reach * 0.45 + 1, fz * depth)),
                       "components": [{"type": "Light", "lightType": "Point",
                                       "color": [1.0, 0.84, 0.62], "intensity": 1.6,
                                       "range": round(reach * 1.4 + 3, 1)}]})
    floor = {"name": "Floor", "position": [0, -0.01, 0],
             "scale": _r((width + 2 * GAP + 2, 0.02, depth + 2 * GAP + 2)),
             "components": [{"type": "MeshRenderer", "shape": "Box",
                             "material": "materials/black.json"}]}
    return {"objects": [camera] + lights + [floor] + objects}


GROUPS = ("house", "furniture", "garden", "props", "characters")


def scene_files(files):
    """Content path -> scene, one per group."""
    return {"showcase/%s.json" % g: scene(files, g) for g in GROUPS}
