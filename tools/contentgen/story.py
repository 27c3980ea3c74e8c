"""The storyboard's pages: level 1's story in flat coloured shapes.

Each page is a list of layers, front first; a layer is (colour, inside), where inside(x, y) says
whether the point is covered, with x from 0 to 16 and y from 0 (bottom) to 9 (top). The first
layer that covers a point gives its colour.
"""

import math

WIDTH, HEIGHT = 320, 180
SAMPLES = 2


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def triangle(ax, ay, bx, by, cx, cy):
    def side(px, py, qx, qy, x, y):
        return (qx - px) * (y - py) - (qy - py) * (x - px)

    def inside(x, y):
        d1, d2, d3 = side(ax, ay, bx, by, x, y), side(bx, by, cx, cy, x, y), side(cx, cy, ax, ay, x, y)
        return not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0))
    return inside


def star(cx, cy, outer, inner, points=5):
    def inside(x, y):
        a = math.atan2(y - cy, x - cx) - math.pi / 2
        r = math.hypot(x - cx, y - cy)
        sector = 2 * math.pi / points
        f = abs(((a % sector) / sector) * 2 - 1)
        return r <= inner + (outer - inner) * f
    return inside


def person(cx, ground, scale, shirt, skin, trousers):
    """A figure standing at cx on the ground line: head, body, legs."""
    s = scale
    return [
        (skin, disc(cx, ground + 3.1 * s, 0.55 * s)),
        (shirt, rect(cx - 0.6 * s, ground + 1.3 * s, cx + 0.6 * s, ground + 2.55 * s)),
        (trousers, rect(cx - 0.55 * s, ground, cx - 0.1 * s, ground + 1.35 * s)),
        (trousers, rect(cx + 0.1 * s, ground, cx + 0.55 * s, ground + 1.35 * s)),
    ]


NIGHT = (22, 30, 64)
GRASS = (40, 92, 48)
WALL = (196, 170, 132)
ROOF = (122, 52, 44)
WINDOW = (250, 220, 120)
SKIN = (236, 196, 160)
PLAYER_SHIRT = (70, 140, 220)
JEANS = (48, 60, 110)
HIS_SHIRT = (200, 200, 190)
HIS_TROUSERS = (90, 70, 50)
GIFT = (206, 40, 52)
RIBBON = (250, 210, 70)
GLOVE = (220, 30, 30)
TABLE = (120, 80, 46)
ROOM = (226, 210, 180)
FLOOR = (150, 110, 70)


def page_house():
    """Night: the player creeps up to the grumpy neighbour's house."""
    return [
        (WINDOW, rect(6.6, 3.2, 7.8, 4.4)),
        (WINDOW, rect(9.2, 3.2, 10.4, 4.4)),
        (TABLE, rect(8.0, 1.6, 9.0, 3.3)),
        (WALL, rect(5.5, 1.5, 11.5, 5.2)),
        (ROOF, triangle(5.0, 5.2, 12.0, 5.2, 8.5, 7.6)),
        *person(2.6, 1.2, 0.75, PLAYER_SHIRT, SKIN, JEANS),
        ((250, 250, 230), disc(13.5, 7.5, 0.8)),
        ((120, 120, 150), rect(0, 1.5, 16, 1.7)),
        (GRASS, rect(0, 0, 16, 1.6)),
        (NIGHT, lambda x, y: True),
    ]


def page_gift():
    """Inside: a gift box with a boxing glove on a spring hidden in it."""
    spring = lambda x, y: 5.0 <= y <= 6.2 and abs(x - 8 - 0.35 * math.sin((y - 5.0) * 9)) <= 0.12
    return [
        (GLOVE, ellipse(8, 6.9, 0.9, 0.75)),
        (GLOVE, ellipse(8.9, 6.7, 0.35, 0.3)),
        ((150, 150, 160), spring),
        (RIBBON, rect(7.8, 2.0, 8.2, 4.9)),
        (RIBBON, rect(5.6, 3.3, 10.4, 3.7)),
        (GIFT, rect(5.6, 2.0, 10.4, 4.9)),
        (GIFT, triangle(5.4, 4.9, 8, 5.5, 8, 4.9)),
        *person(13.2, 0.8, 0.9, PLAYER_SHIRT, SKIN, JEANS),
        (TABLE, rect(3.5, 1.4, 12.5, 2.0)),
        (TABLE, rect(4.0, 0, 4.5, 1.4)),
        (TABLE, rect(11.5, 0, 12.0, 1.4)),
        (FLOOR, rect(0, 0, 16, 0.8)),
        (ROOM, lambda x, y: True),
    ]


def page_set_down():
    """The gift left on his table; the player hides while he comes for it."""
    return [
        (RIBBON, rect(7.3, 2.6, 7.55, 3.9)),
        (GIFT, rect(6.6, 2.6, 8.2, 3.9)),
        (TABLE, rect(5.8, 2.0, 9.0, 2.6)),
        (TABLE, rect(6.1, 0.8, 6.4, 2.0)),
        (TABLE, rect(8.4, 0.8, 8.7, 2.0)),
        ((60, 130, 60), ellipse(1.8, 3.4, 1.3, 1.9)),
        ((170, 90, 50), rect(1.1, 0.8, 2.5, 1.9)),
        *person(2.9, 0.8, 0.7, PLAYER_SHIRT, SKIN, JEANS),
        *person(12.5, 0.8, 1.25, HIS_SHIRT, SKIN, HIS_TROUSERS),
        (FLOOR, rect(0, 0, 16, 0.8)),
        (ROOM, lambda x, y: True),
    ]


def page_punch():
    """He opens it: the glove springs up into his face, and stars circle his head."""
    return [
        (RIBBON, star(8.4, 6.0, 0.45, 0.2)),
        (RIBBON, star(10.5, 6.1, 0.45, 0.2)),
        (RIBBON, star(9.5, 6.7, 0.4, 0.18)),
        (GLOVE, ellipse(8.3, 4.7, 0.6, 0.5)),
        ((150, 150, 160), lambda x, y: 3.6 <= y <= 4.5 and abs(x - 7.4 - 0.2 * math.sin(y * 9)) <= 0.1),
        (GIFT, rect(6.2, 2.6, 8.0, 3.6)),
        (TABLE, rect(5.4, 2.0, 9.0, 2.6)),
        *person(9.4, 0.8, 1.25, HIS_SHIRT, SKIN, HIS_TROUSERS),
        *person(14.0, 0.8, 0.7, PLAYER_SHIRT, SKIN, JEANS),
        (FLOOR, rect(0, 0, 16, 0.8)),
        ((250, 236, 170), lambda x, y: True),
    ]


PAGES = {
    "story_1.png": page_house,
    "story_2.png": page_gift,
    "story_3.png": page_set_down,
    "story_4.png": page_punch,
}


def paint(layers):
    """RGBA rows of the page."""
    rows = []
    for py in range(HEIGHT):
        row = []
        for px in range(WIDTH):
            r = g = b = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / WIDTH * 16
                    y = 9 - (py + (sy + 0.5) / SAMPLES) / HEIGHT * 9
                    for colour, inside in layers:
                        if inside(x, y):
                            r, g, b = r + colour[0], g + colour[1], b + colour[2]
                            break
            n = SAMPLES * SAMPLES
            row += [round(r / n), round(g / n), round(b / n), 255]
        rows.append(row)
    return rows
