"""The neighbour: the kit's jointed figure (prefab) and its animation data.

The prefab root carries the Animator. Joints are empty pivots named and placed as the figure's
nodes (tools/modelgen/figure.py); each visible piece is a child drawing its own node of the
figure's model, so rotating a joint moves everything below it:

    NeighbourBody (Animator, CapsuleCollider)
      Hips                     pelvis, 0.95 m up; moved for sitting and lying
        Body                   torso
          Head                 the "Head" bone; Skull, Hair and his three faces under Face
          ArmL, ArmR           shoulders, each with an Elbow and a Hand
        LegL, LegR             hip joints, each with a Knee

Poses are joint rotations in Euler degrees (x pitch, y yaw, z roll as in Transform: positive x
swings a hanging limb backwards, negative x forwards; positive z raises the right arm
sideways, negative z the left). Every clip keys every joint, so no state inherits a limb from
the one before it, and the scale of every face, so each state shows the face it was made for
(one at scale 1, the others at 0, as the kit's own face clips do). The states are named after
the Enemy_States values and selected by the int parameter "Anim"; the "Attack" trigger plays
the one-shot attack.
"""

from contentgen.scene import box_collider, capsule_collider, material_path, obj, part, \
    sphere_collider
from modelgen import figure

# The kit's figure, whose nodes the prefab's pieces draw.
FIGURE_MODEL = "models/characters/neighbour.glb"

HIPS_HEIGHT = 0.95
# The face whose material the skin events switch, and the three looks.
SKIN_MESH = "Hips/Body/Head/Skull"
# His faces, one shown at a time: calm, surprised (he has seen the player, is chasing or is
# scared) and pain (a prank has hurt him).
FACE_PATH = "Hips/Body/Head/Face/Face"
FACES = figure.FACES
SKINS = {"SleepTextureMat": "materials/skin_asleep.json", "AwakeTextureMat": "materials/skin.json",
         "rashesTextureMat": "materials/skin_rashes.json"}
JOINTS = [
    "Hips", "Hips/Body", "Hips/Body/Head",
    "Hips/Body/ArmL", "Hips/Body/ArmL/ElbowL", "Hips/Body/ArmR", "Hips/Body/ArmR/ElbowR",
    "Hips/LegL", "Hips/LegL/KneeL", "Hips/LegR", "Hips/LegR/KneeR",
]
SHORT = {path.split("/")[-1]: path for path in JOINTS}

# How far behind his standing point the pose puts his hips, so a waypoint stands clear of the
# furniture: on a seat (the sofa's front edge is SEAT_BACK - 0.25 m ahead of the hips), lying on a
# bed (its foot 0.45 m behind him) and sitting in a bathtub (its foot 0.45 m behind him).
SEAT_BACK = 0.75
# Where he sets the gift down to open it: 0.7 m before him on a dining table's top (level 1's
# gift stands there on its table when he reaches his mark).
GIFT_SET_DOWN = (0, 0.755, 0.7)
BED_BACK = 1.4
TUB_BACK = 1.7

# Enemy_States values, as the game's enum numbers them (27 to 30 name nothing).
ENEMY_STATES = [
    ("IDLE", 0), ("Walk", 1), ("Attack", 2), ("Work", 3), ("Run", 4), ("Sit", 5),
    ("Cleaning", 6), ("Searching", 7), ("Clapping", 8), ("Eating", 9), ("PrepareClothes", 10),
    ("SleepOnChair", 11), ("LookYourSelf", 12), ("Yelling", 13), ("Sleeping", 14),
    ("RatReaction", 15), ("PickGiftBox", 16), ("ScareFromFire", 17), ("PickObject", 18),
    ("SkateBoardFall", 19), ("ScareFromSkeleton", 20), ("ScareRun", 21), ("FellIntoWell", 22),
    ("SprinklePowder", 23), ("pickPlant", 24), ("DigHoleAndCrabBite", 25),
    ("WalkingWithPlant", 26), ("Shock", 31), ("TakeBath", 32), ("LookInMirror", 33),
    ("GunReaction", 34), ("PieReaction", 35), ("SingingWalk", 36), ("LookBehind", 37),
]


# --- the figure ------------------------------------------------------------------------------

def _figure_object(node, extra):
    """The object standing for one node of the figure: a joint keeps its node's place, a piece
    draws its node's mesh; `extra` adds tags, components and children by node name."""
    more = extra.get(node.name, {})
    components = []
    if node.mesh is not None:
        renderer = {"type": "MeshRenderer", "model": FIGURE_MODEL, "node": node.name}
        if "material" in more:
            renderer["material"] = material_path(more["material"])
        components.append(renderer)
    children = [_figure_object(c, extra) for c in node.children] + more.get("children", [])
    return obj(node.name, position=node.t, scale=node.s, tag=more.get("tag"),
               components=components + more.get("components", []), children=children)


# --- the props he holds ------------------------------------------------------------------------
# Hidden until the events of his reactions show them. In a hand's frame -y runs on along the
# forearm, so a held thing sits just past the fist. What he holds in both hands, and what he
# sets down before him, hangs from the torso or the body's root.

def _prop(name, children, position=(0, 0, 0), rotation=None, components=None):
    return obj(name, position=position, rotation=rotation, active=False, children=children,
               components=components)


def _gun(name, shot):
    comps = [{"type": "AudioSource", "clip": "sounds/door_close.wav", "spatialBlend": 1}] \
        if shot else None
    return _prop(name, [part("Grip", "Box", (0, -0.04, 0.0), (0.05, 0.1, 0.04), "black"),
                        part("Barrel", "Box", (0, -0.14, 0.05), (0.045, 0.22, 0.05), "steel")],
                 components=comps)


