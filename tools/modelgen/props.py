"""The props of the pranks and of the survival night. Moving parts are named nodes with
clips: the gift's lid and glove, the match box's tray and the match's flame, the skateboard's
wheels, the crab's claws, the tin's and the book's lids, the rat's tail, the puppet's limbs."""

import math

from modelgen.build import Animation, Node, model, part, quat, swing


def gift_box():
    """The gift: box, lid (node Lid) and the glove on its spring (node Glove, folded inside).
    "Open" lifts the lid away; "Punch" springs the glove up and out."""
    def box(m):
        m.box("giftwrap", (0, 0.2, 0), (0.4, 0.4, 0.4))
        for rot in ((), [("y", 90)]):
            m.box("ribbon", (0, 0.2, 0), (0.08, 0.402, 0.402), rot=rot, faces="+x-x+z-z")

    def lid(m):
        m.box("gift_lid", (0, 0.03, 0), (0.43, 0.06, 0.43))
        m.box("ribbon", (0, 0.03, 0), (0.08, 0.062, 0.432))
        for a in (35, -35):
            m.sphere("ribbon", (0.06 * (1 if a > 0 else -1), 0.1, 0), (0.07, 0.04, 0.03), 6, 3,
                     rot=[("z", a)])

    def glove(m):
        for i in range(5):
            m.cylinder("spring", (0, 0.05 + i * 0.05, 0), 0.05, 0.015, 8)
        m.sphere("glove", (0, 0.36, 0), (0.13, 0.11, 0.12), 8, 5)
        m.sphere("glove", (0.1, 0.38, 0.06), (0.05, 0.04, 0.05), 6, 3)
        m.cylinder("glove", (0, 0.26, 0), 0.07, 0.06, 8)
    lid_node = part("Lid", lid, t=(0, 0.4, 0))
    glove_node = part("Glove", glove, t=(0, 0.05, 0), s=(1, 0.2, 1))
    root = model("GiftBox", box, [lid_node, glove_node])
    opening = Animation("Open")
    opening.channel("Lid", "translation", [0, 0.3, 0.6], [(0, 0.4, 0), (0.1, 0.7, 0),
                                                         (0.45, 0.3, 0.05)])
    opening.channel("Lid", "rotation", [0, 0.3, 0.6], [quat("z", 0), quat("z", -40),
                                                      quat("z", -80)])
    punch = Animation("Punch")
    punch.channel("Glove", "scale", [0, 0.12, 0.3], [(1, 0.2, 1), (1.1, 2.2, 1.1), (1, 1.8, 1)])
    punch.channel("Glove", "rotation", [0, 0.12, 0.3], [quat("x", 0), quat("x", 25),
                                                       quat("x", 18)])
    return root, [opening, punch]


def match_box():
    """The box's sleeve and its tray (node Tray), which "Open" slides out."""
    def sleeve(m):
        m.box("matchbox", (0, 0.015, 0), (0.1, 0.03, 0.06), faces="+y-y+z-z")
        m.box("match_head", (0, 0.0151, 0), (0.1, 0.0, 0.02), faces="+y")
        m.box("hob_ring", (0, 0.015, 0.0301), (0.09, 0.02, 0.0), faces="+z")

    def tray(m):
        m.box("wood_painted", (0, 0.013, 0), (0.096, 0.026, 0.056), faces="-y+x-x+z-z")
        for i in range(5):
            z = -0.02 + i * 0.01
            m.box("wood_light", (0, 0.026, z), (0.08, 0.005, 0.005))
            m.box("match_head", (0.042, 0.026, z), (0.01, 0.008, 0.008))
    root = model("MatchBox", sleeve, [part("Tray", tray, t=(0, 0.002, 0))])
    a = Animation("Open")
    a.channel("Tray", "translation", [0, 0.4], [(0, 0.002, 0), (0.06, 0.002, 0)])
    return root, [a]


def match():
    """A match with its flame (node Flame, scale 0 until "Light" grows it)."""
    def stick(m):
        m.box("wood_light", (0, 0.04, 0), (0.005, 0.08, 0.005))
        m.sphere("match_head", (0, 0.084, 0), (0.006, 0.009, 0.006), 6, 3)

    def flame(m):
        m.lathe("flame", [(0.0, 0.0), (0.012, 0.01), (0.01, 0.025), (0.0, 0.045)], segments=6)
    root = model("Match", stick, [part("Flame", flame, t=(0, 0.085, 0), s=(0, 0, 0))])
    a = Animation("Light")
    a.channel("Flame", "scale", [0, 0.15, 0.3, 0.45], [(0, 0, 0), (1.3, 1.3, 1.3), (0.9, 1.1, 0.9),
                                                       (1, 1, 1)])
    return root, [a]


