"""The kit's materials: name -> (base colour rgba, texture file or None, emission rgb or None).
Textured materials multiply the picture by their colour, so one wood grain serves light and dark
furniture. The palette is warm and muted: a lived-in house at night under lamp light."""

from modelgen.textures import repeat

MATERIALS = {
    # shell
    "plaster": ((1, 1, 1, 1), "plaster.png", None),
    "ceiling": ((0.96, 0.95, 0.92, 1), "plaster.png", None),
    "wallpaper_living": ((1, 1, 1, 1), "wallpaper_living.png", None),
    "wallpaper_bedroom": ((1, 1, 1, 1), "wallpaper_bedroom.png", None),
    "tiles_bath": ((1, 1, 1, 1), "tiles_bath.png", None),
    "tiles_kitchen": ((1, 1, 1, 1), "tiles_kitchen.png", None),
    "brick": ((1, 1, 1, 1), "brick.png", None),
    "planks": ((1, 1, 1, 1), "planks.png", None),
    "carpet": ((1, 1, 1, 1), "carpet.png", None),
    "grass": ((1, 1, 1, 1), "grass.png", None),
    "soil": ((1, 1, 1, 1), "soil.png", None),
    "stone": ((1, 1, 1, 1), "stone.png", None),
    "shingles": ((1, 1, 1, 1), "shingles.png", None),
    "skirting": ((0.92, 0.9, 0.84, 1), None, None),
    "glass": ((0.55, 0.68, 0.82, 0.35), None, None),
    "night_glass": ((0.16, 0.2, 0.34, 1), None, None),
    # wood and fabric
    "wood_light": ((0.86, 0.66, 0.46, 1), "wood.png", None),
    "wood_mid": ((0.66, 0.46, 0.3, 1), "wood.png", None),
    "wood_dark": ((0.42, 0.27, 0.18, 1), "wood.png", None),
    "wood_painted": ((0.86, 0.84, 0.78, 1), "wood.png", None),
    "wood_green": ((0.36, 0.5, 0.4, 1), "wood.png", None),
    "sofa_fabric": ((0.36, 0.46, 0.66, 1), "fabric.png", None),
    "chair_fabric": ((0.56, 0.66, 0.44, 1), "fabric.png", None),
    "cushion": ((0.86, 0.6, 0.36, 1), "fabric.png", None),
    "curtain": ((0.62, 0.28, 0.3, 1), "fabric.png", None),
    "linen": ((1, 1, 1, 1), "linen.png", None),
    "quilt": ((1, 1, 1, 1), "quilt.png", None),
    "rug": ((1, 1, 1, 1), "rug.png", None),
    "books": ((1, 1, 1, 1), "books.png", None),
    "leather": ((1, 1, 1, 1), "leather.png", None),
    "bark": ((1, 1, 1, 1), "bark.png", None),
    "leaves": ((1, 1, 1, 1), "leaves.png", None),
    "leaves_dark": ((0.6, 0.75, 0.7, 1), "leaves.png", None),
    "giftwrap": ((1, 1, 1, 1), "giftwrap.png", None),
    # kitchen and bath
    "counter": ((0.72, 0.8, 0.74, 1), "wood.png", None),
    "countertop": ((0.3, 0.3, 0.33, 1), "stone.png", None),
    "steel": ((1, 1, 1, 1), "metal.png", None),
    "enamel": ((0.96, 0.96, 0.94, 1), None, None),
    "ceramic": ((0.98, 0.98, 0.97, 1), None, None),
    "black": ((0.1, 0.1, 0.12, 1), None, None),
    "chrome": ((0.78, 0.8, 0.84, 1), None, None),
    "water": ((0.4, 0.62, 0.86, 0.7), None, None),
    "brass": ((0.86, 0.68, 0.32, 1), None, None),
    "hob_ring": ((0.28, 0.26, 0.26, 1), None, None),
    "screen": ((0.08, 0.1, 0.14, 1), None, (0.06, 0.09, 0.16)),
    # lamps
    "lampshade": ((0.98, 0.88, 0.66, 1), "linen.png", (0.55, 0.4, 0.2)),
    "bulb": ((1, 0.92, 0.7, 1), None, (1.0, 0.85, 0.55)),
    # garden
    "terracotta": ((0.76, 0.42, 0.28, 1), None, None),
    "cactus": ((0.3, 0.56, 0.3, 1), None, None),
    "flower_red": ((0.86, 0.2, 0.24, 1), None, None),
    "flower_yellow": ((0.96, 0.82, 0.26, 1), None, None),
    "fence_paint": ((0.9, 0.88, 0.8, 1), "wood.png", None),
    # props
    "gift_lid": ((0.98, 0.8, 0.28, 1), None, None),
    "ribbon": ((0.98, 0.86, 0.36, 1), None, None),
    "glove": ((0.84, 0.1, 0.1, 1), "leather.png", None),
    "spring": ((0.72, 0.74, 0.78, 1), None, None),
    "matchbox": ((0.9, 0.72, 0.3, 1), None, None),
    "match_head": ((0.8, 0.1, 0.08, 1), None, None),
    "flame": ((1.0, 0.62, 0.12, 1), None, (1.0, 0.55, 0.1)),
    "deck": ((0.2, 0.36, 0.56, 1), "wood.png", None),
    "wheel": ((0.95, 0.85, 0.3, 1), None, None),
    "gunmetal": ((0.22, 0.23, 0.26, 1), None, None),
    "crab": ((0.92, 0.36, 0.14, 1), None, None),
    "tin": ((0.9, 0.9, 0.94, 1), "metal.png", None),
    "label_pink": ((0.95, 0.62, 0.72, 1), None, None),
    "shampoo": ((0.3, 0.78, 0.7, 1), None, None),
    "dye": ((0.56, 0.18, 0.72, 1), None, None),
    "cap_white": ((0.95, 0.95, 0.95, 1), None, None),
    "battery": ((0.16, 0.16, 0.18, 1), None, None),
    "battery_band": ((0.95, 0.62, 0.12, 1), None, None),
    "rat_fur": ((0.42, 0.38, 0.36, 1), "carpet.png", None),
    "rat_pink": ((0.92, 0.66, 0.66, 1), None, None),
    "bone": ((0.93, 0.9, 0.8, 1), None, None),
    "ghost": ((0.97, 0.97, 1.0, 1), "linen.png", (0.18, 0.2, 0.26)),
    "pie_crust": ((0.88, 0.64, 0.34, 1), None, None),
    "pie_filling": ((0.58, 0.16, 0.2, 1), None, None),
    "sauce": ((0.82, 0.12, 0.06, 1), None, None),
    "book_page": ((0.94, 0.9, 0.78, 1), None, None),
    "rune": ((0.5, 0.95, 0.55, 1), None, (0.3, 0.8, 0.4)),
    "puppet_cloth": ((0.46, 0.3, 0.6, 1), "fabric.png", None),
    "string": ((0.9, 0.9, 0.86, 1), None, None),
    # the neighbour
    "skin": ((0.93, 0.76, 0.62, 1), None, None),
    "shirt": ((0.66, 0.22, 0.2, 1), "fabric.png", None),
    "vest": ((0.4, 0.3, 0.22, 1), "fabric.png", None),
    "trousers": ((0.26, 0.3, 0.44, 1), "fabric.png", None),
    "shoes": ((0.16, 0.12, 0.1, 1), None, None),
    "hair": ((0.5, 0.48, 0.46, 1), None, None),
    "eye_white": ((0.97, 0.97, 0.95, 1), None, None),
    "pupil": ((0.08, 0.08, 0.1, 1), None, None),
    "mouth": ((0.4, 0.1, 0.1, 1), None, None),
    "blush": ((0.92, 0.44, 0.4, 1), None, None),
}


def table():
    """(rgba, texture, emission) per material, for the writer."""
    return MATERIALS


def tex_size(material):
    """Metres one texture repeat covers on this material (1 for untextured ones)."""
    texture = MATERIALS[material][1]
    return repeat(texture) if texture else 1.0