def _right_hand_props():
    return [
        _prop("MatchStick", [obj("Flame", active=False, children=[
                  part("FlameGlow", "Sphere", (0, 0, 0), (0.07, 0.1, 0.07), "flame")],
                  position=(0, -0.16, 0)),
              part("Stick", "Box", (0, -0.1, 0), (0.012, 0.12, 0.012), "wood_light")],
              components=[box_collider((0.03, 0.14, 0.03), (0, -0.1, 0), nav_blocking=False)]),
        _prop("CrabR", [part("Shell", "Sphere", (0, -0.1, 0), (0.2, 0.1, 0.16), "crab"),
                        part("ClawR", "Box", (0.1, -0.05, 0), (0.06, 0.08, 0.04), "crab"),
                        part("ClawL", "Box", (-0.1, -0.05, 0), (0.06, 0.08, 0.04), "crab")]),
        _gun("GunR", shot=True),
        _prop("Shampoo", [part("Bottle", "Capsule", (0, -0.1, 0), (0.08, 0.22, 0.08), "shampoo")]),
        _prop("RPurpleDye", [part("Bottle", "Cylinder", (0, -0.1, 0), (0.08, 0.18, 0.08), "dye")]),
    ]


def _left_hand_props():
    return [
        _prop("MatchBox", [part("Box", "Box", (0, -0.06, 0), (0.1, 0.03, 0.06), "gift_lid")]),
        _prop("CrabL", [part("Shell", "Sphere", (0, -0.1, 0), (0.2, 0.1, 0.16), "crab"),
                        part("ClawR", "Box", (0.1, -0.05, 0), (0.06, 0.08, 0.04), "crab"),
                        part("ClawL", "Box", (-0.1, -0.05, 0), (0.06, 0.08, 0.04), "crab")]),
        _gun("GunL", shot=False),
        _prop("LPurpleDye", [part("Bottle", "Cylinder", (0, -0.1, 0), (0.08, 0.18, 0.08), "dye")]),
    ]


HAND_PROPS = {"R": _right_hand_props, "L": _left_hand_props}


def _torso_props():
    """Held before his chest in both arms (the lifting poses put his hands there)."""
    return [
        # The kit's gift, shut, its middle where the old box's was.
        _prop("GiftLifted", [_gift_piece("Gift", position=(0, -0.23, 0))],
              position=(0, 0.42, 0.5)),
        _prop("Plant", [part("Pot", "Cylinder", (0, 0, 0), (0.3, 0.26, 0.3), "terracotta"),
                        part("Cactus", "Capsule", (0, 0.3, 0), (0.12, 0.4, 0.12), "plant")],
              position=(0, 0.36, 0.48),
              components=[box_collider((0.3, 0.26, 0.3), nav_blocking=False)]),
        _prop("Powder", [part("Cloud%d" % i, "Sphere", c, (0.3, 0.25, 0.3), "white")
                         for i, c in enumerate([(0, 0.9, 0.15), (0.15, 0.7, 0.2),
                                                (-0.15, 0.6, 0.2), (0, 0.4, 0.25)])]),
    ]


def _head_props():
    return [
        # His face after the shot: soot over the front of the head.
        _prop("BlackFace", [part("Soot", "Box", (0, 0.14, 0.135), (0.24, 0.2, 0.04), "black")]),
        # Circling round his head while he is dazed.
        _prop("Stars", [part("Star%d" % i, "Sphere", (0.22 * c, 0.42, 0.22 * s_), (0.07,) * 3,
                             "star") for i, (c, s_) in enumerate(
                                 [(1, 0), (0, 1), (-1, 0), (0, -1), (0.7, 0.7)])],
              components=[{"type": "Rotate", "rotateAngle": [0, 180, 0], "speed": 1}]),
    ]


GIFT_MODEL = "models/props/gift_box.glb"


def _gift_piece(name, node=None, position=None, rotation=None, scale=None, active=True):
    """One piece of the kit's gift: the whole model, or one of its nodes ("GiftBox" the box,
    "Lid", "Glove") where that node stands in the model."""
    renderer = {"type": "MeshRenderer", "model": GIFT_MODEL}
    if node:
        renderer["node"] = node
    return obj(name, position=position, rotation=rotation, scale=scale, active=active,
               components=[renderer])


def _ground_props():
    """Set down before him on the table he took it from: the gift standing ready to open, its
    lid (shut: the first child; lifted away: OpenLid), the glove sprung out on its spring."""
    # The glove springs up to where his face is as he bends over the box, leaning toward him.
    return [_prop("GiftToOpen", [
        _gift_piece("Lid", "Lid", position=(0, 0.4, 0)),
        _gift_piece("Box", "GiftBox"),
        _gift_piece("OpenLid", "Lid", position=(0.3, 0.52, 0.05), rotation=(0, 0, -65),
                    active=False),
        _gift_piece("Glove", "Glove", position=(0, 0.05, 0), rotation=(-20, 0, 0),
                    scale=(1, 1.8, 1), active=False),
    ], position=GIFT_SET_DOWN)]


def _voices():
    return [obj("FallLine", components=[
                {"type": "AudioSource", "clip": "sounds/scream.wav", "spatialBlend": 1}]),
            obj("ShotLine", components=[
                {"type": "AudioSource", "clip": "sounds/scream.wav", "spatialBlend": 1}])]


def prefab():
    root, _ = figure.neighbour()
    hips = root.children[0]
    assert hips.name == "Hips" and hips.t == (0, HIPS_HEIGHT, 0)
    extra = {
        # His skull takes the skin the skin events switch (the kit's own skin colour).
        "Skull": {"material": "skin"},
        "Head": {"children": _head_props()},
        "Body": {"children": _torso_props()},
        "HandL": {"children": HAND_PROPS["L"]()},
        "HandR": {"tag": "EnemyHand", "components": [sphere_collider(0.09, trigger=True)],
                  "children": HAND_PROPS["R"]()},
    }
    body = _figure_object(hips, extra)
    # Tagged "Alert": every change of his animation state wakes the face's skin through it.
    return obj("NeighbourBody", tag="Alert", components=[
        {"type": "Animator", "data": "anim/neighbour.json"},
        capsule_collider(0.3, 1.9, center=(0, 0.95, 0)),
        dict({"type": "NeighborAnimationEvents", "NeighborMat": SKIN_MESH}, **SKINS),
    ], children=[body] + _ground_props() + _voices())


# --- poses -----------------------------------------------------------------------------------