def skateboard():
    """Deck, trucks and four wheels (WheelFL, WheelFR, WheelBL, WheelBR); "Roll" spins them."""
    def deck(m):
        m.box("deck", (0, 0.1, 0), (0.2, 0.015, 0.62))
        for sz in (-1, 1):
            m.box("deck", (0, 0.115, sz * 0.34), (0.2, 0.015, 0.08), rot=[("x", sz * 18)])
            m.box("steel", (0, 0.07, sz * 0.22), (0.16, 0.03, 0.04))
            m.box("black", (0, 0.108, 0), (0.19, 0.0, 0.6), faces="+y")

    def wheel(m):
        m.cylinder("wheel", (0, 0, 0), 0.028, 0.03, 8, rot=[("z", 90)])
    wheels = [part("Wheel" + n, wheel, t=(sx * 0.085, 0.03, sz * 0.22))
              for n, sx, sz in (("FL", -1, 1), ("FR", 1, 1), ("BL", -1, -1), ("BR", 1, -1))]
    root = model("Skateboard", deck, wheels)
    a = Animation("Roll")
    for w in wheels:
        a.channel(w.name, "rotation", [0, 0.25, 0.5], [quat("x", 0), quat("x", 180),
                                                       quat("x", 359)])
    return root, [a]


def gun():
    """A revolver along +z: barrel, cylinder (node Drum, which "Load" turns), grip, trigger."""
    def body(m):
        m.cylinder("gunmetal", (0, 0.06, 0.1), 0.012, 0.16, 8, rot=[("x", 90)])
        m.box("gunmetal", (0, 0.06, 0.02), (0.03, 0.045, 0.06))
        m.box("wood_dark", (0, 0.0, -0.025), (0.028, 0.09, 0.035), rot=[("x", -18)])
        m.box("gunmetal", (0, 0.022, 0.025), (0.006, 0.03, 0.006), rot=[("x", 20)])
        m.box("gunmetal", (0, 0.08, 0.17), (0.004, 0.012, 0.008))

    def drum(m):
        m.cylinder("gunmetal", (0, 0, 0), 0.022, 0.04, 6, rot=[("x", 90)], smooth=False)
    root = model("Gun", body, [part("Drum", drum, t=(0, 0.06, 0.03))])
    a = Animation("Load")
    a.channel("Drum", "rotation", [0, 0.3], [quat("z", 0), quat("z", 60)])
    return root, [a]


def cactus():
    def fill(m):
        m.lathe("terracotta", [(0.08, 0), (0.11, 0.16), (0.12, 0.18)], segments=10)
        m.disc("soil", 0.11, 0.17, 1, 10, _place())
        m.lathe("cactus", [(0.06, 0.16), (0.065, 0.3), (0.055, 0.46), (0.0, 0.5)], segments=8)
        for sx, y in ((1, 0.3), (-1, 0.36)):
            m.cylinder("cactus", (sx * 0.08, y, 0), 0.025, 0.06, 6, rot=[("z", 90)])
            m.lathe("cactus", [(0.028, 0), (0.025, 0.1), (0.0, 0.12)], (sx * 0.11, y, 0), 6)
        m.sphere("flower_red", (0, 0.5, 0), (0.025, 0.015, 0.025), 6, 3)
    return model("Cactus", fill)


def _place():
    from modelgen.mesh import Placement
    return Placement()


