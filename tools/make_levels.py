#!/usr/bin/env python3
"""Writes the grey-box levels, the neighbour's body and animation data, and their materials.

    python3 tools/make_levels.py           # (re)write the files under content/
    python3 tools/make_levels.py --check   # exit 1 if a file under content/ is out of date

Output (content-relative):
    levels/level1.json        the five-room house of level 1
    levels/level2.json        the three-room house of level 2
    prefabs/neighbour_body.json, anim/neighbour.json
    anim/rat.json             the rats of level 2
    materials/*.json

Each house is made from its readable sources in tools/levels/ (docs/level-making.md): the
floor plan (rooms are rectangles on the floor, x right, z forward, metres, floor top at y = 0;
walls follow the room edges with gaps for the doors) and the placement list (furniture by room,
the starts, his route of waypoints at spots taken from the furniture they belong to, the
lights). The pranks, hints and sounds are made below. The output is deterministic: the same
sources give the same bytes.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from contentgen import interactables as tools, jsonout, neighbour  # noqa: E402
from contentgen.footprints import trail  # noqa: E402
from contentgen import levelsource  # noqa: E402
from contentgen import rats as ratsmod  # noqa: E402
from contentgen import tutorials  # noqa: E402
from contentgen.furniture import Piece  # noqa: E402
from contentgen.house import build  # noqa: E402
from contentgen.materials import material_files  # noqa: E402
from contentgen.neighbour import BED_BACK, TUB_BACK  # noqa: E402
from contentgen.scene import box_collider, light, obj, redirect_to_me  # noqa: E402

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
SOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "levels")

MOONLIGHT = (0.55, 0.62, 0.85)
WARM = (1.0, 0.82, 0.6)


def hiding_place(path, depth=1.2):
    """A wardrobe's hiding volume in front of its doors, and the point inside it; `path` is the
    piece's object path in its level, so the place can name its own point."""
    return {
        "components": [box_collider((1.4, 2.0, depth), (0, 1.0, 0.3 + depth / 2), trigger=True),
                       {"type": "HidingPlace", "hidePoint": path + "/HidePoint"}],
        "children": [obj("HidePoint", position=(0, 1.2, 0))],
    }


# --- waypoint spots ----------------------------------------------------------------------------
# A spot is (x, z, yaw): where the neighbour stands and the way he faces while he stays.

def seat(piece):
    """On a chair, facing the way it faces (the chair does not block navigation)."""
    return (piece.x, piece.z, piece.yaw)


def before(piece, distance):
    """In front of a piece, facing it (a counter, a mirror)."""
    x, _, z = piece.front(distance)
    return (x, z, piece.yaw + 180)


def back_to(piece, distance):
    """In front of a piece with his back to it: the sitting, lying and bathing poses move him
    back onto it by the pose's own distance."""
    x, _, z = piece.front(distance)
    return (x, z, piece.yaw)


def stop(name, spot, wait, speed, on_reach, to_reach="Walk", watch=True):
    x, z, yaw = spot
    yaw = (yaw + 180) % 360 - 180
    return obj(name, tag="WayPoint", position=(x, 0, z), rotation=(0, yaw, 0), components=[
        {"type": "WayPoint", "waitTime": wait, "navAgentSpeedToReach": speed,
         "animationToReach": to_reach, "animationOnReach": on_reach,
         "playerDetection": "detect" if watch else "notDetect"},
        # Small, so he is nearly on the spot when his body touches it and the pose starts.
        box_collider((0.4, 2.0, 0.4), (0, 1.0, 0), trigger=True),
    ])


def level(name, plan, furniture, lights, marks, route, wait_first, hints, props=(), sounds=None,
          pranks=(), canvas=None):
    """`pranks`: the tool and target objects placed under "Props" after the pieces; `canvas`:
    the level's own overlay."""
    player, neighbour_mark = marks
    return obj(name, components=[{
        "type": "LevelData",
        "PlayerStartPosition": "PlayerStart",
        "NeighbourStartPosition": "NeighbourStart",
        "NeighborWaitBefore1stMove": wait_first,
        "LoopMovement": True,
        "levelWayPoints": ["Route/" + wp["name"] for wp in route],
        "Hints": hints,
    }], children=[
        obj("PlayerStart", position=(player[0], 0, player[1]), rotation=(0, player[2], 0)),
        obj("NeighbourStart", position=(neighbour_mark[0], 0, neighbour_mark[1]),
            rotation=(0, neighbour_mark[2], 0)),
        build(plan, furniture),
        obj("Lights", children=lights),
        obj("Props", children=[p.to_object() for p in props] + list(pranks)),
        obj("Route", children=route),
    ] + ([sounds] if sounds else []) + ([canvas] if canvas else []))


