"""Writes glTF 2.0 binary files: a node tree with names, meshes (one primitive per material, with
normals and UVs), materials with a base colour factor and an optional base-colour texture (a
PNG of content/textures/, embedded in the file) and node animations. The output is
a pure function of the model, so a rebuild gives the same bytes."""

import json
import math
import struct

FLOAT, USHORT = 5126, 5123
ARRAY_BUFFER, ELEMENT_ARRAY_BUFFER = 34962, 34963
LINEAR_MIPMAP_LINEAR, LINEAR, REPEAT = 9987, 9729, 10497


def quat(axis, deg):
    """A rotation quaternion (x, y, z, w) about a unit axis given as "x", "y", "z" or a vector."""
    v = {"x": (1, 0, 0), "y": (0, 1, 0), "z": (0, 0, 1)}.get(axis, axis)
    h = math.radians(deg) / 2.0
    s = math.sin(h)
    return (v[0] * s, v[1] * s, v[2] * s, math.cos(h))


class Node:
    def __init__(self, name, mesh=None, t=None, r=None, s=None, children=None, extras=None):
        self.name, self.mesh = name, mesh
        self.t, self.r, self.s = t, r, s
        self.children = list(children or [])
        self.extras = extras

    def add(self, *nodes):
        self.children.extend(nodes)
        return self

    def walk(self):
        yield self
        for c in self.children:
            yield from c.walk()


class Animation:
    """A named clip: channels of (node name, path, times, values, interpolation)."""

    def __init__(self, name):
        self.name, self.channels = name, []

    def channel(self, node, path, times, values, interpolation="LINEAR"):
        assert len(times) == len(values)
        self.channels.append((node, path, list(times), list(values), interpolation))
        return self


def _r(v):
    return [round(float(c), 6) + 0.0 for c in v]


# Recipes are written in the game's frame: y up, +z the front and +x to the model's right, the
# frame of the levels and the neighbour's prefab. glTF's frame is right-handed with the front at
# +z, so the model's right is -x there: the writer mirrors x (positions, normals, translations,
# rotations) and turns every triangle round, so the file is a true glTF model, its faces wound
# counter-clockwise seen from outside. A loader for the game's frame mirrors x back.
def _mirror_point(v):
    return (-v[0], v[1], v[2])


def _mirror_rotation(q):
    return (q[0], -q[1], -q[2], q[3])


MIRROR = {"translation": _mirror_point, "rotation": _mirror_rotation, "scale": tuple}


class Writer:
    def __init__(self):
        self.bin = bytearray()
        self.doc = {"asset": {"version": "2.0", "generator": "tools/make_models.py"},
                    "scene": 0, "scenes": [], "nodes": [], "meshes": [], "materials": [],
                    "accessors": [], "bufferViews": [], "buffers": []}

    def _view(self, data, target=None):
        while len(self.bin) % 4:
            self.bin.append(0)
        view = {"buffer": 0, "byteOffset": len(self.bin), "byteLength": len(data)}
        if target:
            view["target"] = target
        self.bin += data
        self.doc["bufferViews"].append(view)
        return len(self.doc["bufferViews"]) - 1

    def accessor(self, values, kind, target=None, bounds=False):
        width = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4}[kind]
        if kind == "SCALAR" and target == ELEMENT_ARRAY_BUFFER:
            data = struct.pack("<%dH" % len(values), *values)
            comp = USHORT
        else:
            flat = [c for v in values for c in (v if width > 1 else (v,))]
            data = struct.pack("<%df" % len(flat), *flat)
            comp = FLOAT
        acc = {"bufferView": self._view(data, target), "componentType": comp,
               "count": len(values), "type": kind}
        if bounds:
            rows = [v if width > 1 else (v,) for v in values]
            # Bounds of the float32 values as stored, so a reader's check is exact.
            rows = [struct.unpack("<%df" % width, struct.pack("<%df" % width, *v)) for v in rows]
            acc["min"] = [min(r[i] for r in rows) for i in range(width)]
            acc["max"] = [max(r[i] for r in rows) for i in range(width)]
        self.doc["accessors"].append(acc)
        return len(self.doc["accessors"]) - 1