def crab():
    """A crab: shell, eight legs, and the claws ClawL and ClawR that "Snap" opens and shuts."""
    def body(m):
        m.sphere("crab", (0, 0.04, 0), (0.08, 0.035, 0.06), 8, 4)
        for sx in (-1, 1):
            for i in range(4):
                m.box("crab", (sx * 0.09, 0.025, -0.03 + i * 0.02), (0.08, 0.008, 0.008),
                      rot=[("z", sx * -30), ("y", sx * (i - 1.5) * 15)])
            m.cylinder("crab", (sx * 0.02, 0.08, 0.05), 0.004, 0.03, 4)
            m.sphere("pupil", (sx * 0.02, 0.097, 0.05), (0.008,) * 3, 6, 3)

    def claw(sign):
        def fill(m):
            m.box("crab", (sign * 0.02, 0, 0.02), (0.015, 0.015, 0.05))
            m.sphere("crab", (sign * 0.03, 0, 0.06), (0.025, 0.015, 0.03), 6, 3)
        return fill
    claws = [part("ClawL", claw(-1), t=(-0.06, 0.04, 0.04)),
             part("ClawR", claw(1), t=(0.06, 0.04, 0.04))]
    a = Animation("Snap")
    a.channel("ClawL", "rotation", [0, 0.15, 0.3], [quat("y", 0), quat("y", 25), quat("y", 0)])
    a.channel("ClawR", "rotation", [0, 0.15, 0.3], [quat("y", 0), quat("y", -25), quat("y", 0)])
    return model("Crab", body, claws), [a]


def bottle(name, body_mat, cap_mat, label_mat, height=0.2, radius=0.04, neck=0.015):
    def fill(m):
        h = height
        m.lathe(body_mat, [(radius * 0.9, 0), (radius, 0.01), (radius, h * 0.7),
                           (neck, h * 0.85), (neck, h)], segments=10)
        m.cylinder(label_mat, (0, h * 0.38, 0), radius + 0.002, h * 0.36, 10)
        m.cylinder(cap_mat, (0, h + 0.015, 0), neck + 0.004, 0.03, 8)
    return model(name, fill)


def powder_tin():
    """The talcum tin; its lid (node Lid) twists off with "Open"."""
    def body(m):
        m.cylinder("tin", (0, 0.07, 0), 0.04, 0.14, 10)
        m.cylinder("label_pink", (0, 0.075, 0), 0.0415, 0.07, 10)

    def lid(m):
        m.lathe("cap_white", [(0.042, 0.0), (0.042, 0.012), (0.02, 0.02), (0.0, 0.022)],
                segments=10)
    root = model("PowderTin", body, [part("Lid", lid, t=(0, 0.14, 0))])
    a = Animation("Open")
    a.channel("Lid", "translation", [0, 0.4], [(0, 0.14, 0), (0.02, 0.2, 0)])
    a.channel("Lid", "rotation", [0, 0.4], [quat("y", 0), quat("y", 120)])
    return root, [a]


def battery():
    def fill(m):
        m.cylinder("battery", (0, 0.03, 0), 0.017, 0.06, 10)
        m.cylinder("battery_band", (0, 0.045, 0), 0.0175, 0.02, 10)
        m.cylinder("chrome", (0, 0.063, 0), 0.006, 0.006, 6)
    return model("Battery", fill)


def rat():
    """A rat: body, head with ears and whiskers, and a tail in two pieces (Tail, TailTip) that
    "Scurry" swishes."""
    def body(m):
        m.sphere("rat_fur", (0, 0.045, 0), (0.045, 0.04, 0.08), 8, 5)
        m.sphere("rat_fur", (0, 0.05, 0.08), (0.03, 0.028, 0.04), 8, 4)
        m.sphere("rat_pink", (0, 0.047, 0.12), (0.008,) * 3, 5, 3)
        for sx in (-1, 1):
            m.sphere("rat_pink", (sx * 0.022, 0.08, 0.07), (0.016, 0.016, 0.005), 6, 3)
            m.sphere("pupil", (sx * 0.016, 0.06, 0.1), (0.005,) * 3, 5, 3)
            for sz in (-0.04, 0.04):
                m.box("rat_pink", (sx * 0.03, 0.008, sz), (0.012, 0.016, 0.02))
            m.box("string", (sx * 0.02, 0.05, 0.12), (0.04, 0.001, 0.001), rot=[("y", sx * 15)])

    def tail(m):
        m.cylinder("rat_pink", (0, 0, -0.04), 0.006, 0.08, 5, rot=[("x", 90)], top=0.004)

    def tip(m):
        m.cylinder("rat_pink", (0, 0, -0.035), 0.004, 0.07, 5, rot=[("x", 90)], top=0.001)
    tail_node = part("Tail", tail, t=(0, 0.04, -0.075),
                     children=[part("TailTip", tip, t=(0, 0, -0.08))])
    a = Animation("Scurry")
    a.channel("Tail", "rotation", [0, 0.2, 0.4], [quat("y", -20), quat("y", 20), quat("y", -20)])
    a.channel("TailTip", "rotation", [0, 0.2, 0.4], [quat("y", 25), quat("y", -25),
                                                     quat("y", 25)])
    return model("Rat", body, [tail_node]), [a]


