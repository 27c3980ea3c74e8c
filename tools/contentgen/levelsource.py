"""Reads a level's readable sources: its floor plan and its placement list (the format is in
docs/level-making.md). Every problem raises SourceError naming the file and line."""

from dataclasses import dataclass, field

from contentgen.furniture import KINDS, Piece
from contentgen.house import Door, Plan, Room, Window
from contentgen.neighbour import SEAT_BACK


class SourceError(Exception):
    pass


@dataclass
class Stop:
    """A waypoint of his route: where (a spot rule and its arguments) and what he does there."""
    name: str
    rule: str  # "seat", "before", "backto" or "at"
    args: tuple
    wait: float
    speed: float
    pose: str
    walk: str = "Walk"
    watch: bool = True


@dataclass
class Lamp:
    name: str
    kind: str  # "Point" or "Spot"
    position: tuple
    intensity: float
    range: float
    aim: tuple = (0, 0, 0)
    angle: float = None


@dataclass
class LevelSource:
    plan: Plan
    pieces: dict  # name -> Piece, in file order
    rooms: dict  # room name -> piece names, in file order
    route: list = field(default_factory=list)
    lamps: list = field(default_factory=list)
    moonlight: bool = False
    player: tuple = None  # (x, z, yaw)
    neighbour: tuple = None
    first_move_after: float = 0


def _lines(path):
    """(line number, tokens) of each line that says something; '#' starts a comment."""
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            tokens = line.split("#", 1)[0].split()
            if tokens:
                yield number, tokens


class _Line:
    """The tokens of one line: positional values first, then `key value` pairs and flags."""

    def __init__(self, path, number, tokens):
        self.where = "%s:%d" % (path, number)
        self.tokens = list(tokens)

    def fail(self, message):
        raise SourceError("%s: %s" % (self.where, message))

    def word(self, what):
        if not self.tokens:
            self.fail("expected " + what)
        return self.tokens.pop(0)

    def number(self, what):
        text = self.word(what)
        try:
            return float(text)
        except ValueError:
            self.fail("expected %s (a number), got '%s'" % (what, text))

    def option(self, key, default=None, convert=float):
        if key not in self.tokens:
            return default
        i = self.tokens.index(key)
        if i + 1 >= len(self.tokens):
            self.fail("'%s' needs a value" % key)
        value = self.tokens[i + 1]
        del self.tokens[i:i + 2]
        try:
            return convert(value)
        except ValueError:
            self.fail("'%s' takes a number, got '%s'" % (key, value))

    def flag(self, name):
        if name in self.tokens:
            self.tokens.remove(name)
            return True
        return False

    def done(self):
        if self.tokens:
            self.fail("unexpected '%s'" % " ".join(self.tokens))


def _wall(line):
    text = line.word("a wall line like x=-1.5 or z=6")
    axis, _, at = text.partition("=")
    if axis not in ("x", "z") or not at:
        line.fail("a wall line is x=NUMBER or z=NUMBER, not '%s'" % text)
    try:
        return axis, float(at)
    except ValueError:
        line.fail("a wall line is x=NUMBER or z=NUMBER, not '%s'" % text)


def read_plan(path):
    rooms, doors, windows = [], [], []
    for number, tokens in _lines(path):
        line = _Line(path, number, tokens)
        what = line.word("room, door or window")
        if what == "room":
            name = line.word("the room's name")
            x0, z0 = line.number("x0"), line.number("z0")
            x1, z1 = line.number("x1"), line.number("z1")
            if not (x0 < x1 and z0 < z1):
                line.fail("a room runs from its smaller corner to its larger one")
            floor = line.word("the floor's material")
            lamp = line.option("lamp", 1.0)
            rooms.append(Room(name, x0, z0, x1, z1, floor, lamp))
        elif what == "door":
            name = line.word("the door's name")
            axis, at = _wall(line)
            along = line.number("where along the wall")
            width = line.option("width", 0.9)
            swing = line.option("opens", "+", str)
            if swing not in ("+", "-"):
                line.fail("'opens' takes + or -, not '%s'" % swing)
            doorway, stands_open = line.flag("doorway"), line.flag("open")
            doors.append(Door(name, axis, at, along, width, +1 if swing == "+" else -1,
                              leaf=not doorway, hinged=not stands_open))
        elif what == "window":
            axis, at = _wall(line)
            along = line.number("where along the wall")
            windows.append(Window(axis, at, along, line.option("width", 1.2),
                                  line.option("sill", 0.9), line.option("height", 1.1)))
        else:
            line.fail("expected room, door or window, not '%s'" % what)
        line.done()
    if not rooms:
        raise SourceError("%s: a plan needs at least one room" % path)
    return Plan(rooms=rooms, doors=doors, windows=windows)


