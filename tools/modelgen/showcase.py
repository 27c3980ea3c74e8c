"""The kit's showcase scene: every model on a dark floor in rows by group, under a moonlit key
light and warm lamps, seen by one camera from the front and above, so the game's own renderer
can draw the contact sheet (`--scene showcase/Kit.json --screenshot ...`)."""

from modelgen import raster

ROW_WIDTH = 30.0
GAP = 0.6


def scene(files):
    models = sorted(p for p in files if p.endswith(".glb"))
    objects, x, z, row_depth, group = [], 0.0, 0.0, 0.0, None
    placed = []
    for path in models:
        lo, hi = raster.rest_bounds(files[path])
        w, d = hi[0] - lo[0], hi[2] - lo[2]
        g = path.split("/")[1]
        if x > 0 and (x + w > ROW_WIDTH or g != group):
            x, z, row_depth = 0.0, z + row_depth + GAP * 2, 0.0
        group = g
        # Stand the model on the floor with its bounds' left and back edges at the cursor.
        at = (x - lo[0], -lo[1], z - lo[2])
        placed.append((path, at))
        x += w + GAP
        row_depth = max(row_depth, d)
    depth = z + row_depth
    for path, (px, py, pz) in placed:
        name = path[len("models/"):-len(".glb")].replace("/", "_")
        objects.append({"name": name, "position": [round(px - ROW_WIDTH / 2, 3), round(py, 3),
                                                   round(pz - depth / 2, 3)],
                        "components": [{"type": "MeshRenderer", "model": path}]})
    span = max(ROW_WIDTH, depth)
    camera = {"name": "Camera", "tag": "MainCamera",
              "position": [0, round(span * 0.95, 2), round(depth / 2 + span * 0.55, 2)],
              "rotation": [58, 180, 0],
              "components": [{"type": "Camera", "fieldOfView": 50, "farClip": 200,
                              "clearColor": [0.1, 0.1, 0.13, 1]}]}
    lights = [{"name": "Moon", "rotation": [50, -30, 0], "components": [
        {"type": "Light", "lightType": "Directional", "color": [0.75, 0.8, 1.0],
         "intensity": 0.9}]}]
    for i, (lx, lz) in enumerate(((-10, -5), (10, -5), (-10, 6), (10, 6), (0, 0))):
        lights.append({"name": "Lamp%d" % i, "position": [lx, 6, lz], "components": [
            {"type": "Light", "lightType": "Point", "color": [1.0, 0.82, 0.6],
             "intensity": 1.2, "range": 16}]})
    floor = {"name": "Floor", "position": [0, -0.05, 0], "scale": [ROW_WIDTH + 4, 0.1,
                                                                    round(depth + 4, 2)],
             "components": [{"type": "MeshRenderer", "shape": "Box",
                             "material": "materials/black.json"}]}
    return {"objects": [camera] + lights + [floor] + objects}
