"""Building blocks of template objects and components, in the content file format."""


def obj(name, position=None, rotation=None, scale=None, tag=None, active=True, components=None,
        children=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if position is not None and any(abs(v) > 1e-9 for v in position):
        o["position"] = list(position)
    if rotation is not None and any(abs(v) > 1e-9 for v in rotation):
        o["rotation"] = list(rotation)
    if scale is not None and any(abs(v - 1) > 1e-9 for v in scale):
        o["scale"] = list(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def material_path(name):
    return "materials/%s.json" % name


def mesh(shape, material):
    return {"type": "MeshRenderer", "shape": shape, "material": material_path(material)}


def box_collider(size=None, center=None, trigger=False, nav_blocking=True):
    c = {"type": "BoxCollider"}
    if trigger:
        c["isTrigger"] = True
    if center is not None and any(abs(v) > 1e-9 for v in center):
        c["center"] = list(center)
    if size is not None:
        c["size"] = list(size)
    if not nav_blocking:
        c["navBlocking"] = False
    return c


def sphere_collider(radius, center=None, trigger=False):
    c = {"type": "SphereCollider", "radius": radius}
    if trigger:
        c["isTrigger"] = True
    if center is not None:
        c["center"] = list(center)
    return c


def capsule_collider(radius, height, center=None):
    c = {"type": "CapsuleCollider", "radius": radius, "height": height}
    if center is not None:
        c["center"] = list(center)
    return c


def light(kind, color, intensity, light_range=None, spot_angle=None):
    c = {"type": "Light", "lightType": kind, "color": list(color), "intensity": intensity}
    if light_range is not None:
        c["range"] = light_range
    if spot_angle is not None:
        c["spotAngle"] = spot_angle
    return c


def shape_scale(shape, size):
    """Object scale that makes a built-in shape `size` big (w, h, d). Boxes and spheres fit the
    unit cube; capsules and cylinders are 1 wide and 2 tall."""
    w, h, d = size
    if shape in ("Capsule", "Cylinder"):
        return (w, h / 2.0, d)
    return (w, h, d)


def part(name, shape, center, size, material, rotation=None, components=None):
    """A visible piece: an object scaled so its shape has `size`, centred at `center`."""
    return obj(name, position=center, rotation=rotation, scale=shape_scale(shape, size),
               components=[mesh(shape, material)] + (components or []))


def redirect_to_me(reaction, mark, speed=0, walk="Walk", win_after=None, camera=None, sounds=(),
                   target=None, target_delay=0, hide=None, hide_delay=0):
    """A RedirectToMe calling him to its object: he walks there at `speed` playing `walk`, stands
    on `mark` and plays `reaction`; wins `win_after` seconds after he arrives (None: no win);
    `sounds` are (path, delay) pairs. Every field is written, so a level file says it all."""
    return {"type": "RedirectToMe", "changeEnemyPosition": False,
            "enemyPositionAndRotationOnStart": None,
            "navAgentSpeedToReach": speed, "animationToReach": walk,
            "navAgentSpeedOnReach": 0, "animationOnReach": reaction,
            "enemyPositionAndRotationOnReach": mark,
            "shouldLevelComplete": win_after is not None,
            "levelCompleteDelay": win_after if win_after is not None else 0,
            "endCinematicCamera": camera,
            "soundsToPlay": [s for s, _ in sounds], "soundsToPlayDelay": [d for _, d in sounds],
            "target": target, "targetEnableDelay": target_delay,
            "ObjectToHide": hide, "objectHideDelay": hide_delay}