def house_sounds(house, doorstep, dialogue_at):
    """The ambience switch over the house (`house` is x0, z0, x1, z1, the front door in the
    z0 wall), the indoor sting just inside the front door and the way-out sting just outside it,
    each heard once a pass, and a line of his the first time the player comes by."""
    x0, z0, x1, z1 = house

    def loop(clip, volume):
        return {"type": "AudioSource", "clip": "sounds/" + clip, "loop": True,
                "playOnEnable": True, "volume": volume}

    return obj("Sounds", children=[
        obj("Outdoor", components=[loop("crickets.wav", 0.3)]),
        obj("Indoor", active=False, components=[loop("ambience_indoor.wav", 0.4)]),
        obj("House", position=((x0 + x1) / 2, 0, (z0 + z1) / 2), components=[
            box_collider((x1 - x0, 3.0, z1 - z0), (0, 1.5, 0), trigger=True),
            {"type": "EnvironmentSoundChange", "exteriorSound": "Sounds/Outdoor",
             "interiorSound": "Sounds/Indoor"}]),
        obj("Doorstep", position=(doorstep[0], 0, doorstep[1]), components=[
            box_collider((1.6, 2.2, 0.6), (0, 1.1, 0), trigger=True),
            {"type": "SoundChange", "nightSound": "Sounds/Outdoor",
             "internalSound": "sounds/indoor_sting.wav", "exitCollider": "Sounds/WayOut"}]),
        # Just outside the front door: stepping out silences the house and re-arms the
        # doorstep, which re-arms this one on the way back in.
        obj("WayOut", active=False, position=(doorstep[0], 0, z0 - 0.8), components=[
            box_collider((1.6, 2.2, 0.6), (0, 1.1, 0), trigger=True),
            {"type": "ExitCollider", "internalSound": "Sounds/Indoor",
             "exitSound": "sounds/outdoor_sting.wav", "entranceCollider": "Sounds/Doorstep"}]),
        obj("Dialogue", position=(dialogue_at[0], 0, dialogue_at[1]), components=[
            box_collider((2.0, 3.0, 1.0), (0, 1.5, 0), trigger=True),
            {"type": "PlayDialogue", "clip": "sounds/dialogue_roses.wav"}]),
    ])


def moon():
    return obj("Moonlight", position=(0, 10, 0), rotation=(50, -35, 0),
               components=[light("Directional", MOONLIGHT, 0.35)])


def read_source(name):
    """The level's plan and placements from tools/levels/<name>-plan.txt and -placements.txt."""
    try:
        return levelsource.read_level(os.path.join(SOURCES, name + "-plan.txt"),
                                      os.path.join(SOURCES, name + "-placements.txt"),
                                      hiding_place)
    except (OSError, levelsource.SourceError) as e:
        sys.exit("make_levels: %s" % e)


def route_of(source):
    spots = {"seat": seat, "before": before, "backto": back_to}
    out = []
    for s in source.route:
        if s.rule == "at":
            spot = s.args
        else:
            spot = spots[s.rule](source.pieces[s.args[0]], *s.args[1:])
        out.append(stop(s.name, spot, s.wait, s.speed, s.pose, to_reach=s.walk, watch=s.watch))
    return out


def lights_of(source):
    return ([moon()] if source.moonlight else []) + [
        obj(lamp.name, position=lamp.position, rotation=lamp.aim, components=[
            light(lamp.kind, WARM, lamp.intensity, light_range=lamp.range,
                  spot_angle=lamp.angle)]) for lamp in source.lamps]


def furniture_of(source):
    return {room: [source.pieces[n] for n in names] for room, names in source.rooms.items()}


# --- level 1 -------------------------------------------------------------------------------------
# The house: tools/levels/level1-plan.txt and level1-placements.txt.

