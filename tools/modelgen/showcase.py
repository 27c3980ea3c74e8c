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


# His three faces as his body (content/prefabs/neighbour_body.json, written by
# tools/make_levels.py) draws them: the face, and a pose that goes with it, on each of three
# copies whose animation is off, so the picture holds still.
FACES = (
    ("Calm", {}),
    ("Surprised", {"Hips/Body/ArmL": (-20, 0, -150), "Hips/Body/ArmR": (-20, 0, 150),
                   "Hips/Body/Head": (-10, 0, 0)}),
    ("Pain", {"Hips/Body/ArmL": (-50, 25, 0), "Hips/Body/ArmL/ElbowL": (-120, 0, 0),
              "Hips/Body/ArmR": (-50, -25, 0), "Hips/Body/ArmR/ElbowR": (-120, 0, 0),
              "Hips/Body": (12, 0, 0), "Hips/Body/Head": (-15, 0, 0)}),
)


def neighbour_faces():
    """The neighbour three times, 1.2 m apart (calm, surprised, pain from the left of the
    picture), in a plain lit living room, seen from 5 m at eye
    height (tiptoe --scene showcase/neighbour_faces.json --screenshot ...)."""
    objects = [{"name": "Camera", "tag": "MainCamera", "position": [0, 1.6, 5.0],
                "rotation": [0, 180, 0],
                "components": [{"type": "Camera", "fieldOfView": 40, "farClip": 60,
                                "clearColor": [0.08, 0.08, 0.11, 1]}]}]
    objects += [{"name": "Lamp%d" % i, "position": list(at), "components": [
        {"type": "Light", "lightType": "Point", "color": [1.0, 0.88, 0.7], "intensity": 0.9,
         "range": 9}]} for i, at in enumerate(((0, 2.6, 1.5), (-2.5, 2.4, 3.5), (2.5, 2.4, 3.5)))]
    for ix in range(4):
        for iz in range(4):
            objects.append({"name": "Floor%d%d" % (ix, iz),
                            "position": [-3 + 2 * ix, 0, -1 + 2 * iz],
                            "components": [{"type": "MeshRenderer",
                                            "model": "models/house/floor_planks.glb"}]})
    walls = [((-2, -2.12), 0), ((2, -2.12), 0)] + [
        ((sx * 4.12, z), 90) for sx in (-1, 1) for z in (0, 4)]
    for i, ((x, z), yaw) in enumerate(walls):
        objects.append({"name": "Wall%d" % i, "position": [x, 0, z], "rotation": [0, yaw, 0],
                        "components": [{"type": "MeshRenderer",
                                        "model": "models/house/wall_living_4.glb"}]})
    for i, (face, pose) in enumerate(FACES):
        overrides = {".": {"components": {"Animator": {"data": None}}}}
        for other, _ in FACES:
            overrides["Hips/Body/Head/Face/Face" + other] = {
                "scale": [1, 1, 1] if other == face else [0, 0, 0]}
        for joint, rot in pose.items():
            overrides[joint] = {"rotation": list(rot)}
        objects.append({"template": "prefabs/neighbour_body.json", "name": "Neighbour" + face,
                        "position": [-1.2 * (i - 1), 0, 0], "overrides": overrides})
    return {"objects": objects}


def scene_files(files):
    """Content path -> scene, one per group, and the neighbour's faces."""
    out = {"showcase/%s.json" % g: scene(files, g) for g in GROUPS}
    out["showcase/neighbour_faces.json"] = neighbour_faces()
    return out