def pose(hips=(0, HIPS_HEIGHT, 0), **joints):
    """A full pose: hips position plus joint rotations by short name (Hips, Body, Head, ArmL,
    ElbowL, ...); joints not named are at rest."""
    p = {"pos": tuple(hips), "rot": {path: (0, 0, 0) for path in JOINTS}}
    for name, rot in joints.items():
        p["rot"][SHORT[name]] = tuple(rot)
    return p


def mirror_arms(**j):
    """Fills ArmR/ElbowR from ArmL/ElbowL mirrored (yaw and roll flip sign)."""
    for a, b in (("ArmL", "ArmR"), ("ElbowL", "ElbowR")):
        if a in j and b not in j:
            x, y, z = j[a]
            j[b] = (x, -y, -z)
    return j


ARMS_DOWN = dict(ArmL=(0, 0, -6), ArmR=(0, 0, 6), ElbowL=(-10, 0, 0), ElbowR=(-10, 0, 0))


def stride(length, leg, knee, arm, lean=0, bob=0.03, extra=None, arms=None):
    """A walking or running cycle: four beats, left leg forward first."""
    extra = extra or [{}] * 4
    keys = []
    for i, phase in enumerate((1, 0, -1, 0)):
        passing = phase == 0
        # On the passing beats the swinging leg lifts its knee; the other knee stays nearly straight.
        swing_left = i == 3
        j = dict(
            Body=(lean, 0, 0),
            LegL=(-leg * phase, 0, 0), LegR=(leg * phase, 0, 0),
            KneeL=(knee if (passing and swing_left) or phase == -1 else 5, 0, 0),
            KneeR=(knee if (passing and not swing_left) or phase == 1 else 5, 0, 0),
        )
        if arms is None:
            j.update(ArmL=(arm * phase, 0, -6), ArmR=(-arm * phase, 0, 6),
                     ElbowL=(-20 - max(0, -arm * phase) * 0.5, 0, 0),
                     ElbowR=(-20 - max(0, arm * phase) * 0.5, 0, 0))
        else:
            j.update(arms)
        j.update(extra[i])
        y = HIPS_HEIGHT + (bob if passing else 0)
        keys.append((length * i / 4.0, pose(hips=(0, y, 0), **j)))
    keys.append((length, keys[0][1]))
    return keys


def seated(height, back, knee=90, **j):
    legs = dict(LegL=(-88, 0, -4), LegR=(-88, 0, 4), KneeL=(knee, 0, 0), KneeR=(knee, 0, 0))
    legs.update(j)
    base = dict(ARMS_DOWN)
    base.update(legs)
    return pose(hips=(0, height, -back), **base)


def loop(length, *poses):
    """Evenly spaced keys through the poses and back to the first."""
    n = len(poses)
    keys = [(length * i / n, p) for i, p in enumerate(poses)]
    keys.append((length, poses[0]))
    return keys


def once(*timed):
    return list(timed)


# Clip name -> [(time, op) or (time, op, float)], filled by clips().
CLIP_EVENTS = {}