LEVEL1 = read_source("level1")
L1 = LEVEL1.pieces
# The lesson level keeps its wardrobe's point off the radar.
L1["Wardrobe"].extra["components"] = (L1["Wardrobe"].extra["components"]
                                      + tutorials.hidden_from_radar())


def level1():
    assert BED_BACK > 0.45 and TUB_BACK > 0.45
    # The gift the player carries is the kit's, its breathing outline round the whole model.
    props = [Piece("gift", "GiftBox", GIFT_AT[0], GIFT_AT[1], 20, solid=True, nav_blocking=False,
                   model_components=[tools.tool_outline()])]
    return level("Level1", LEVEL1.plan, furniture_of(LEVEL1), lights_of(LEVEL1),
                 marks=(LEVEL1.player, LEVEL1.neighbour),
                 route=route_of(LEVEL1), wait_first=LEVEL1.first_move_after,
                 # One a step: the walk lesson, the swipe step, the gift in view, its collection
                 # (two at once: the first is never seen), the placing lesson and the gift left
                 # (two at once again).
                 hints=["Walk forward to the glowing gem",
                        "Swipe across the screen to look around",
                        "There is his present: tap Use to pick it up",
                        "The gift is yours",
                        "Sneak in and leave it on his kitchen table",
                        "Tap Use to leave the gift",
                        "The gift is left",
                        "Get out unseen before he opens it"],
                 props=props, sounds=house_sounds((-8.0, -6.0, 8.0, 6.0), (0.0, -5.5), (0.0, -2.0)),
                 pranks=level1_lessons() + level1_gift() + [level1_trails()],
                 canvas=tools.level_canvas([
                     tools.lesson("WalkLesson", "Push the joystick up to walk forward"),
                     tools.lesson("SwipeLesson", "Swipe across the screen to look around"),
                     tools.lesson("CollectLesson", "Tap Use to pick up the gift"),
                     tools.lesson("PlaceLesson", "Tap Use to leave the gift on his table")]))


# The walk and swipe lessons in the front garden: the player starts in the walk prompt's zone
# facing the house, with look frozen; a few steps up the path the end zone swaps the prompt for
# the swipe prompt and holds him still, and turning right brings the gem over the gift by the
# front door into view, which starts the collection lesson where he stands. Inside the front
# door the radar's first point goes once he is in.
PLAYER_START = LEVEL1.player[:2]
WALK_END = (0.0, -7.6)


def level1_lessons():
    lessons = "LevelCanvas/Lessons/"
    return tutorials.walk_zones(PLAYER_START, WALK_END, lessons + "WalkLesson",
                                lessons + "SwipeLesson", "Props/SwipeStep") + [
        tutorials.swipe_step("SwipeStep", (GIFT_AT[0], 0.9, GIFT_AT[1]), "Props/CollectZone",
                             lessons + "SwipeLesson"),
        tutorials.radar_point("RadarDoor", (0.0, -4.6)),
    ]


# The gift lessons: the gift left on his doorstep beside the path, its target at the far end of
# the kitchen table from his chair. The swipe step's end switches on the collection lesson's
# zone around where the player stands; the target comes on once the gift is taken, and reaching
# it starts the placing lesson.
GIFT_AT = (2.0, -7.2)
# Around the player held at the walk lesson's end and the gift beside him.
COLLECT_AT, COLLECT_SIZE = (1.0, -7.7), (3.4, 3.0, 2.0)
GIFT_TARGET = (4.95, 0.755, -3.6)  # on the kitchen table's top


def level1_gift():
    lessons = "LevelCanvas/Lessons/"
    return [
        tools.marker("GiftMarker", (GIFT_AT[0], 1.05, GIFT_AT[1])),
        tools.tutorial_zone("CollectZone", COLLECT_AT, COLLECT_SIZE,
                            ["Props/GiftSpot", lessons + "CollectLesson"], active=False),
        tools.pickup_volume("GiftSpot", COLLECT_AT, COLLECT_SIZE, active=False, component=(
            tools.collection("ToolCollectionTutorial", 1, "Props/GiftBox", marker_path="Props/GiftMarker",
                             target_path="Props/GiftTarget", target_delay=1,
                             extra={"tutorialCanvas": lessons + "CollectLesson"}))),
        tools.target_volume("GiftTarget", GIFT_TARGET, 0.9, 1.7, active=False, component=(
            tools.placer("ToolPlacerTutorial", 1, "Props/GiftTarget", "Props/PlacedGift", 0.5,
                         marker_path="Props/GiftTarget/Marker",
                         extra={"tutorialCanvas": lessons + "PlaceLesson"})),
            children=[tools.marker("Marker", (0, 0.45, 0), radar=True)]),
        placed_gift(),
    ]