def _facing(line):
    return line.option("facing", 0.0)


def read_level(plan_path, placements_path, hiding_place):
    """The level's plan and placements; `hiding_place(path)` gives the extra of a piece marked
    `hiding` (path: its object path in the level)."""
    plan = read_plan(plan_path)
    source = LevelSource(plan=plan, pieces={}, rooms={})
    section = None
    room_names = {r.name for r in plan.rooms}
    for number, tokens in _lines(placements_path):
        line = _Line(placements_path, number, tokens)
        head = tokens[0]
        if head.startswith("[") and head.endswith("]") and len(tokens) == 1:
            section = head[1:-1]
            if section not in room_names | {"Start", "Route", "Lights"}:
                line.fail("no room '%s' in the plan (sections: a room, Start, Route, Lights)"
                          % section)
            if section in room_names:
                source.rooms.setdefault(section, [])
            continue
        if section is None:
            line.fail("a placement comes under a [section]")
        if section in room_names:
            _piece(line, section, source, hiding_place)
        elif section == "Start":
            _start(line, source)
        elif section == "Route":
            _stop(line, source)
        else:
            _lamp(line, source)
        line.done()
    return source


def _piece(line, room, source, hiding_place):
    name = line.word("the piece's name")
    kind = line.word("the piece's kind")
    if kind not in KINDS:
        line.fail("no kind of furniture '%s' (kinds: %s)" % (kind, ", ".join(sorted(KINDS))))
    if name in source.pieces:
        line.fail("a second piece named '%s'" % name)
    x, z = line.number("x"), line.number("z")
    yaw = line.option("yaw", 0.0)
    y = line.option("y", 0.0)
    tag = line.option("tag", None, str)
    walkable = line.flag("walkable")
    extra = None
    if line.flag("hiding"):
        tag = tag or "HideCollider"
        extra = hiding_place("House/Rooms/%s/%s" % (room, name))
    source.pieces[name] = Piece(kind, name, x, z, yaw, y=y, tag=tag, nav_blocking=not walkable,
                                extra=extra)
    source.rooms[room].append(name)


def _start(line, source):
    what = line.word("player, neighbour or first-move-after")
    if what in ("player", "neighbour"):
        spot = (line.number("x"), line.number("z"), _facing(line))
        setattr(source, what, spot)
    elif what == "first-move-after":
        source.first_move_after = line.number("seconds")
    else:
        line.fail("expected player, neighbour or first-move-after, not '%s'" % what)


def _stop(line, source):
    name = line.word("the waypoint's name")
    rule = line.word("seat, before, backto or at")
    if rule in ("seat", "before", "backto"):
        piece = line.word("a piece's name")
        if piece not in source.pieces:
            line.fail("no piece '%s' placed above" % piece)
        args = (piece,)
        if rule != "seat":
            distance = line.word("a distance in metres, or sit")
            if distance == "sit":
                # The sitting pose moves him back by its own reach: he stops a quarter short.
                args += (SEAT_BACK - 0.25,)
            else:
                try:
                    args += (float(distance),)
                except ValueError:
                    line.fail("expected a distance in metres or sit, not '%s'" % distance)
    elif rule == "at":
        args = (line.number("x"), line.number("z"), _facing(line))
    else:
        line.fail("expected seat, before, backto or at, not '%s'" % rule)
    wait, speed = line.option("wait"), line.option("speed")
    pose = line.option("pose", None, str)
    if wait is None or speed is None or pose is None:
        line.fail("a waypoint needs wait, speed and pose")
    source.route.append(Stop(name, rule, args, wait, speed, pose,
                             walk=line.option("walk", "Walk", str),
                             watch=not line.flag("unwatched")))


def _lamp(line, source):
    what = line.word("moonlight, point or spot")
    if what == "moonlight":
        source.moonlight = True
        return
    if what not in ("point", "spot"):
        line.fail("expected moonlight, point or spot, not '%s'" % what)
    name = line.word("the light's name")
    position = (line.number("x"), line.number("y"), line.number("z"))
    aim = (line.option("aim-down", 0.0), 0, 0) if what == "spot" else (0, 0, 0)
    intensity, reach = line.option("intensity"), line.option("range")
    if intensity is None or reach is None:
        line.fail("a light needs intensity and range")
    angle = line.option("angle") if what == "spot" else None
    if what == "spot" and angle is None:
        line.fail("a spot light needs angle")
    source.lamps.append(Lamp(name, what.capitalize(), position, intensity, reach, aim, angle))