def clips():
    """Clip name -> (length, loop, keys)."""
    stand = pose(**ARMS_DOWN)
    c = {}

    c["idle"] = (3.0, True, loop(3.0, stand, pose(Body=(2, 0, 0), Head=(-3, 8, 0), **ARMS_DOWN),
                                stand, pose(Body=(1, 0, 0), Head=(2, -8, 0), **ARMS_DOWN)))
    c["walk"] = (1.0, True, stride(1.0, leg=25, knee=35, arm=22, lean=3))
    c["run"] = (0.6, True, stride(0.6, leg=45, knee=75, arm=55, lean=14, bob=0.06))
    c["singing_walk"] = (1.0, True, stride(1.0, leg=22, knee=30, arm=35, extra=[
        {"Head": (-8, 0, 10)}, {"Head": (-10, 0, 0)}, {"Head": (-8, 0, -10)}, {"Head": (-10, 0, 0)}]))
    carry = mirror_arms(ArmL=(-45, 10, 0), ElbowL=(-60, 0, 0))
    c["carry_walk"] = (1.1, True, stride(1.1, leg=20, knee=30, arm=0, arms=carry))
    scared = mirror_arms(ArmL=(-20, 0, -150), ElbowL=(-30, 0, 0))
    c["scare_run"] = (0.55, True, stride(0.55, leg=45, knee=75, arm=0, lean=18, bob=0.06,
                                         arms=scared))

    # Seated poses: on the sofa (Sit), at the table (Eating), dozing (SleepOnChair).
    sit = seated(0.55, SEAT_BACK, Body=(-6, 0, 0))
    c["sit"] = (4.0, True, loop(4.0, sit, seated(0.55, SEAT_BACK, Body=(-4, 0, 0), Head=(-4, 12, 0)),
                                sit, seated(0.55, SEAT_BACK, Body=(-6, 0, 0), Head=(0, -10, 0))))
    chew = dict(ArmR=(-35, -20, 0), ElbowR=(-115, 0, 0), Head=(6, 0, 0))
    spoon = dict(ArmR=(-20, -10, 0), ElbowR=(-50, 0, 0), Head=(12, 0, 0))
    bowl = dict(ArmL=(-25, 10, 0), ElbowL=(-60, 0, 0))
    c["eat"] = (2.0, True, loop(2.0, seated(0.52, 0, Body=(8, 0, 0), **spoon, **bowl),
                                seated(0.52, 0, Body=(4, 0, 0), **chew, **bowl)))
    c["doze"] = (3.0, True, loop(3.0, seated(0.55, SEAT_BACK, Body=(-12, 0, 0), Head=(30, 0, 8)),
                                 seated(0.55, SEAT_BACK, Body=(-14, 0, 0), Head=(36, 0, 10))))

    # Lying on his back on a bed behind him, and sitting in a tub behind him.
    lie = dict(Hips=(-90, 0, 0), ArmL=(0, 0, -8), ArmR=(0, 0, 8))
    c["sleep"] = (4.0, True, loop(4.0, pose(hips=(0, 0.72, -BED_BACK), Head=(0, 0, 0), **lie),
                                  pose(hips=(0, 0.74, -BED_BACK), Head=(-4, 0, 0), **lie)))
    scrub = mirror_arms(ArmL=(-40, 30, -20), ElbowL=(-100, 0, 0))
    c["bath"] = (2.4, True, loop(2.4, seated(0.3, TUB_BACK, knee=30, **ARMS_DOWN),
                                 seated(0.3, TUB_BACK, knee=30, Head=(-10, 0, 0), **scrub)))

    # Standing work.
    wipe_a = dict(Body=(22, 0, 0), ArmR=(-55, 20, 0), ElbowR=(-30, 0, 0), ArmL=(-30, 0, -8),
                  ElbowL=(-40, 0, 0), Head=(10, 0, 0))
    wipe_b = dict(wipe_a, ArmR=(-55, -25, 0))
    c["work"] = (1.2, True, loop(1.2, pose(**wipe_a), pose(**wipe_b)))
    sweep_a = dict(Body=(15, 15, 0), **mirror_arms(ArmL=(-40, 25, 0), ElbowL=(-20, 0, 0)))
    sweep_b = dict(Body=(15, -15, 0), **mirror_arms(ArmL=(-40, -25, 0), ElbowL=(-20, 0, 0)))
    c["clean"] = (1.6, True, loop(1.6, pose(**sweep_a), pose(**sweep_b)))
    fold_a = mirror_arms(ArmL=(-50, 20, 0), ElbowL=(-70, 0, 0))
    fold_b = mirror_arms(ArmL=(-30, -10, -20), ElbowL=(-30, 0, 0))
    c["fold"] = (1.5, True, loop(1.5, pose(Body=(10, 0, 0), Head=(15, 0, 0), **fold_a),
                                 pose(Body=(10, 0, 0), Head=(15, 0, 0), **fold_b)))
    c["search"] = (3.0, True, loop(3.0, pose(Body=(0, 25, 0), Head=(-5, 40, 0), **ARMS_DOWN),
                                   pose(Body=(0, -25, 0), Head=(-5, -40, 0), **ARMS_DOWN)))
    c["look_behind"] = (2.5, True, loop(2.5, pose(Body=(0, 60, 0), Head=(0, 50, 0), **ARMS_DOWN),
                                        pose(Body=(0, 20, 0), Head=(0, 10, 0), **ARMS_DOWN)))
    open_hands = mirror_arms(ArmL=(-70, -12, 0), ElbowL=(-25, 0, 0))
    closed_hands = mirror_arms(ArmL=(-70, 22, 0), ElbowL=(-25, 0, 0))
    c["clap"] = (0.5, True, loop(0.5, pose(**open_hands), pose(**closed_hands)))
    yell = mirror_arms(ArmL=(-30, 0, -140), ElbowL=(-20, 0, 0))
    c["yell"] = (0.8, True, loop(0.8, pose(Body=(-8, 0, 0), Head=(-25, 0, 0), **yell),
                                 pose(Body=(-4, 0, 0), Head=(-15, 0, 0), **yell)))
    mirror_hand = dict(ArmR=(-40, -20, 0), ElbowR=(-110, 0, 0), ArmL=(0, 0, -6))
    c["mirror"] = (2.0, True, loop(2.0, pose(Head=(10, 15, 8), **mirror_hand),
                                   pose(Head=(10, -15, -8), **mirror_hand)))
    shake = dict(ArmR=(-85, 0, 0), ElbowR=(-10, 0, 0), ArmL=(0, 0, -6))
    c["sprinkle"] = (0.4, True, loop(0.4, pose(Body=(10, 0, 0), **shake),
                                     pose(Body=(10, 0, 0), **dict(shake, ElbowR=(-35, 0, 0)))))

    # Reactions.
    hands_up = mirror_arms(ArmL=(-20, 0, -165), ElbowL=(-15, 0, 0))
    c["shock"] = (0.3, True, loop(0.3, pose(hips=(0.02, 0.95, 0), Body=(-6, 0, 3), **hands_up),
                                  pose(hips=(-0.02, 0.96, 0), Body=(-6, 0, -3), **hands_up)))
    c["jump"] = (0.6, True, loop(0.6, pose(hips=(0, 0.95, 0), **hands_up),
                                 pose(hips=(0, 1.25, 0), LegL=(-30, 0, 0), LegR=(-30, 0, 0),
                                      KneeL=(60, 0, 0), KneeR=(60, 0, 0), **hands_up)))
    face = mirror_arms(ArmL=(-50, 25, 0), ElbowL=(-120, 0, 0))
    c["hands_to_face"] = (0.5, True, loop(0.5, pose(Body=(12, 0, 0), Head=(15, 0, 0), **face),
                                          pose(Body=(18, 0, 0), Head=(20, 0, 0), **face)))
    c["fall_back"] = (1.0, False, once(
        (0.0, stand),
        (0.35, pose(hips=(0, 0.7, -0.4), Hips=(-45, 0, 0), **hands_up)),
        (0.7, pose(hips=(0, 0.16, -1.0), Hips=(-90, 0, 0), LegL=(-30, 0, 0), LegR=(-10, 0, 0),
                   **hands_up)),
        (1.0, pose(hips=(0, 0.16, -1.0), Hips=(-90, 0, 0), LegL=(-20, 0, 0), **ARMS_DOWN))))
    c["fall_in_well"] = (1.2, False, once(
        (0.0, stand),
        (0.3, pose(hips=(0, 0.85, 0), **hands_up)),
        (1.2, pose(hips=(0, -1.6, 0), Head=(-30, 0, 0), **hands_up))))
    bend = dict(Body=(70, 0, 0), KneeL=(25, 0, 0), KneeR=(25, 0, 0), LegL=(-20, 0, 0),
                LegR=(-20, 0, 0), Head=(-30, 0, 0),
                **mirror_arms(ArmL=(-40, 10, 0), ElbowL=(-20, 0, 0)))
    lifted = dict(**mirror_arms(ArmL=(-45, 12, 0), ElbowL=(-60, 0, 0)))
    c["pick_up"] = (1.6, False, once((0.0, stand), (0.6, pose(hips=(0, 0.85, 0), **bend)),
                                     (0.9, pose(hips=(0, 0.85, 0), **bend)),
                                     (1.6, pose(**lifted))))
    dig_a = dict(bend, **mirror_arms(ArmL=(-60, 10, 0), ElbowL=(-10, 0, 0)))
    dig_b = dict(bend, **mirror_arms(ArmL=(-20, 10, 0), ElbowL=(-40, 0, 0)))
    c["dig"] = (0.8, True, loop(0.8, pose(hips=(0, 0.85, 0), **dig_a),
                                pose(hips=(0, 0.85, 0), **dig_b)))

    for name, (length, looping, keys, events) in reactions(stand, hands_up, bend, lifted, face,
                                                           dig_a, dig_b).items():
        c[name] = (length, looping, keys)
        CLIP_EVENTS[name] = events

    # One-shot attack: raise the right arm and bring it down in front of him.
    c["attack"] = (0.7, False, once(
        (0.0, stand),
        (0.25, pose(Body=(-8, -15, 0), ArmR=(-165, 0, 10), ElbowR=(-20, 0, 0), ArmL=(0, 0, -6))),
        (ATTACK_HIT, pose(Body=(18, 10, 0), ArmR=(-70, -10, 0), ElbowR=(-5, 0, 0),
                          ArmL=(-20, 0, -6))),
        (0.7, stand)))
    return c