def trails(*legs):
    """The "Trails" group under Props; each leg is (name, points, goal, active): the first is
    on, each hands over to the next once its goal is gone, and the last has no goal."""
    out = []
    for i, (name, points, goal, active) in enumerate(legs):
        next_path = "Props/Trails/" + legs[i + 1][0] if i + 1 < len(legs) else None
        out.append(trail(name, "Props/Trails/" + name, points, related=goal,
                         next_trail=next_path if goal else None, active=active))
    return obj("Trails", children=out)


# The footprints lead up the garden path to the gift, from there through the front door and the
# hall to his kitchen table, and back out of the front door once the gift is left.
def level1_trails():
    gift_side = (1.4, -7.6)
    table_side = (5.6, -3.0)
    return trails(
        ("ToGift", [(0.0, -9.2), gift_side], "Props/GiftBox", True),
        ("ToTable", [gift_side, (0.0, -6.6), (0.0, -2.0), (2.4, -2.0), (5.4, -2.2), table_side],
         "Props/GiftTarget/Marker", False),
        ("WayOut", [table_side, (5.4, -2.2), (2.4, -2.0), (0.0, -2.0), (0.0, -9.0)], None, False))


# Where he stands to take the gift: at the far end of the table, facing it across the end.
GIFT_MARK = (5.65, -3.6, -90)


def placed_gift():
    """The gift left on his table, off until the placer switches it on. Switched on, it calls
    him off his route to its far end of the table: he stands on his mark facing it, lifts and
    opens it (his gift reaction, whose events pass the box to his hands), screams at the punch,
    and the level is won once he lies on the floor; an end camera in the kitchen corner watches
    him from his arrival."""
    x, y, z = GIFT_TARGET
    mx, mz, yaw = GIFT_MARK
    path = "Props/PlacedGift/"
    gift = Piece("gift", "Gift", 0, 0, solid=False).to_object()
    return obj("PlacedGift", position=GIFT_TARGET, active=False, children=[
        gift,
        obj("CallHim", position=(mx - x, -y, mz - z), components=[
            box_collider((1.0, 2.0, 1.0), (0, 1.0, 0), trigger=True),
            # The table's gift is gone as the box shows in his hands.
            redirect_to_me("PickGiftBox", path + "CallHim/Mark", speed=1.6, win_after=6.5,
                           camera=path + "EndCamera", sounds=[(path + "CallHim/Scream", 4.1)],
                           hide=path + "Gift", hide_delay=0.95)],
            children=[
                obj("Mark", rotation=(0, yaw, 0)),
                obj("Scream", position=(0, 1.6, 0), components=[
                    {"type": "AudioSource", "clip": "sounds/scream.wav", "playOnEnable": False,
                     "spatialBlend": 1}]),
            ]),
        # Up in the corner over the counter, looking down the table at his mark; it comes on as
        # he reaches the gift, which is the moment the design event marks.
        obj("EndCamera", position=(7.2 - x, 2.2 - y, -0.9 - z), active=False, components=[
            {"type": "Camera", "fieldOfView": 60, "nearClip": 0.05, "farClip": 60, "depth": 1},
            {"type": "LookToTarget"},
            {"type": "LogEvent", "OnActive": True, "ObjectId": 1, "EventMsg": "Found"}]),
    ])


# --- level 2 -------------------------------------------------------------------------------------
# The house: tools/levels/level2-plan.txt and level2-placements.txt.

LEVEL2 = read_source("level2")
L2 = LEVEL2.pieces


