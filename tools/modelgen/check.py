"""A reader for the kit's .glb files that checks what a loader relies on: the container's
header and chunks, buffer views inside the buffer, triangles wound counter-clockwise seen
from the side their normals face, accessors inside their views with valid
types, position bounds that hold the data, indices inside the vertex count, unit normals,
node, mesh, material, texture and image references, a tree without shared or looping nodes,
animation channels on real nodes with rising key times, and embedded PNG images. Each problem is
reported with the file and the place."""

import json
import math
import struct

COMPONENTS = {5120: ("b", 1), 5121: ("B", 1), 5122: ("h", 2), 5123: ("H", 2), 5125: ("I", 4),
              5126: ("f", 4)}
WIDTHS = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}
PATH_TYPES = {"translation": "VEC3", "rotation": "VEC4", "scale": "VEC3"}


class GlbError(Exception):
    pass


def parse(data):
    """(json document, binary chunk) of a .glb; GlbError on a damaged container."""
    if len(data) < 20:
        raise GlbError("file is %d bytes, too short for a header" % len(data))
    magic, version, length = struct.unpack("<III", data[:12])
    if magic != 0x46546C67 or version != 2:
        raise GlbError("not a glTF 2.0 binary file")
    if length != len(data):
        raise GlbError("header says %d bytes, file has %d" % (length, len(data)))
    chunks, pos = [], 12
    while pos < len(data):
        if pos + 8 > len(data):
            raise GlbError("chunk header at byte %d runs past the end" % pos)
        size, kind = struct.unpack("<II", data[pos:pos + 8])
        if pos + 8 + size > len(data) or size % 4:
            raise GlbError("chunk at byte %d: length %d is past the end or unaligned" % (pos, size))
        chunks.append((kind, data[pos + 8:pos + 8 + size]))
        pos += 8 + size
    if not chunks or chunks[0][0] != 0x4E4F534A:
        raise GlbError("first chunk is not JSON")
    try:
        doc = json.loads(chunks[0][1].decode())
    except (UnicodeDecodeError, ValueError) as e:
        raise GlbError("JSON chunk: %s" % e)
    blob = chunks[1][1] if len(chunks) > 1 and chunks[1][0] == 0x004E4942 else b""
    return doc, blob


def read_accessor(doc, blob, i):
    acc = doc["accessors"][i]
    view = doc["bufferViews"][acc["bufferView"]]
    fmt, size = COMPONENTS[acc["componentType"]]
    width = WIDTHS[acc["type"]]
    start = view.get("byteOffset", 0) + acc.get("byteOffset", 0)
    stride = view.get("byteStride", size * width)
    rows = []
    for k in range(acc["count"]):
        o = start + k * stride
        rows.append(struct.unpack_from("<%d%s" % (width, fmt), blob, o))
    return rows