# --- prank reactions ---------------------------------------------------------------------------
# Each prank's reaction is its own clip: the events that show, pass and drop its props sit at
# the frames where his hands reach them (clip seconds; slow motion stretches what follows).
# Poses are broad and held for at least half a second so they read from across a room.

def _shaking(start, end, period, a, b):
    """Keys alternating between two poses from start to end."""
    keys, t, i = [], start, 0
    while t < end - 1e-9:
        keys.append((round(t, 3), a if i % 2 == 0 else b))
        t += period / 2.0
        i += 1
    keys.append((end, a))
    return keys


def reactions(stand, hands_up, bend, lifted, face, dig_a, dig_b):
    r = {}
    crouch = (0, 0.85, 0)
    lying = dict(hips=(0, 0.16, -1.0), Hips=(-90, 0, 0))
    # Flat on his back, arms spread, dazed (the end of a fall, the punch and the shot).
    flat = pose(hips=lying["hips"], Hips=(-90, 0, 0), Head=(0, 0, 15), LegL=(-20, 0, 0),
                ArmL=(0, 0, -70), ArmR=(0, 0, 70))
    reeling = pose(hips=(0, 0.9, -0.25), Body=(-28, 0, 0), Head=(-40, 0, 0),
                   **mirror_arms(ArmL=(-10, 0, -120), ElbowL=(-10, 0, 0)))
    falling = pose(hips=(0, 0.6, -0.55), Hips=(-50, 0, 0), Head=(-20, 0, 0), **hands_up)

    # Lifting the gift and opening it: the glove punches him in slow motion and he falls back.
    # Bent over the table top, hands on the box (the gift stands 0.7 m before him).
    over_box = dict(Body=(38, 0, 0), Head=(-10, 0, 0), KneeL=(30, 0, 0), KneeR=(30, 0, 0),
                    LegL=(-25, 0, 0), LegR=(-25, 0, 0),
                    **mirror_arms(ArmL=(-35, 12, 0), ElbowL=(-15, 0, 0)))
    lid_off = dict(over_box, **mirror_arms(ArmL=(-110, 0, -30), ElbowL=(-20, 0, 0)))
    r["gift_open"] = (6.4, False, [
        (0.0, stand),
        (0.7, pose(hips=crouch, **over_box)),
        (1.0, pose(hips=crouch, **over_box)),
        (1.7, pose(Head=(20, 0, 0), **lifted)),
        (2.3, pose(Head=(15, 18, 12), **lifted)),
        (2.6, pose(Head=(15, -18, -12), **lifted)),
        (3.0, pose(hips=crouch, **over_box)),
        (3.4, pose(hips=crouch, **over_box)),
        (3.6, pose(hips=crouch, **lid_off)),
        (3.8, pose(hips=crouch, **lid_off)),
        (4.1, reeling),
        (4.4, reeling),
        (4.9, falling),
        (5.3, flat),
        (6.4, flat),
    ], [(0.95, "EnableGiftBox"), (3.0, "EnableGiftBox2"), (3.6, "OpenGiftBoxCap"),
        (3.7, "StartSloMo", 0.3), (3.8, "EnableGlove"), (3.8, "EnablePunchParticles"),
        (4.4, "EndSloMo", 1.0), (5.8, "HideAll")])

    # Rats in his bed: he leaps up, hands high, and hops from foot to foot.
    hop_a = pose(hips=(0, 1.2, 0), LegL=(-40, 0, 0), KneeL=(80, 0, 0), Body=(-6, 0, 0),
                 Head=(-20, 0, 0), **hands_up)
    hop_b = pose(hips=(0, 1.2, 0), LegR=(-40, 0, 0), KneeR=(80, 0, 0), Body=(-6, 0, 0),
                 Head=(-20, 0, 0), **hands_up)
    r["rat_hop"] = (1.2, True, loop(1.2, hop_a, pose(Head=(20, 0, 0), **hands_up), hop_b,
                                    pose(Head=(20, 0, 0), **hands_up)), [])

    # The skeleton: he jumps back, arms up before his face, and trembles.
    cower_a = pose(hips=(0, 0.82, -0.2), Body=(-15, 0, 0), Head=(10, 0, 0),
                   KneeL=(35, 0, 0), KneeR=(35, 0, 0), LegL=(-20, 0, 0), LegR=(-20, 0, 0), **face)
    cower_b = pose(hips=(0.02, 0.82, -0.2), Body=(-15, 0, 4), Head=(14, 0, 0),
                   KneeL=(35, 0, 0), KneeR=(35, 0, 0), LegL=(-20, 0, 0), LegR=(-20, 0, 0), **face)
    r["skeleton_scare"] = (4.0, False, [(0.0, stand), (0.3, pose(hips=(0, 1.15, -0.1), **hands_up)),
                                        (0.7, pose(hips=(0, 0.95, -0.3), **hands_up))]
                           + _shaking(1.0, 4.0, 0.2, cower_a, cower_b), [])

    # The battery's current: he stiffens, arms out, jolting, then slumps with stars round his head.
    jolt_a = pose(hips=(0.03, 0.98, 0), Body=(-10, 0, 6), Head=(-25, 0, 10),
                  **mirror_arms(ArmL=(0, 0, -95), ElbowL=(0, 0, 0)))
    jolt_b = pose(hips=(-0.03, 1.0, 0), Body=(-10, 0, -6), Head=(-25, 0, -10),
                  **mirror_arms(ArmL=(-10, 0, -80), ElbowL=(-20, 0, 0)))
    slump = seated(0.3, TUB_BACK, knee=30, Body=(-20, 0, 0), Head=(30, 0, 20),
                   **mirror_arms(ArmL=(0, 0, -30), ElbowL=(0, 0, 0)))
    r["battery_shock"] = (5.0, False, [(0.0, stand)] + _shaking(0.2, 3.0, 0.15, jolt_a, jolt_b)
                          + [(3.6, slump), (5.0, slump)], [(3.6, "ShowStars")])

    # Hair remover in the shampoo: he lathers his head, feels it bare, then clutches it.
    lather_a = pose(Head=(10, 0, 0), ArmR=(-150, 0, 25), ElbowR=(-120, 0, 0),
                    ArmL=(-150, 0, -25), ElbowL=(-120, 0, 0))
    lather_b = pose(Head=(14, 0, 0), ArmR=(-140, 0, 40), ElbowR=(-135, 0, 0),
                    ArmL=(-140, 0, -40), ElbowL=(-135, 0, 0))
    bottle = pose(Head=(10, 0, 0), ArmR=(-60, -20, 0), ElbowR=(-70, 0, 0), ArmL=(0, 0, -6))
    aghast = pose(hips=(0, 0.9, 0), Body=(-10, 0, 0), Head=(-20, 0, 0),
                  **mirror_arms(ArmL=(-160, 0, -40), ElbowL=(-110, 0, 0)))
    r["shampoo_wash"] = (6.0, False, [(0.0, stand), (0.4, bottle), (1.2, bottle)]
                         + _shaking(1.6, 4.0, 0.5, lather_a, lather_b)
                         + [(4.5, aghast), (6.0, aghast)], [(0.4, "ShowShampoo")])

    # The dye: he takes the bottle, passes it to his right hand, pours it on his hair and puts it back.
    reach = pose(Body=(20, 0, 0), ArmL=(-60, 10, 0), ElbowL=(-10, 0, 0), ArmR=(0, 0, 6))
    hold_l = pose(ArmL=(-50, 20, 0), ElbowL=(-70, 0, 0), ArmR=(-50, -20, 0), ElbowR=(-70, 0, 0))
    pour = pose(Head=(15, 0, 0), ArmR=(-160, 0, 15), ElbowR=(-40, 0, 0), ArmL=(0, 0, -6))
    r["dye_wash"] = (6.0, False, [(0.0, stand), (0.6, reach), (1.2, hold_l), (1.8, hold_l),
                                  (2.4, pour), (3.6, pour), (4.2, hold_l), (4.8, reach),
                                  (5.4, pose(Head=(-10, 0, 0), **face)), (6.0, pose(**face))],
                     [(0.6, "PickDye"), (1.5, "SwitchDyeToOtherHand"), (3.9, "SwitchDyeToOtherHand"),
                      (4.8, "DropDye")])

    # The tuned skateboard: it shoots off, he falls flat on his back and sees stars.
    r["skate_fall"] = (4.0, False, [(0.0, stand), (0.2, pose(Body=(-15, 0, 0), **hands_up)),
                                    (0.6, falling), (0.9, flat), (4.0, flat)],
                       [(0.0, "MoveSkateBoard"), (0.9, "ShowStars")])

    # Lighting a match at the cooker: the flame takes, he flicks the match, the fire flares and
    # he leaps back from it.
    strike_a = pose(Head=(20, 0, 0), ArmL=(-50, 20, 0), ElbowL=(-60, 0, 0),
                    ArmR=(-50, -25, 0), ElbowR=(-60, 0, 0))
    strike_b = pose(Head=(20, 0, 0), ArmL=(-50, 20, 0), ElbowL=(-60, 0, 0),
                    ArmR=(-45, -5, 0), ElbowR=(-75, 0, 0))
    flick = pose(Body=(10, 0, 0), ArmL=(-50, 20, 0), ElbowL=(-60, 0, 0),
                 ArmR=(-90, 0, 0), ElbowR=(-5, 0, 0))
    r["match_light"] = (5.0, False, [(0.0, stand), (0.3, pose(Head=(20, 0, 0), **ARMS_DOWN))]
                        + _shaking(0.6, 1.8, 0.4, strike_a, strike_b)
                        + [(2.0, flick), (2.4, flick), (2.8, pose(hips=(0, 1.15, -0.4), **hands_up)),
                           (3.3, pose(hips=(0, 0.9, -0.6), Body=(-12, 0, 0), **face)),
                           (5.0, pose(hips=(0, 0.9, -0.6), Body=(-12, 0, 0), **face))],
                        [(0.3, "EnableMatchBoxAndStick"), (1.8, "ThrowMatchStick"),
                         (3.4, "HideMatchBox")])

    # Chilli in the pie: one bite, then his mouth burns: he fans it and hops.
    fan_a = pose(Head=(-20, 0, 0), ArmR=(-100, -30, 0), ElbowR=(-60, 0, 0),
                 ArmL=(-100, 30, 0), ElbowL=(-60, 0, 0))
    fan_b = pose(hips=(0, 1.05, 0), Head=(-25, 0, 0), ArmR=(-80, -10, 20), ElbowR=(-90, 0, 0),
                 ArmL=(-80, 10, -20), ElbowL=(-90, 0, 0))
    bite = pose(Head=(10, 0, 0), ArmR=(-35, -20, 0), ElbowR=(-115, 0, 0), ArmL=(0, 0, -6))
    r["pie_burn"] = (2.4, True, [(0.0, bite), (0.6, pose(**face)), (0.9, fan_a), (1.2, fan_b),
                                 (1.5, fan_a), (1.8, fan_b), (2.1, pose(**face)), (2.4, bite)], [])

    # The cactus: he lifts the plant, carries it, puts it down by the hole, digs, and the crab
    # bites his right hand, then his left.
    carry = mirror_arms(ArmL=(-45, 10, 0), ElbowL=(-60, 0, 0))
    r["plant_pick"] = (2.0, False, [(0.0, stand), (0.6, pose(hips=crouch, **bend)),
                                    (0.9, pose(hips=crouch, **bend)), (1.6, pose(**carry)),
                                    (2.0, pose(**carry))], [(0.9, "EnablePlant")])
    shake_r_a = pose(Body=(0, -20, 0), Head=(0, -30, 0), ArmR=(-20, 0, 120), ElbowR=(-40, 0, 0),
                     ArmL=(0, 0, -6))
    shake_r_b = pose(Body=(0, -20, 0), Head=(0, -30, 0), ArmR=(-40, 0, 80), ElbowR=(-10, 0, 0),
                     ArmL=(0, 0, -6))
    shake_l_a = pose(Body=(0, 20, 0), Head=(0, 30, 0), ArmL=(-20, 0, -120), ElbowL=(-40, 0, 0),
                     ArmR=(0, 0, 6))
    shake_l_b = pose(Body=(0, 20, 0), Head=(0, 30, 0), ArmL=(-40, 0, -80), ElbowL=(-10, 0, 0),
                     ArmR=(0, 0, 6))
    r["dig_crab"] = (7.0, False, [(0.0, pose(**carry)), (0.5, pose(hips=crouch, **bend))]
                     + _shaking(0.8, 3.0, 0.8, pose(hips=crouch, **dig_a), pose(hips=crouch, **dig_b))
                     + _shaking(3.2, 5.0, 0.3, shake_r_a, shake_r_b)
                     + _shaking(5.2, 7.0, 0.3, shake_l_a, shake_l_b),
                     [(0.5, "UnParentPlant"), (3.2, "EnableCrabR"), (5.2, "EnableCrabL")])

    # Itch powder: he shakes the powder over himself, the rash comes up and he scratches.
    puff = pose(Body=(5, 0, 0), ArmR=(-150, 0, 10), ElbowR=(-30, 0, 0), ArmL=(0, 0, -6))
    puff_b = pose(Body=(5, 0, 0), ArmR=(-140, 0, 20), ElbowR=(-60, 0, 0), ArmL=(0, 0, -6))
    itch_a = pose(Body=(10, 0, 8), Head=(10, 20, 0), ArmR=(-40, 40, 0), ElbowR=(-120, 0, 0),
                  ArmL=(20, 0, -30), ElbowL=(-100, 0, 0), LegR=(-30, 0, 0), KneeR=(40, 0, 0))
    itch_b = pose(Body=(10, 0, -8), Head=(10, -20, 0), ArmL=(-40, -40, 0), ElbowL=(-120, 0, 0),
                  ArmR=(20, 0, 30), ElbowR=(-100, 0, 0), LegL=(-30, 0, 0), KneeL=(40, 0, 0))
    r["powder_itch"] = (8.0, False, [(0.0, stand)] + _shaking(0.4, 2.4, 0.5, puff, puff_b)
                        + _shaking(2.8, 8.0, 0.4, itch_a, itch_b),
                        [(0.4, "EnablePowder"), (2.4, "DisablePowder"), (2.8, "ChangedTextureToRashes")])

    # The fake ghost: he turns round, sees it, freezes with his arms up and shakes.
    r["ghost_scare"] = (4.0, False, [(0.0, stand), (0.6, pose(Body=(0, 40, 0), Head=(0, 50, 0), **ARMS_DOWN)),
                                     (1.0, pose(Body=(0, 40, 0), Head=(0, 50, 0), **ARMS_DOWN)),
                                     (1.3, pose(hips=(0, 1.15, -0.2), **hands_up))]
                        + _shaking(1.6, 4.0, 0.2, pose(hips=(0, 0.92, -0.3), Body=(-12, 0, 3), **hands_up),
                                   pose(hips=(0, 0.92, -0.3), Body=(-12, 0, -3), **hands_up)), [])

    # The loaded guns: he turns the gun over, passes it between his hands, looks into the barrel
    # and it goes off in his face; he falls back blackened.
    aim_r = pose(Head=(15, 0, 0), ArmR=(-60, -20, 0), ElbowR=(-50, 0, 0), ArmL=(0, 0, -6))
    aim_l = pose(Head=(15, 0, 0), ArmL=(-60, 20, 0), ElbowL=(-50, 0, 0), ArmR=(0, 0, 6))
    barrel = pose(Head=(10, 0, 0), ArmR=(-80, -25, 0), ElbowR=(-110, 0, 0), ArmL=(0, 0, -6))
    r["gun_backfire"] = (6.0, False, [(0.0, aim_r), (0.8, aim_r), (1.2, aim_l), (2.0, aim_l),
                                      (2.4, aim_r), (2.8, barrel), (3.4, barrel), (3.7, reeling),
                                      (4.3, falling), (4.7, flat), (6.0, flat)],
                         [(1.0, "ShiftGunInOtherHand"), (2.2, "ShiftGunInOtherHand"),
                          (3.4, "ChangeFaceAfterShoot")])
    return r


