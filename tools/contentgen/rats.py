"""The rats of the rat prank: small grey-brown bodies that scurry on their own navigation agent
and an animator whose integer "State" runs them (1) or stills them (0)."""

from contentgen.scene import obj, part, sphere_collider

S, B = "Sphere", "Box"

# Under "Body", which the animation bobs, so the agent alone moves the rat's root.
PARTS = [
    ("Back", S, (0, 0.05, 0), (0.1, 0.08, 0.2), "hair"),
    ("Head", S, (0, 0.05, 0.12), (0.07, 0.06, 0.09), "hair"),
    ("EarL", S, (-0.025, 0.085, 0.1), (0.03, 0.03, 0.01), "skin"),
    ("EarR", S, (0.025, 0.085, 0.1), (0.03, 0.03, 0.01), "skin"),
    ("Tail", B, (0, 0.03, -0.19), (0.015, 0.015, 0.18), "skin"),
]


def rat(name, at, yaw):
    """A rat standing still at `at` (relative to its parent), tagged "rat", its small trigger
    sphere what the stopping volumes meet."""
    return obj(name, position=at, rotation=(0, yaw, 0), tag="rat", components=[
        {"type": "NavAgent", "speed": 2.4, "angularSpeed": 720, "acceleration": 20,
         "stoppingDistance": 0.05, "radius": 0.1, "height": 0.15},
        sphere_collider(0.08, (0, 0.05, 0), trigger=True),
        {"type": "Animator", "data": "anim/rat.json"},
    ], children=[obj("Body", children=[part(*p) for p in PARTS])])


def _bob(length, lift, keys):
    step = length / keys
    return [{"time": round(i * step, 4), "value": [0, lift if i % 2 else 0, 0]}
            for i in range(keys + 1)]


def animation():
    """Still, or scurrying with the body bobbing quickly, as "State" says."""
    return {
        "parameters": [{"name": "State", "type": "int", "default": 0}],
        "entry": "Still",
        "states": [
            {"name": "Still", "clip": "still", "transitions": [
                {"to": "Run", "conditions": [{"param": "State", "op": "equals", "value": 1}]}]},
            {"name": "Run", "clip": "scurry", "transitions": [
                {"to": "Still", "conditions": [{"param": "State", "op": "equals", "value": 0}]}]},
        ],
        "clips": [
            {"name": "still", "length": 1, "loop": True,
             "tracks": [{"path": "Body", "position": [{"time": 0, "value": [0, 0, 0]}]}]},
            {"name": "scurry", "length": 0.24, "loop": True,
             "tracks": [{"path": "Body", "position": _bob(0.24, 0.02, 4)}]},
        ],
    }
