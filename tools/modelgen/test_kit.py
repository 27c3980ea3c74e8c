"""The kit stands in for the level generator's grey boxes: run with
`python3 -m unittest discover -s tools/modelgen -t tools`."""

import functools
import unittest

from contentgen import furniture
from modelgen import catalogue, glb, palette, raster, textures

# How far a model's floor outline may lie from its grey box's, in metres.
FOOTPRINT_SLACK = 0.1


_texture = functools.lru_cache(maxsize=None)(textures.render)


class GreyBoxFootprintTest(unittest.TestCase):
    def test_every_furniture_kind_has_a_model_on_its_footprint(self):
        models = catalogue.models()
        for kind, (maker, _) in sorted(furniture.KINDS.items()):
            with self.subTest(kind):
                name = catalogue.model_for_kind(kind)
                self.assertIn(name, models)
                root, clips = models[name]()
                lo, hi = raster.rest_bounds(glb.write(root, clips, palette.table(), _texture))
                # The file's x is the game's mirrored.
                lo[0], hi[0] = -hi[0], -lo[0]
                box_lo, box_hi = furniture.bounds(maker())
                for axis in (0, 2):
                    self.assertAlmostEqual(lo[axis], box_lo[axis], delta=FOOTPRINT_SLACK)
                    self.assertAlmostEqual(hi[axis], box_hi[axis], delta=FOOTPRINT_SLACK)


if __name__ == "__main__":
    unittest.main()