def skeleton():
    """A standing skeleton with the same joint names as the neighbour's figure (Hips, Body,
    Head, ArmL/ArmR with ElbowL/ElbowR, LegL/LegR with KneeL/KneeR); "Rattle" shakes it."""
    def pelvis(m):
        m.box("bone", (0, 0, 0), (0.28, 0.1, 0.14), taper=0.7)

    def body(m):
        m.cylinder("bone", (0, 0.25, -0.03), 0.025, 0.5, 6)
        for i in range(5):
            y = 0.2 + i * 0.07
            m.lathe("bone", [(0.12, -0.01), (0.14, 0.0), (0.12, 0.01)], (0, y, 0), 8,
                    squash=(1.0, 0.6))
        m.box("bone", (0, 0.58, 0), (0.4, 0.03, 0.06))

    def skull(m):
        m.sphere("bone", (0, 0.14, 0), (0.11, 0.12, 0.12), 8, 5)
        m.box("bone", (0, 0.04, 0.05), (0.1, 0.06, 0.08))
        for sx in (-1, 1):
            m.sphere("pupil", (sx * 0.045, 0.15, 0.1), (0.03, 0.03, 0.02), 6, 3)
        m.box("pupil", (0, 0.1, 0.118), (0.02, 0.03, 0.0), faces="+z")
        for i in range(5):
            m.box("pupil", (-0.036 + i * 0.018, 0.05, 0.091), (0.003, 0.03, 0.0), faces="+z")

    def bone(length, r=0.018):
        def fill(m):
            m.cylinder("bone", (0, -length / 2, 0), r, length, 6)
            m.sphere("bone", (0, -length, 0), (r * 1.5,) * 3, 6, 3)
        return fill

    def limb(side, x, upper, lower, pivot_y, joint):
        lower_node = part(joint + side, bone(lower), t=(0, -upper, 0))
        return part(("Arm" if joint == "Elbow" else "Leg") + side, bone(upper), t=(x, pivot_y, 0),
                    children=[lower_node])
    head = part("Head", skull, t=(0, 0.62, 0))
    torso = part("Body", body, t=(0, 0.05, 0), children=[
        head, limb("L", -0.21, 0.3, 0.3, 0.56, "Elbow"), limb("R", 0.21, 0.3, 0.3, 0.56, "Elbow")])
    hips = part("Hips", pelvis, t=(0, 0.95, 0), children=[
        torso, limb("L", -0.1, 0.45, 0.45, -0.02, "Knee"),
        limb("R", 0.1, 0.45, 0.45, -0.02, "Knee")])
    root = Node("Skeleton", children=[hips])
    a = Animation("Rattle")
    a.channel("Head", "rotation", [0, 0.1, 0.2, 0.3], [quat("z", 0), quat("z", 12), quat("z", -12),
                                                       quat("z", 0)])
    a.channel("ElbowL", "rotation", [0, 0.15, 0.3], [quat("x", 0), quat("x", -60), quat("x", 0)])
    a.channel("ElbowR", "rotation", [0, 0.15, 0.3], [quat("x", -60), quat("x", 0), quat("x", -60)])
    return root, [a]


def ghost_sheet():
    """A sheet thrown over someone: a draped bell with eye holes; "Float" bobs it."""
    def fill(m):
        prof = [(0.44, 0.0), (0.42, 0.1), (0.36, 0.5), (0.3, 1.0), (0.27, 1.4), (0.24, 1.6),
                (0.16, 1.72), (0.0, 1.75)]
        m.lathe("ghost", prof, segments=12, smooth=False)
        for sx in (-1, 1):
            m.sphere("pupil", (sx * 0.08, 1.52, 0.235), (0.04, 0.055, 0.02), 6, 3)
        m.sphere("pupil", (0, 1.38, 0.262), (0.04, 0.03, 0.02), 6, 3)
    root = Node("GhostSheet", children=[part("Sheet", fill)])
    a = Animation("Float")
    a.channel("Sheet", "translation", [0, 1, 2], [(0, 0, 0), (0, 0.1, 0), (0, 0, 0)])
    return root, [a]