def level2():
    props = [Piece("rat_box", "RatBox", RATS_AT[0], RATS_AT[1], 30, solid=True,
                   nav_blocking=False, model_components=[tools.tool_outline()]),
             # A garden shed to hide in once out of the front entrance, out of sight of it.
             Piece("wardrobe", "GardenShed", 3.6, -5.4, 180, tag="HideCollider",
                   model="garden/shed_small", extra=hiding_place("Props/GardenShed"))]
    return level("Level2", LEVEL2.plan, furniture_of(LEVEL2), lights_of(LEVEL2),
                 marks=(LEVEL2.player, LEVEL2.neighbour),
                 route=route_of(LEVEL2), wait_first=LEVEL2.first_move_after,
                 hints=["Pick up the box of rats in the front garden",
                        "Sneak in and leave the rats by his bed",
                        "Get out before he wakes up"],
                 props=props, sounds=house_sounds((-6.0, -3.0, 6.0, 3.0), (0.0, -2.5), (0.0, -1.2)),
                 pranks=level2_rats() + [level2_trails()])


# The rats wait in the front garden, where he never goes; they go on the floor beside his bed,
# on the side away from where he gets in. The target comes on once the box is taken.
RATS_AT = (-4.8, -6.0)
RATS_TARGET = (4.8, 0.0, -1.45)
# Where the rats run a second after the box is left: up beside the head of his bed, and round
# its foot to the far side. Each spot's volume stops the rats that reach it.
RATS_TO = ((5.6, -1.1), (4.3, 1.25))
# Where he stands to face the rats by the foot of the bed once they have woken him, off the
# spot he lies down from so that he walks into the volume.
RATS_MARK = (2.8, -0.9, 90)
# Over the mattress, where his hands come to rest once he lies down, clear of where he stands.
WAKE_AT, WAKE_SIZE = (4.55, 0.7, 0.0), (1.3, 0.5, 1.8)
# Seconds he sleeps on among the rats before they wake him.
RATS_SLEEP_ON = 2.5


def level2_rats():
    x, _, z = RATS_TARGET
    return [
        tools.marker("RatMarker", (RATS_AT[0], 0.8, RATS_AT[1])),
        tools.pickup_volume("RatSpot", RATS_AT, (2.4, 3.0, 2.4), component=(
            tools.collection("ToolCollection", 1, "Props/RatBox", marker_path="Props/RatMarker", target_path="Props/BedTarget",
                             target_delay=1))),
        tools.target_volume("BedTarget", RATS_TARGET, 1.2, 0.6, active=False, component=(
            tools.placer("ToolPlacer", 1, "Props/BedTarget", "Props/PlacedRats", 1.0,
                         marker_path="Props/BedTarget/Marker")),
            children=[tools.marker("Marker", (0, 0.8, 0))]),
        placed_rats(),
    ]


# From the garden to the rats, in through the entrance and round to his bed, and out again.
def level2_trails():
    rats_side = (-4.0, -5.6)
    bed_side = (3.9, -1.4)
    return trails(
        ("ToRats", [(0.0, -4.6), rats_side], "Props/RatBox", True),
        ("ToBed", [rats_side, (0.0, -4.0), (0.0, -2.0), (1.2, -1.2), (1.2, 1.8), (2.8, 1.8),
                   (3.4, 0.0), bed_side], "Props/BedTarget/Marker", False),
        ("WayOut", [bed_side, (3.4, 0.0), (2.8, 1.8), (1.2, 1.8), (1.2, -1.2), (0.0, -2.0),
                    (0.0, -5.0)], None, False))


