"""The first level's walk and swipe lessons: the walk prompt's zone around the player's start,
the end zone a few steps ahead with the spot to walk to as its first child, the swipe step with
the target to turn towards, and the radar's first point; the lessons' prompts go on the level's
canvas (`interactables.lesson`).

Look is frozen from the start, so the player can only walk: entering the start zone shows the
walk prompt; entering the end zone swaps it for the swipe prompt, freezes walking and leaves
only turning sideways, and switches the swipe step on. The first time any camera sees the
step's target, the step ends and its `target` comes on (the collection lesson's zone)."""

from contentgen.scene import box_collider, mesh, obj

TARGET_SIZE = 0.16
TARGET_SPIN = 120  # degrees a second


def walk_zones(start, end, walk_prompt, swipe_prompt, swipe_step, size=(3.0, 3.0, 2.0),
               end_depth=0.4):
    """The two zones on the way from `start` (x, z; the player stands in it from the first
    frame) to `end` (x, z), both with the same fields: the component's object name says which
    half it is."""
    lesson = {"type": "MoveForwardTutorial", "moveforwardTutorialUI": walk_prompt,
              "rotateTutorialUI": swipe_prompt, "rotateTutorial": swipe_step}
    w, h, d = size
    return [
        obj("ShowForwardTutorial", position=(start[0], 0, start[1]), components=[
            box_collider((w, h, d), (0, h / 2.0, 0), trigger=True), dict(lesson),
            {"type": "ShowForwardTutorial"}]),
        obj("HideForwardTutorial", position=(end[0], 0, end[1]), components=[
            box_collider((w + 1.0, h, end_depth), (0, h / 2.0, 0), trigger=True), dict(lesson),
            {"type": "HideForwardTutorial"}],
            # Where to walk to; it goes once the player is there.
            children=[obj("WalkHere", position=(0, 1.3, 0), components=[
                {"type": "Rotate", "rotateAngle": [0, TARGET_SPIN, 0], "speed": 1}], children=[
                obj("Gem", rotation=(45, 0, 45), scale=(TARGET_SIZE,) * 3,
                    components=[mesh("Box", "gift")])])]),
    ]


def swipe_step(name, at, target, swipe_prompt):
    """The swipe step, off until the walk lesson ends: a spinning gem at `at` (x, y, z) that
    ends the step the first time it is seen, switching `target` on."""
    return obj(name, active=False, components=[{"type": "RotateTutorialScript"}], children=[
        obj("SwipeTarget", position=at, rotation=(45, 0, 45), scale=(TARGET_SIZE,) * 3,
            components=[
                mesh("Box", "gift"),
                {"type": "Rotate", "rotateAngle": [0, TARGET_SPIN, 0], "speed": 1},
                {"type": "RotateTutorial", "Target": target, "rotateTutorialUI": swipe_prompt}])])


def radar_point(name, at, size=(2.6, 3.0, 1.0)):
    """A point on the radar where the player is to go (x, z), gone once he walks in."""
    w, h, d = size
    return obj(name, position=(at[0], 0, at[1]), components=[
        box_collider((w, h, d), (0, h / 2.0, 0), trigger=True),
        {"type": "RadarTutorial"},
        {"type": "MiniMapMarker", "color": [1.0, 0.85, 0.3, 1.0]}])


def hidden_from_radar():
    """The components that keep a hiding place's mini-map point off the radar."""
    return [{"type": "MiniMapMarker"}, {"type": "HideMark"}]