# Each Enemy_States value written to "Anim" plays one of the clips above.
STATE_CLIPS = {
    "IDLE": "idle", "Walk": "walk", "Work": "work", "Run": "run", "Sit": "sit",
    "Cleaning": "clean", "Searching": "search", "Clapping": "clap", "Eating": "eat",
    "PrepareClothes": "fold", "SleepOnChair": "doze", "LookYourSelf": "mirror", "Yelling": "yell",
    "Sleeping": "sleep", "RatReaction": "rat_hop", "PickGiftBox": "gift_open",
    "ScareFromFire": "match_light", "PickObject": "dye_wash", "SkateBoardFall": "skate_fall",
    "ScareFromSkeleton": "skeleton_scare", "ScareRun": "scare_run", "FellIntoWell": "fall_in_well",
    "SprinklePowder": "powder_itch", "pickPlant": "plant_pick", "DigHoleAndCrabBite": "dig_crab",
    "WalkingWithPlant": "carry_walk", "Shock": "battery_shock", "TakeBath": "bath",
    "LookInMirror": "shampoo_wash", "GunReaction": "gun_backfire", "PieReaction": "pie_burn",
    "SingingWalk": "singing_walk", "LookBehind": "ghost_scare",
}


# Gaits made by stride(): a foot lands at the start of the cycle (left) and halfway (right).
STRIDE_CLIPS = ("walk", "run", "singing_walk", "carry_walk", "scare_run")


