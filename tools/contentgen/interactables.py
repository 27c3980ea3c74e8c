"""The prank tools of a level and where they are set up: the pick-up volume with its
interactable, the target volume with its placer, the marker meshes over both, the prank object
the placer switches on (with the volume the neighbour walks into afterwards), and the level's
own overlay canvas for the first level's lessons.

Interactables of a level leave `interactionBtn` empty: a level template cannot name the
gameplay scene's objects, so each takes the HUD's interaction button when it starts."""

from contentgen.scene import box_collider, obj, part, sphere_collider

MARKER_SIZE = 0.1
MARKER_SPIN = 120  # degrees a second
# The tool's outline while it waits to be picked up: up to this wide (metres), breathing in and
# out once every two seconds.
TOOL_OUTLINE = 0.03


def tool_outline():
    return {"type": "ChangeOutlineScript", "shouldAnimate": True, "speed": TOOL_OUTLINE,
            "limit": TOOL_OUTLINE}
LESSON_TEXT_SIZE = 30


def marker(name, position, active=True, radar=False):
    """A small gem that shows where to go next, spinning and pulsing so it catches the eye; the
    pulse widens and heightens it in its own spinning frame, so it never wobbles. With `radar`
    it is a point on the radar too."""
    return obj(name, position=position, active=active, components=[
        {"type": "Rotate", "rotateAngle": [0, MARKER_SPIN, 0], "speed": 1}]
        + ([{"type": "MiniMapMarker", "color": [1.0, 0.85, 0.3, 1.0]}] if radar else []),
        children=[
        obj("Pulse", components=[{"type": "ScaleAnim"}], children=[
            part("Gem", "Box", (0, 0, 0), (MARKER_SIZE,) * 3, "gift", rotation=(45, 0, 45))])])


def pickup_volume(name, at, size, component, active=True):
    """The volume the player's camera walks into to pick a tool up; `at` is (x, z) on the
    floor, `size` (w, h, d)."""
    w, h, d = size
    return obj(name, position=(at[0], 0, at[1]), active=active, components=[
        box_collider((w, h, d), (0, h / 2.0, 0), trigger=True), component])


def target_volume(name, at, radius, height, component, children=(), active=True):
    """The sphere around a target the camera reaches when standing at it; `at` is (x, y, z)
    of the target's top, `height` the sphere's centre above it. A placing lesson starts for
    whatever moves in and then switches its sphere off, so the sphere hangs above head height:
    the camera, 0.1 m above the top of the player's body, reaches it a step before the body."""
    return obj(name, position=at, active=active, components=[
        sphere_collider(radius, (0, height, 0), trigger=True), component],
        children=list(children))


def level_end_volume(name, path, offset, size=(1.4, 2.0, 1.4), time=4.0):
    """Where the neighbour's route takes him once the prank is set up; `offset` is the floor
    point relative to the prank object, which stands `-offset[1]` above the floor. He yells a
    second after walking in and the level is won `time` seconds after; `path` is the volume's
    object path in its level."""
    return obj(name, position=offset, components=[
        box_collider(size, (0, size[1] / 2.0, 0), trigger=True),
        {"type": "LevelEnd", "objectToHide": None, "time": time, "dialogue": path + "/Yell",
         "Dialogue_Delay": 1.0}], children=[
        obj("Yell", position=(0, 1.6, 0), components=[
            {"type": "AudioSource", "clip": "sounds/scream.wav", "playOnEnable": False}])])


def collection(kind, object_id, tool, marker_path=None, target_path=None, target_delay=0,
               extra=None):
    """A collecting interactable of type `kind` picking up the object at `tool` (its path);
    the tool's own collider is its first one."""
    c = {"type": kind, "ObjectID": object_id, "objCol": tool, "mObject": tool,
         "CurrentParticle": marker_path, "targetParticle": target_path,
         "EnableTargetParticleTime": target_delay}
    c.update(extra or {})
    return c


def placer(kind, depends_on, target_collider, prank_object, place_delay, marker_path=None,
           extra=None):
    c = {"type": kind, "DependencyObjectId": depends_on, "objCol": target_collider,
         "mObject": prank_object, "mObjectInteractionTime": place_delay,
         "CurrentParticle": marker_path, "targetParticle": None, "ShouldAlert": False}
    c.update(extra or {})
    return c


def tutorial_zone(name, at, size, enables, active=True):
    """Starts a lesson when the player's camera arrives (or is there as it comes on): switches
    `enables` on, then itself off."""
    w, h, d = size
    return obj(name, position=(at[0], 0, at[1]), active=active, components=[
        box_collider((w, h, d), (0, h / 2.0, 0), trigger=True),
        {"type": "TutorialZone", "ObjectToEnable": list(enables)}])


def lesson(name, text):
    """One lesson's overlay: a short instruction across the upper middle of the screen, which
    lets taps through to the buttons below it."""
    return obj(name, active=False, components=[
        {"type": "RectTransform", "anchorMin": [0.25, 0.62], "anchorMax": [0.75, 0.76],
         "sizeDelta": [0, 0]},
        {"type": "Image", "color": [0.05, 0.05, 0.1, 0.75], "raycastTarget": False},
    ], children=[obj("Text", components=[
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
         "sizeDelta": [-24, -12]},
        {"type": "Text", "text": text, "fontSize": LESSON_TEXT_SIZE, "bestFit": True,
         "minSize": 14, "maxSize": LESSON_TEXT_SIZE, "alignment": "MiddleCenter",
         "raycastTarget": False}])])


def level_canvas(lessons):
    """The level's own canvas, tagged "LvlCanvas": the pause panel hides its first child, which
    holds the lessons."""
    return obj("LevelCanvas", tag="LvlCanvas", components=[
        {"type": "Canvas", "referenceResolution": [1280, 720], "match": 0.5, "sortOrder": 2}],
        children=[obj("Lessons", components=[
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
             "sizeDelta": [0, 0]}], children=lessons)])
