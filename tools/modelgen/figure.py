"""The neighbour as a jointed figure. Joints carry the names and rest positions of the game's
neighbour prefab (tools/contentgen/neighbour.py), so the animation states that turn those
joints can drive the model's nodes directly:

    Neighbour
      Hips (0.95 m up)  Pelvis
        Body            Torso, Belly
          Head          Skull, Hair, Nose, Ears, Face
            Face        FaceCalm, FaceSurprised, FacePain (one shown at a time)
          ArmL, ArmR    UpperArmL/R; ElbowL/R with ForearmL/R; HandL/R with FistL/R
        LegL, LegR      ThighL/R; KneeL/R with ShinL/R and FootL/R

Each face node holds its own eyes, brows and mouth; the two not shown have scale 0. The clips
"Calm", "Surprised" and "Pain" switch between them (step keys), so a plain glTF player poses the
face as well as a loader that switches the nodes by name."""

from modelgen.build import Animation, Node, part

FACES = ("Calm", "Surprised", "Pain")


def _face(kind):
    def fill(m):
        z = 0.13
        for sx in (-1, 1):
            x = sx * 0.055
            if kind == "Pain":
                # Eyes screwed shut: two slanted strokes each, brows knotted down to the nose.
                for a in (25, -25):
                    m.box("pupil", (x, 0.17, z + 0.005), (0.05, 0.012, 0.01),
                          rot=[("z", sx * a)])
                m.box("hair", (sx * 0.05, 0.215, z), (0.07, 0.018, 0.02), rot=[("z", sx * -25)])
            else:
                big = kind == "Surprised"
                m.sphere("eye_white", (x, 0.17, z - 0.005), (0.03, 0.04 if big else 0.028, 0.02),
                         8, 4)
                m.sphere("pupil", (x, 0.17, z + 0.012), (0.012 if big else 0.014,) * 3, 6, 3)
                lift, tilt = (0.25, 0) if big else (0.215, sx * 8)
                m.box("hair", (x, lift, z), (0.07, 0.018, 0.02), rot=[("z", tilt)])
        mz = z + 0.01
        if kind == "Calm":
            m.box("mouth", (0, 0.085, mz), (0.08, 0.012, 0.02), rot=[("z", -4)])
        elif kind == "Surprised":
            m.sphere("mouth", (0, 0.08, mz), (0.03, 0.04, 0.02), 8, 4)
        else:
            m.box("mouth", (0, 0.08, mz), (0.1, 0.035, 0.02))
            m.box("eye_white", (0, 0.087, mz + 0.011), (0.085, 0.01, 0.0), faces="+z")
            for sx in (-1, 1):
                m.sphere("blush", (sx * 0.09, 0.12, z - 0.02), (0.025, 0.015, 0.01), 6, 3)
    return fill


def _head():
    def skull(m):
        m.sphere("skin", (0, 0.15, 0), (0.14, 0.16, 0.145), 10, 6)
        m.sphere("skin", (0, 0.07, 0.03), (0.12, 0.08, 0.11), 10, 4)
        m.sphere("skin", (0, 0.12, 0.15), (0.028, 0.04, 0.035), 6, 4)
        for sx in (-1, 1):
            m.sphere("skin", (sx * 0.14, 0.15, 0), (0.02, 0.04, 0.03), 6, 3)

    def hair(m):
        m.sphere("hair", (0, 0.22, -0.03), (0.15, 0.1, 0.14), 10, 4)
        for sx in (-1, 1):
            m.box("hair", (sx * 0.13, 0.17, -0.04), (0.04, 0.1, 0.12))
        m.box("hair", (0, 0.11, 0.12), (0.1, 0.02, 0.03))
    faces = [part("Face" + k, _face(k), s=None if k == "Calm" else (0, 0, 0)) for k in FACES]
    return Node("Head", t=(0, 0.66, 0), children=[
        part("Skull", skull), part("Hair", hair), Node("Face", children=faces)])


def _arm(side, x):
    def upper(m):
        m.cylinder("shirt", (0, -0.15, 0), 0.065, 0.32, 8, top=0.075)
        m.sphere("shirt", (0, 0, 0), (0.075, 0.07, 0.075), 8, 4)

    def fore(m):
        m.cylinder("shirt", (0, -0.06, 0), 0.058, 0.12, 8)
        m.cylinder("skin", (0, -0.2, 0), 0.042, 0.2, 8, top=0.052)

    def fist(m):
        m.sphere("skin", (0, -0.04, 0), (0.05, 0.06, 0.04), 8, 4)
        m.sphere("skin", (-0.045 if side == "R" else 0.045, -0.02, 0.02), (0.015, 0.03, 0.015),
                 6, 3)
    hand = Node("Hand" + side, t=(0, -0.32, 0), children=[part("Fist" + side, fist)])
    elbow = Node("Elbow" + side, t=(0, -0.31, 0), children=[part("Forearm" + side, fore), hand])
    return Node("Arm" + side, t=(x, 0.58, 0), children=[part("UpperArm" + side, upper), elbow])


def _leg(side, x):
    def thigh(m):
        m.cylinder("trousers", (0, -0.22, 0), 0.075, 0.46, 8, top=0.09)

    def shin(m):
        m.cylinder("trousers", (0, -0.21, 0), 0.065, 0.44, 8, top=0.07)

    def foot(m):
        m.box("shoes", (0, -0.45, 0.05), (0.12, 0.08, 0.27), taper=0.85)
        m.box("black", (0, -0.485, 0.05), (0.125, 0.015, 0.275))
    knee = Node("Knee" + side, t=(0, -0.45, 0), children=[
        part("Shin" + side, shin), part("Foot" + side, foot)])
    return Node("Leg" + side, t=(x, 0, 0), children=[part("Thigh" + side, thigh), knee])


def neighbour():
    def pelvis(m):
        m.box("trousers", (0, 0.02, 0), (0.4, 0.2, 0.27), taper=1.05)
        m.box("leather", (0, 0.11, 0), (0.41, 0.04, 0.28))
        m.box("brass", (0, 0.11, 0.142), (0.06, 0.035, 0.0), faces="+z")

    def torso(m):
        m.lathe("shirt", [(0.18, 0.1), (0.22, 0.25), (0.21, 0.42), (0.2, 0.56), (0.1, 0.64),
                          (0.06, 0.66)], segments=10, squash=(1.0, 0.72))
        m.lathe("vest", [(0.185, 0.12), (0.225, 0.25), (0.215, 0.42), (0.205, 0.5)],
                segments=10, squash=(1.0, 0.74), smooth=True)
        m.sphere("shirt", (0, 0.22, 0.06), (0.21, 0.18, 0.17), 10, 5)
        m.cylinder("skin", (0, 0.66, 0), 0.055, 0.08, 8)
        for i in range(3):
            m.sphere("brass", (0, 0.44 - i * 0.1, 0.165 + 0.012 * (i == 2)), (0.012,) * 3, 5, 3)
    body = Node("Body", children=[
        part("Torso", torso), _head(), _arm("L", -0.29), _arm("R", 0.29)])
    hips = Node("Hips", t=(0, 0.95, 0), children=[
        part("Pelvis", pelvis), body, _leg("L", -0.12), _leg("R", 0.12)])
    root = Node("Neighbour", children=[hips])
    clips = []
    for shown in FACES:
        a = Animation(shown)
        for k in FACES:
            v = (1, 1, 1) if k == shown else (0, 0, 0)
            a.channel("Face" + k, "scale", [0.0], [v], "STEP")
        clips.append(a)
    return root, clips


def pieces():
    return {"characters/neighbour": neighbour}