def write(root, animations, palette, texture_bytes):
    """The .glb bytes of the tree under `root`. `palette` maps a material name to
    (rgba, texture file name or None, emission rgb or None); `texture_bytes(name)` gives a
    texture's PNG, which is embedded, so a model is one self-contained file."""
    w = Writer()
    doc = w.doc
    nodes = list(root.walk())
    index = {id(n): i for i, n in enumerate(nodes)}
    names = [n.name for n in nodes]
    assert len(set(names)) == len(names), "%s: node names repeat" % root.name
    materials, textures = {}, {}

    def material(name):
        if name not in materials:
            rgba, texture, emission = palette[name]
            pbr = {"baseColorFactor": _r(rgba), "metallicFactor": 0.0,
                   "roughnessFactor": 0.85}
            if texture:
                if texture not in textures:
                    doc.setdefault("images", []).append(
                        {"name": texture, "mimeType": "image/png",
                         "bufferView": w._view(texture_bytes(texture))})
                    doc.setdefault("samplers", [{"magFilter": LINEAR,
                                                 "minFilter": LINEAR_MIPMAP_LINEAR,
                                                 "wrapS": REPEAT, "wrapT": REPEAT}])
                    doc.setdefault("textures", []).append(
                        {"sampler": 0, "source": len(doc["images"]) - 1})
                    textures[texture] = len(doc["textures"]) - 1
                pbr["baseColorTexture"] = {"index": textures[texture]}
            m = {"name": name, "pbrMetallicRoughness": pbr}
            if emission:
                m["emissiveFactor"] = _r(emission)
            if rgba[3] < 1.0:
                m["alphaMode"] = "BLEND"
            doc["materials"].append(m)
            materials[name] = len(doc["materials"]) - 1
        return materials[name]

    for n in nodes:
        entry = {"name": n.name}
        if n.children:
            entry["children"] = [index[id(c)] for c in n.children]
        if n.t is not None:
            entry["translation"] = _r(_mirror_point(n.t))
        if n.r is not None:
            entry["rotation"] = _r(_mirror_rotation(n.r))
        if n.s is not None:
            entry["scale"] = _r(n.s)
        if n.extras:
            entry["extras"] = n.extras
        if n.mesh is not None and n.mesh.groups:
            prims = []
            for mat_name in sorted(n.mesh.groups):
                pos, nor, uv, idx = n.mesh.groups[mat_name]
                pos = [_mirror_point(p) for p in pos]
                nor = [_mirror_point(v) for v in nor]
                idx = [idx[i + k] for i in range(0, len(idx), 3) for k in (0, 2, 1)]
                prims.append({"attributes": {
                    "POSITION": w.accessor(pos, "VEC3", ARRAY_BUFFER, bounds=True),
                    "NORMAL": w.accessor(nor, "VEC3", ARRAY_BUFFER),
                    "TEXCOORD_0": w.accessor(uv, "VEC2", ARRAY_BUFFER)},
                    "indices": w.accessor(idx, "SCALAR", ELEMENT_ARRAY_BUFFER),
                    "material": material(mat_name)})
            doc["meshes"].append({"name": n.mesh.name, "primitives": prims})
            entry["mesh"] = len(doc["meshes"]) - 1
        doc["nodes"].append(entry)
    doc["scenes"].append({"name": root.name, "nodes": [0]})
    by_name = {n.name: i for i, n in enumerate(nodes)}
    for anim in animations:
        channels, samplers = [], []
        for node, path, times, values, interp in anim.channels:
            kind = {"translation": "VEC3", "rotation": "VEC4", "scale": "VEC3"}[path]
            samplers.append({"input": w.accessor(times, "SCALAR", bounds=True),
                             "output": w.accessor([_r(MIRROR[path](v)) for v in values], kind),
                             "interpolation": interp})
            channels.append({"sampler": len(samplers) - 1,
                             "target": {"node": by_name[node], "path": path}})
        doc.setdefault("animations", []).append(
            {"name": anim.name, "channels": channels, "samplers": samplers})
    while len(w.bin) % 4:
        w.bin.append(0)
    doc["buffers"].append({"byteLength": len(w.bin)})
    for key in ("meshes", "materials"):
        if not doc[key]:
            del doc[key]
    text = json.dumps(doc, separators=(",", ":")).encode()
    text += b" " * (-len(text) % 4)
    body = (struct.pack("<II", len(text), 0x4E4F534A) + text +
            struct.pack("<II", len(w.bin), 0x004E4942) + bytes(w.bin))
    return struct.pack("<III", 0x46546C67, 2, 12 + len(body)) + body