def pie():
    def fill(m):
        m.lathe("steel", [(0.1, 0), (0.13, 0.04), (0.14, 0.042)], segments=12)
        m.cylinder("pie_filling", (0, 0.038, 0), 0.125, 0.01, 12)
        m.lathe("pie_crust", [(0.125, 0.04), (0.14, 0.05), (0.135, 0.06), (0.12, 0.05)],
                segments=12)
        for i in range(5):
            off = -0.08 + i * 0.04
            m.box("pie_crust", (off, 0.047, 0), (0.015, 0.01, 0.24 - abs(off)))
            m.box("pie_crust", (0, 0.049, off), (0.24 - abs(off), 0.01, 0.015))
    return model("Pie", fill)


def spade():
    def fill(m):
        m.cylinder("wood_light", (0, 0.55, 0), 0.016, 0.7, 6)
        m.box("wood_light", (0, 0.95, 0), (0.12, 0.025, 0.025))
        for x in (-0.06, 0.06):
            m.box("wood_light", (x, 0.93, 0), (0.02, 0.06, 0.025))
        m.cylinder("steel", (0, 0.2, 0), 0.02, 0.1, 6)
        m.box("steel", (0, 0.1, 0), (0.18, 0.22, 0.01), taper=1.0)
        m.lathe("steel", [(0.0, -0.03), (0.09, 0.0)], (0, 0, 0), 4, squash=(1.0, 0.06),
                smooth=False)
    return model("Spade", fill)


def spell_book():
    """A thick book with a glowing rune; its front cover (node Cover) opens with "Open"."""
    def body(m):
        m.box("leather", (0, 0.01, 0), (0.2, 0.02, 0.28))
        m.box("book_page", (0.005, 0.04, 0), (0.19, 0.04, 0.27))
        m.box("leather", (-0.1, 0.035, 0), (0.02, 0.07, 0.28))

    def cover(m):
        m.box("leather", (0.1, 0.01, 0), (0.2, 0.02, 0.28))
        m.box("rune", (0.1, 0.021, 0), (0.08, 0.0, 0.1), faces="+y")
        for sz in (-1, 1):
            m.box("brass", (0.19, 0.011, sz * 0.13), (0.03, 0.022, 0.03))
    root = model("SpellBook", body, [part("Cover", cover, t=(-0.1, 0.06, 0))])
    return root, [swing("Open", "Cover", "z", 170, 0.8)]


def puppet():
    """A marionette: a cloth doll (Body, Head, ArmL, ArmR, LegL, LegR) under its control bar
    (node Control), strings included; "Dance" jerks its limbs."""
    def control(m):
        m.box("wood_mid", (0, 0, 0), (0.3, 0.02, 0.03))
        m.box("wood_mid", (0, 0, 0), (0.03, 0.02, 0.2))
        for x in (-0.14, 0.14):
            m.cylinder("string", (x, -0.3, 0), 0.001, 0.6, 3)
        m.cylinder("string", (0, -0.19, 0.09), 0.001, 0.38, 3)

    def torso(m):
        m.cylinder("puppet_cloth", (0, 0.0, 0), 0.05, 0.14, 8, top=0.035)

    def head(m):
        m.sphere("skin", (0, 0.04, 0), (0.045, 0.05, 0.045), 8, 5)
        for sx in (-1, 1):
            m.sphere("pupil", (sx * 0.016, 0.05, 0.04), (0.007,) * 3, 5, 3)
            m.sphere("blush", (sx * 0.028, 0.03, 0.034), (0.009, 0.007, 0.004), 5, 3)
        m.sphere("hair", (0, 0.07, -0.01), (0.048, 0.03, 0.046), 8, 3)

    def limb(length, mat):
        def fill(m):
            m.cylinder(mat, (0, -length / 2, 0), 0.014, length, 6)
        return fill
    body = part("Body", torso, t=(0, 0.2, 0), children=[
        part("Head", head, t=(0, 0.08, 0)),
        part("ArmL", limb(0.12, "puppet_cloth"), t=(-0.055, 0.05, 0)),
        part("ArmR", limb(0.12, "puppet_cloth"), t=(0.055, 0.05, 0)),
        part("LegL", limb(0.14, "trousers"), t=(-0.025, -0.07, 0)),
        part("LegR", limb(0.14, "trousers"), t=(0.025, -0.07, 0))])
    ctl = part("Control", control, t=(0, 0.8, 0))
    root = Node("Puppet", children=[body, ctl])
    a = Animation("Dance")
    a.channel("ArmL", "rotation", [0, 0.25, 0.5], [quat("z", -20), quat("z", -110),
                                                   quat("z", -20)])
    a.channel("ArmR", "rotation", [0, 0.25, 0.5], [quat("z", 110), quat("z", 20), quat("z", 110)])
    a.channel("LegL", "rotation", [0, 0.25, 0.5], [quat("x", 0), quat("x", -40), quat("x", 0)])
    a.channel("Body", "translation", [0, 0.25, 0.5], [(0, 0.2, 0), (0, 0.24, 0), (0, 0.2, 0)])
    return root, [a]