# The face each played clip shows, as (clip second, face) changes from the first key: calm
# about his day, surprised when he has seen the player, gives chase or is frightened, in pain
# from the moment a prank hurts him. A clip not listed is calm throughout.
CLIP_FACES = {
    "run": [(0, "Surprised")], "attack": [(0, "Surprised")], "scare_run": [(0, "Surprised")],
    "yell": [(0, "Pain")],
    "skeleton_scare": [(0, "Surprised")], "ghost_scare": [(0, "Calm"), (0.6, "Surprised")],
    "gift_open": [(0, "Calm"), (3.6, "Surprised"), (3.9, "Pain")],
    "rat_hop": [(0, "Pain")],
    "match_light": [(0, "Calm"), (2.8, "Surprised")],
    "dye_wash": [(0, "Calm"), (5.4, "Surprised")],
    "skate_fall": [(0, "Surprised"), (0.9, "Pain")],
    "fall_in_well": [(0, "Surprised"), (0.9, "Pain")],
    "powder_itch": [(0, "Calm"), (2.8, "Pain")],
    "dig_crab": [(0, "Calm"), (3.2, "Pain")],
    "battery_shock": [(0, "Pain")],
    "shampoo_wash": [(0, "Calm"), (4.5, "Surprised")],
    "gun_backfire": [(0, "Calm"), (3.4, "Pain")],
    "pie_burn": [(0, "Pain")],
}
# How long a face change takes: the outgoing face shrinks to nothing as the next one grows.
FACE_SWITCH = 0.01


