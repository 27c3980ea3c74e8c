"""The model check finds each kind of damage it is there for: run with
`python3 -m unittest discover -s tools/modelgen -t tools`."""

import json
import struct
import unittest

from modelgen import check, glb, palette, props, textures


def _pack(doc, blob):
    text = json.dumps(doc).encode()
    text += b" " * (-len(text) % 4)
    body = (struct.pack("<II", len(text), 0x4E4F534A) + text +
            struct.pack("<II", len(blob), 0x004E4942) + blob)
    return struct.pack("<III", 0x46546C67, 2, 12 + len(body)) + body


class ModelCheckTest(unittest.TestCase):
    def setUp(self):
        root, clips = props.gift_box()
        self.data = glb.write(root, clips, palette.table(), textures.render)
        self.doc, self.blob = check.parse(self.data)

    def problems(self, data):
        return check.validate(data, "gift.glb")

    def test_a_written_model_passes(self):
        self.assertEqual(self.problems(self.data), [])

    def test_each_fault_is_named_with_its_place(self):
        position = self.doc["meshes"][0]["primitives"][0]["attributes"]["POSITION"]
        indices = self.doc["meshes"][0]["primitives"][0]["indices"]

        def set_(path, value):
            def apply(doc):
                target = doc
                for key in path[:-1]:
                    target = target[key]
                target[path[-1]] = value
            return apply
        cases = [
            ("view past the buffer", set_(["bufferViews", 0, "byteLength"], 10 ** 6),
             "bufferViews[0]"),
            ("accessor past its view", set_(["accessors", position, "count"], 10 ** 5),
             "accessors[%d]" % position),
            ("index past the vertices", set_(["accessors", position, "count"], 3),
             "indices"),
            ("position outside its bounds", set_(["accessors", position, "max"], [0, 0, 0]),
             "outside min/max"),
            ("child that is not there", set_(["nodes", 0, "children"], [0, 99]), "nodes[0]"),
            ("node with two parents", set_(["nodes", 1, "children"], [2]),
             "more than one parent"),
            ("image outside the file", set_(["images", 0, "uri"], "../gone.png"), "images[0]"),
            ("image that is no PNG", set_(["images", 0, "bufferView"], 0), "holds no PNG"),
            ("material that is not there",
             set_(["meshes", 0, "primitives", 0, "material"], 42), "material"),
            ("animation on a missing node",
             set_(["animations", 0, "channels", 0, "target", "node"], 77), "target.node"),
            ("rotation keys on a translation path",
             set_(["animations", 0, "channels", 0, "target", "path"], "rotation"),
             "does not fit"),
        ]
        for name, damage, expected in cases:
            with self.subTest(name):
                doc = json.loads(json.dumps(self.doc))
                damage(doc)
                found = self.problems(_pack(doc, self.blob))
                self.assertTrue(any(expected in p for p in found), (name, found))

    def test_a_damaged_container_is_reported_not_raised(self):
        for name, data in (("truncated", self.data[:40]), ("not a model", b"PNG" * 20),
                           ("length lies", self.data[:8] + struct.pack("<I", 5) + self.data[12:])):
            with self.subTest(name):
                found = self.problems(data)
                self.assertEqual(len(found), 1, found)
                self.assertTrue(found[0].startswith("gift.glb: "), found)

    def test_a_triangle_turned_round_is_found(self):
        doc = json.loads(json.dumps(self.doc))
        acc = doc["accessors"][doc["meshes"][0]["primitives"][0]["indices"]]
        start = doc["bufferViews"][acc["bufferView"]].get("byteOffset", 0)
        blob = bytearray(self.blob)
        a, b = struct.unpack_from("<2H", blob, start + 2)
        struct.pack_into("<2H", blob, start + 2, b, a)
        found = self.problems(_pack(doc, bytes(blob)))
        self.assertTrue(any("triangle 0 is wound clockwise" in p for p in found), found)

    def test_the_models_right_is_minus_x_as_gltf_has_it(self):
        # The gift's lid is opened toward the recipe's +x: in the file that is -x.
        lid = next(n for n in self.doc["nodes"] if n["name"] == "Lid")
        clip = next(a for a in self.doc["animations"] if a["name"] == "Open")
        channel = next(c for c in clip["channels"]
                       if c["target"]["path"] == "translation" and
                       self.doc["nodes"][c["target"]["node"]] is lid)
        last = check.read_accessor(self.doc, self.blob,
                                   clip["samplers"][channel["sampler"]]["output"])[-1]
        self.assertLess(last[0], -0.4)

    def test_falling_key_times_are_found(self):
        # Reverse the first clip's key times in the binary chunk.
        doc = json.loads(json.dumps(self.doc))
        acc = doc["accessors"][doc["animations"][0]["samplers"][0]["input"]]
        view = doc["bufferViews"][acc["bufferView"]]
        blob = bytearray(self.blob)
        start = view.get("byteOffset", 0)
        keys = list(struct.unpack_from("<%df" % acc["count"], blob, start))
        struct.pack_into("<%df" % acc["count"], blob, start, *reversed(keys))
        acc["min"], acc["max"] = [min(keys)], [max(keys)]
        found = self.problems(_pack(doc, bytes(blob)))
        self.assertTrue(any("key times do not rise" in p for p in found), found)


if __name__ == "__main__":
    unittest.main()