def keys():
    def fill(m):
        m.lathe("brass", [(0.025, -0.003), (0.03, 0.0), (0.025, 0.003)], segments=10)
        for i, (a, mat) in enumerate(((20, "brass"), (-35, "chrome"))):
            r = math.radians(a)
            c, s = math.sin(r), math.cos(r)
            m.cylinder(mat, (c * 0.045, 0, s * 0.045), 0.012, 0.004, 8)
            m.box(mat, (c * 0.085, 0, s * 0.085), (0.008, 0.003, 0.06), rot=[("y", a)])
            m.box(mat, (c * 0.1 + 0.008, 0, s * 0.1), (0.008, 0.003, 0.01), rot=[("y", a)])
    return model("Keys", fill)


def rat_box(open_=False):
    """The rats' crate, 0.5 x 0.3 x 0.35 m, slatted, its lid on; tipped on its side and the lid
    beside it once the rats are out."""
    def fill(m):
        if open_:
            m.box("wood_dark", (0, 0.175, -0.14), (0.5, 0.35, 0.02))
            for sx in (-1, 1):
                m.box("wood_dark", (sx * 0.24, 0.175, 0), (0.02, 0.35, 0.3))
            m.box("wood_dark", (0, 0.01, 0), (0.5, 0.02, 0.3))
            m.box("wood_dark", (0, 0.34, 0), (0.5, 0.02, 0.3))
            m.box("black", (0, 0.175, -0.129), (0.46, 0.31, 0.0), faces="+z")
            m.box("wood_light", (0.2, 0.01, 0.35), (0.52, 0.02, 0.37))
            return
        for y in (0.04, 0.15, 0.26):
            m.box("wood_dark", (0, y, 0), (0.5, 0.08, 0.35), faces="+x-x+z-z")
        m.box("wood_dark", (0, 0.15, 0), (0.48, 0.3, 0.33), faces="-y")
        m.box("black", (0, 0.15, 0), (0.49, 0.29, 0.34), faces="+x-x+z-z")
        m.box("wood_light", (0, 0.31, 0), (0.52, 0.02, 0.37))
        for sx in (-1, 1):
            m.box("wood_mid", (sx * 0.23, 0.15, 0.18), (0.04, 0.3, 0.01), faces="+z")
    return model("RatBoxOpen" if open_ else "RatBox", fill)


def pieces():
    out = {"props/" + n: f for n, f in (
        ("gift_box", gift_box), ("match_box", match_box), ("match", match),
        ("skateboard", skateboard), ("gun", gun), ("crab", crab), ("powder_tin", powder_tin),
        ("rat", rat), ("skeleton", skeleton), ("ghost_sheet", ghost_sheet),
        ("spell_book", spell_book), ("puppet", puppet))}
    for n, f in (("rat_box", rat_box), ("rat_box_open", lambda: rat_box(True)),
                 ("cactus", cactus), ("battery", battery), ("pie", pie), ("spade", spade),
                 ("keys", keys),
                 ("shampoo", lambda: bottle("Shampoo", "shampoo", "cap_white", "cap_white", 0.22,
                                            0.045, 0.02)),
                 ("dye", lambda: bottle("Dye", "dye", "black", "label_pink", 0.16, 0.035, 0.012)),
                 ("chilli_sauce", lambda: bottle("ChilliSauce", "sauce", "cap_white", "gift_lid",
                                                 0.18, 0.03, 0.01))):
        out["props/" + n] = lambda f=f: (f(), [])
    return out
