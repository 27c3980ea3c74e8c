"""The level sources' reader: a small plan and placement list read as written, and each kind
of mistake named by its file and line."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))

from contentgen import levelsource  # noqa: E402

PLAN = """# two rooms
room A 0 0 4 4 floor_wood lamp 0.5
room B 4 0 8 4 floor_tiles
door AB x=4 2 width 1.0 opens -
door Out z=0 2 doorway
window z=4 6 sill 1.0
"""
PLACEMENTS = """[Start]
player 1 -1 facing 90
first-move-after 2
[A]
Chair chair 1 1 yaw 90 walkable
[B]
Box wardrobe 6 3.5 yaw 180 hiding
[Route]
Sit seat Chair wait 3 speed 1.5 pose Eating
Look at 5 2 facing 45 wait 1 speed 2 pose LookBehind walk SingingWalk unwatched
[Lights]
moonlight
spot S 1 2.5 1 intensity 1.2 range 4 aim-down 90 angle 60
"""


class LevelSource(unittest.TestCase):
    def read(self, plan, placements):
        with tempfile.TemporaryDirectory() as d:
            files = []
            for name, text in (("p.txt", plan), ("q.txt", placements)):
                files.append(os.path.join(d, name))
                with open(files[-1], "w", encoding="utf-8") as f:
                    f.write(text)
            return levelsource.read_level(files[0], files[1], lambda path: {"path": path})

    def test_reads_what_it_says(self):
        s = self.read(PLAN, PLACEMENTS)
        self.assertEqual([(r.name, r.lamp) for r in s.plan.rooms], [("A", 0.5), ("B", 1.0)])
        ab, out = s.plan.doors
        self.assertEqual((ab.axis, ab.at, ab.along, ab.width, ab.swing, ab.leaf, ab.hinged),
                         ("x", 4, 2, 1.0, -1, True, True))
        self.assertFalse(out.leaf)
        self.assertEqual(s.plan.windows[0].sill, 1.0)
        self.assertEqual((s.player, s.first_move_after), ((1, -1, 90), 2))
        self.assertEqual(s.rooms, {"A": ["Chair"], "B": ["Box"]})
        self.assertFalse(s.pieces["Chair"].nav_blocking)
        self.assertEqual((s.pieces["Box"].tag, s.pieces["Box"].extra),
                         ("HideCollider", {"path": "House/Rooms/B/Box"}))
        sit, look = s.route
        self.assertEqual((sit.rule, sit.args, sit.pose, sit.watch),
                         ("seat", ("Chair",), "Eating", True))
        self.assertEqual((look.args, look.walk, look.watch), ((5, 2, 45), "SingingWalk", False))
        self.assertTrue(s.moonlight)
        self.assertEqual((s.lamps[0].kind, s.lamps[0].aim, s.lamps[0].angle),
                         ("Spot", (90, 0, 0), 60))

    def test_each_mistake_names_its_line(self):
        cases = [
            # (which file, line to change, its replacement, file:line, part of the message)
            ("plan", "room B 4 0 8 4 floor_tiles", "room B 8 0 4 4 floor_tiles", "p.txt:3",
             "smaller corner"),
            ("plan", "door AB x=4 2", "door AB y=4 2", "p.txt:4", "x=NUMBER or z=NUMBER"),
            ("plan", "window z=4 6 sill 1.0", "window z=4 6 sill high", "p.txt:6", "'sill' takes"),
            ("placements", "[B]", "[C]", "q.txt:6", "no room 'C'"),
            ("placements", "Chair chair", "Chair stool", "q.txt:5", "no kind of furniture 'stool'"),
            ("placements", "Sit seat Chair wait 3 speed 1.5 pose Eating", "Sit seat Chair wait 3",
             "q.txt:9", "needs wait, speed and pose"),
            ("placements", "Sit seat Chair", "Sit seat Table", "q.txt:9", "no piece 'Table'"),
            ("placements", "moonlight", "moonlight bright", "q.txt:12", "unexpected 'bright'"),
        ]
        for which, old, new, where, message in cases:
            with self.subTest(new):
                plan = PLAN.replace(old, new) if which == "plan" else PLAN
                placements = PLACEMENTS.replace(old, new) if which == "placements" else PLACEMENTS
                self.assertNotEqual((plan, placements), (PLAN, PLACEMENTS))
                with self.assertRaises(levelsource.SourceError) as caught:
                    self.read(plan, placements)
                self.assertIn(where + ": ", str(caught.exception))
                self.assertIn(message, str(caught.exception))


if __name__ == "__main__":
    unittest.main()