def _face_tracks(clip, length):
    changes = CLIP_FACES.get(clip, [(0, "Calm")])
    assert changes[0][0] == 0 and all(t < length for t, _ in changes), clip
    tracks = []
    for face in FACES:
        keys = []
        for i, (t, shown) in enumerate(changes):
            v = (1, 1, 1) if shown == face else (0, 0, 0)
            if i > 0:
                keys.append((round(t - FACE_SWITCH, 4), keys[-1][1]))
            keys.append((t, v))
        # A key between two of the same value adds nothing.
        keys = [k for i, k in enumerate(keys)
                if not (0 < i < len(keys) - 1 and keys[i - 1][1] == k[1] == keys[i + 1][1])]
        tracks.append({"path": FACE_PATH + face, "scale": _keys(keys)})
    return tracks


def _track(path, keys):
    rot = [(t, p["rot"][path]) for t, p in keys]
    track = {"path": path}
    if path == "Hips":
        pos = [(t, p["pos"]) for t, p in keys]
        track["position"] = _keys(pos)
    track["rotation"] = _keys(rot)
    return track


def _keys(timed):
    # A channel that never changes needs one key: it holds for the whole clip.
    if all(v == timed[0][1] for _, v in timed):
        timed = timed[:1]
    return [{"time": t, "value": list(v)} for t, v in timed]


def _event(time, op, value=None):
    e = {"time": time, "op": op}
    if value is not None:
        e["float"] = value
    return e


# When the attack's arm comes down in front of him.
ATTACK_HIT = 0.45


def animation():
    data = {
        "parameters": [{"name": "Anim", "type": "int", "default": 0},
                       {"name": "Attack", "type": "trigger"}],
        "bones": {"Head": "Hips/Body/Head"},
        "entry": "IDLE",
        "anyState": [{"to": "Attack", "conditions": [{"param": "Attack"}]}],
        "states": [],
        "clips": [],
    }
    for name, value in ENEMY_STATES:
        if name == "Attack":
            continue
        data["anyState"].append({"to": name, "conditions": [
            {"param": "Anim", "op": "equals", "value": value}]})
        data["states"].append({"name": name, "clip": STATE_CLIPS[name]})
    # The attack plays out, then hands back to whatever "Anim" selects (through IDLE).
    data["states"].append({"name": "Attack", "clip": "attack", "interruptible": False,
                           "transitions": [{"to": "IDLE", "exitTime": 1}]})
    played = set(STATE_CLIPS.values()) | {"attack"}
    assert set(CLIP_FACES) <= played, set(CLIP_FACES) - played
    for name, (length, looping, keys) in clips().items():
        if name not in played:
            continue  # a pose set only the reactions build on
        clip = {"name": name, "length": length}
        if looping:
            clip["loop"] = True
        clip["tracks"] = [_track(path, keys) for path in JOINTS] + _face_tracks(name, length)
        if name in STRIDE_CLIPS:
            # The body hands its events to the root, whose AlertComponent plays the step.
            clip["events"] = [{"time": t, "op": "playFootStepSound"} for t in (0, length / 2)]
        if name == "attack":
            # His arm comes down on the player: the view shakes under the hit overlay.
            clip["events"] = [{"time": ATTACK_HIT, "op": "ShowHit"}]
        if name == "sleep":
            # Asleep, his face takes the sleeping skin; any next state wakes it (the "Alert" body).
            clip["events"] = [{"time": 0, "op": "ChangeTextureToSleep"}]
        if CLIP_EVENTS.get(name):
            clip["events"] = [_event(*e) for e in CLIP_EVENTS[name]]
        data["clips"].append(clip)
    return data