def _wrong_way(pos, nor, idx):
    """Triangles whose counter-clockwise face points away from their vertex normals."""
    out = []
    for t in range(len(idx) // 3):
        a, b, c = (pos[i] for i in idx[3 * t:3 * t + 3])
        u = [b[k] - a[k] for k in range(3)]
        v = [c[k] - a[k] for k in range(3)]
        face = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
        n = [sum(nor[i][k] for i in idx[3 * t:3 * t + 3]) for k in range(3)]
        if sum(face[k] * n[k] for k in range(3)) < 0:
            out.append(t)
    return out


def validate(data, where):
    """Problems found in the .glb bytes `data`, as "where: place: what" strings."""
    try:
        doc, blob = parse(data)
    except GlbError as e:
        return ["%s: %s" % (where, e)]
    out = []

    def bad(place, what):
        out.append("%s: %s: %s" % (where, place, what))

    def ref(place, value, key):
        if not isinstance(value, int) or not 0 <= value < len(doc.get(key, [])):
            bad(place, "refers to %s %r, which does not exist" % (key, value))
            return False
        return True

    buffers = doc.get("buffers", [])
    if len(buffers) != 1 or buffers[0].get("byteLength", -1) > len(blob) or "uri" in buffers[0]:
        bad("buffers", "one embedded buffer of at most %d bytes is expected" % len(blob))
        return out
    for i, v in enumerate(doc.get("bufferViews", [])):
        end = v.get("byteOffset", 0) + v.get("byteLength", 0)
        if v.get("buffer") != 0 or end > buffers[0]["byteLength"] or v.get("byteLength", 0) <= 0:
            bad("bufferViews[%d]" % i, "lies outside the buffer")
    accessors_ok = []
    for i, a in enumerate(doc.get("accessors", [])):
        place = "accessors[%d]" % i
        ok = ref(place, a.get("bufferView"), "bufferViews")
        if a.get("componentType") not in COMPONENTS or a.get("type") not in WIDTHS:
            bad(place, "component type %r / type %r unknown" % (a.get("componentType"),
                                                                 a.get("type")))
            ok = False
        if ok:
            view = doc["bufferViews"][a["bufferView"]]
            size = COMPONENTS[a["componentType"]][1] * WIDTHS[a["type"]]
            stride = view.get("byteStride", size)
            need = a.get("byteOffset", 0) + (a["count"] - 1) * stride + size
            if a.get("count", 0) < 1 or need > view["byteLength"]:
                bad(place, "needs %d bytes, its view has %d" % (need, view["byteLength"]))
                ok = False
        if ok and "min" in a and "max" in a:
            for row in read_accessor(doc, blob, i):
                if any(v < lo or v > hi for v, lo, hi in zip(row, a["min"], a["max"])):
                    bad(place, "value %r lies outside min/max" % (row,))
                    break
        accessors_ok.append(ok)

    def good_accessor(place, i):
        return ref(place, i, "accessors") and accessors_ok[i]

    for mi, mesh in enumerate(doc.get("meshes", [])):
        for pi, prim in enumerate(mesh.get("primitives", [])):
            place = "meshes[%d].primitives[%d]" % (mi, pi)
            attrs = prim.get("attributes", {})
            pos = attrs.get("POSITION")
            if pos is None or not good_accessor(place + ".POSITION", pos):
                bad(place, "has no readable POSITION")
                continue
            count = doc["accessors"][pos]["count"]
            if "min" not in doc["accessors"][pos] or "max" not in doc["accessors"][pos]:
                bad(place + ".POSITION", "has no min/max")
            for key in ("NORMAL", "TEXCOORD_0"):
                if key in attrs and good_accessor(place + "." + key, attrs[key]):
                    if doc["accessors"][attrs[key]]["count"] != count:
                        bad(place + "." + key, "count differs from POSITION's")
                    elif key == "NORMAL":
                        for n in read_accessor(doc, blob, attrs[key]):
                            if abs(math.sqrt(sum(c * c for c in n)) - 1) > 1e-3:
                                bad(place + ".NORMAL", "normal %r is not unit length" % (n,))
                                break
            if "indices" in prim and good_accessor(place + ".indices", prim["indices"]):
                idx = [r[0] for r in read_accessor(doc, blob, prim["indices"])]
                if len(idx) % 3:
                    bad(place + ".indices", "count %d is not whole triangles" % len(idx))
                if idx and max(idx) >= count:
                    bad(place + ".indices", "index %d past the %d vertices" % (max(idx), count))
                elif "NORMAL" in attrs and accessors_ok[attrs["NORMAL"]]:
                    wound = _wrong_way(read_accessor(doc, blob, pos),
                                       read_accessor(doc, blob, attrs["NORMAL"]), idx)
                    if wound:
                        bad(place + ".indices", "triangle %d is wound clockwise seen from "
                            "the side its normals face" % wound[0])
            if "material" in prim:
                ref(place + ".material", prim["material"], "materials")
    for i, m in enumerate(doc.get("materials", [])):
        tex = m.get("pbrMetallicRoughness", {}).get("baseColorTexture")
        if tex is not None and ref("materials[%d].baseColorTexture" % i, tex.get("index"),
                                   "textures"):
            pass
    for i, t in enumerate(doc.get("textures", [])):
        ref("textures[%d].source" % i, t.get("source"), "images")
        if "sampler" in t:
            ref("textures[%d].sampler" % i, t["sampler"], "samplers")
    for i, img in enumerate(doc.get("images", [])):
        # Images are embedded, so a model never reaches outside its own file.
        if "uri" in img or not ref("images[%d].bufferView" % i, img.get("bufferView"),
                                   "bufferViews"):
            bad("images[%d]" % i, "is not a PNG embedded in the file")
            continue
        view = doc["bufferViews"][img["bufferView"]]
        start = view.get("byteOffset", 0)
        if blob[start:start + 8] != b"\x89PNG\r\n\x1a\n" or img.get("mimeType") != "image/png":
            bad("images[%d]" % i, "holds no PNG")
    nodes = doc.get("nodes", [])
    parent = {}
    for i, n in enumerate(nodes):
        if "mesh" in n:
            ref("nodes[%d].mesh" % i, n["mesh"], "meshes")
        for c in n.get("children", []):
            if ref("nodes[%d].children" % i, c, "nodes"):
                if c in parent or c == i:
                    bad("nodes[%d]" % c, "has more than one parent")
                parent[c] = i
    for i in range(len(nodes)):
        seen, k = set(), i
        while k in parent:
            if k in seen:
                bad("nodes[%d]" % i, "lies on a loop of parents")
                break
            seen.add(k)
            k = parent[k]
    for si, scene in enumerate(doc.get("scenes", [])):
        for r in scene.get("nodes", []):
            if ref("scenes[%d].nodes" % si, r, "nodes") and r in parent:
                bad("scenes[%d]" % si, "root node %d has a parent" % r)
    for ai, anim in enumerate(doc.get("animations", [])):
        samplers = anim.get("samplers", [])
        for ci, ch in enumerate(anim.get("channels", [])):
            place = "animations[%d].channels[%d]" % (ai, ci)
            target = ch.get("target", {})
            ref(place + ".target.node", target.get("node"), "nodes")
            s = ch.get("sampler")
            if not isinstance(s, int) or not 0 <= s < len(samplers):
                bad(place, "sampler %r does not exist" % s)
                continue
            smp = samplers[s]
            if not (good_accessor(place + ".input", smp.get("input")) and
                    good_accessor(place + ".output", smp.get("output"))):
                continue
            times = [r[0] for r in read_accessor(doc, blob, smp["input"])]
            if any(b <= a for a, b in zip(times, times[1:])):
                bad(place + ".input", "key times do not rise")
            out_acc = doc["accessors"][smp["output"]]
            if out_acc["count"] != len(times):
                bad(place + ".output", "%d values for %d keys" % (out_acc["count"], len(times)))
            if out_acc["type"] != PATH_TYPES.get(target.get("path")):
                bad(place + ".output", "type %s does not fit path %r" % (out_acc["type"],
                                                                         target.get("path")))
    return out