def placed_rats():
    """The box tipped open by the bed, off until the placer switches it on. A second later its
    four rats run to the two spots by the bed and stop there. When he lies down to sleep his
    hand comes to rest among them, which wakes him a moment later: he gets up, walks to his mark by the foot of
    the bed, hops from foot to foot with his hands high (his rat reaction) and screams, and the
    level is won; a camera in the far corner, past the head of the bed, watches him from his
    arrival."""
    x, y, z = RATS_TARGET
    path = "Props/PlacedRats/"
    rats = ["Rat%d" % i for i in range(4)]
    # The even ones, which run up to the head of the bed, start on the side of its foot.
    spots = [(-0.3, 0.2, 80), (0.3, 0.25, -20), (-0.1, 0.45, 100), (0.15, -0.3, 200)]
    mx, mz, yaw = RATS_MARK

    def here(at_x, at_z, at_y=0.0):
        return (round(at_x - x, 3), round(at_y - y, 3), round(at_z - z, 3))

    stops = [obj("RatStop%d" % i, position=here(*at), components=[
        box_collider((0.7, 0.5, 0.7), (0, 0.25, 0), trigger=True),
        {"type": "RatAnimController"}]) for i, at in enumerate(RATS_TO)]
    bx, bz, byaw = back_to(L2["Bed"], 0.45)
    # First he sleeps on among them for a moment: the volume round where he lies from takes him
    # (already in it) at once, sets him exactly on his bed's spot still asleep, and switches the
    # call to his mark on a little later.
    stir = obj("Stir", position=here(bx, bz), active=False, components=[
        box_collider((1.6, 2.0, 1.6), (0, 1.0, 0), trigger=True),
        redirect_to_me("Sleeping", "Route/Bed", walk="IDLE", target=path + "WakeHim/CallHim",
                       target_delay=RATS_SLEEP_ON)])
    wake = obj("WakeHim", tag="RatsWake", children=[
        stir,
        obj("CallHim", position=here(mx, mz), active=False, components=[
            box_collider((0.8, 2.0, 0.8), (0, 1.0, 0), trigger=True),
            redirect_to_me("RatReaction", path + "WakeHim/CallHim/Mark", speed=1.2, win_after=4.0,
                           camera=path + "EndCamera",
                           sounds=[(path + "WakeHim/CallHim/Scream", 0.4)]),
            # On as he wakes among the rats and gets up: the design event of the rats' work.
            {"type": "LogEvent", "OnActive": True, "ObjectId": 1, "EventMsg": "Woke"}],
            children=[
                obj("Mark", rotation=(0, yaw, 0)),
                obj("Scream", position=(0, 1.6, 0), components=[
                    {"type": "AudioSource", "clip": "sounds/scream.wav", "playOnEnable": False,
                     "spatialBlend": 1}]),
            ])])
    # His hand (the collider tagged "EnemyHand") reaching the mattress switches on the first
    # child of the object tagged "RatsWake", his last moment of sleep, and this volume goes off.
    hand_volume = obj("Mattress", position=here(WAKE_AT[0], WAKE_AT[2], WAKE_AT[1]), components=[
        box_collider(WAKE_SIZE, trigger=True),
        {"type": "EnableObjectOnNeighbor", "Tag": "RatsWake", "DisableParent": False,
         "DisableObject": None}])
    camera = obj("EndCamera", position=here(5.6, -2.7, 1.7), active=False, components=[
        {"type": "Camera", "fieldOfView": 60, "nearClip": 0.05, "farClip": 60, "depth": 1},
        {"type": "LookToTarget"}])
    children = [ratsmod.rat(name, (sx, 0, sz), ry) for name, (sx, sz, ry) in zip(rats, spots)]
    children.append(obj("RunToBed", components=[
        {"type": "RedirectRats", "Rats": [path + r for r in rats],
         "Des1": path + "RatStop0", "Des2": path + "RatStop1"}]))
    children += stops + [hand_volume, wake, camera]
    o = Piece("rat_box_open", "PlacedRats", x, z, y=y, solid=False,
              extra={"children": children}).to_object()
    o["active"] = False
    return o


# --- output --------------------------------------------------------------------------------------

def outputs():
    files = {
        "levels/level1.json": level1(),
        "levels/level2.json": level2(),
        "prefabs/neighbour_body.json": neighbour.prefab(),
        "anim/neighbour.json": neighbour.animation(),
        "anim/rat.json": ratsmod.animation(),
    }
    files.update(material_files())
    return {path: jsonout.dumps(body) for path, body in files.items()}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true",
                        help="report files that differ from what would be written")
    parser.add_argument("--content", default=CONTENT, help="content folder (default: %(default)s)")
    args = parser.parse_args()
    stale = []
    for path, text in sorted(outputs().items()):
        file = os.path.join(args.content, path)
        old = open(file, encoding="utf-8").read() if os.path.exists(file) else None
        if old == text:
            continue
        if args.check:
            stale.append(path)
            continue
        os.makedirs(os.path.dirname(file), exist_ok=True)
        with open(file, "w", encoding="utf-8") as f:
            f.write(text)
        print("wrote", path)
    if stale:
        print("out of date (run tools/make_levels.py):", ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
