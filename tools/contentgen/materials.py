"""The grey-box palette: one material file per entry, content/materials/<name>.json."""

MATERIALS = {
    # house shell
    "wall": (0.82, 0.81, 0.78),
    "ceiling": (0.9, 0.9, 0.88),
    "door": (0.55, 0.4, 0.3),
    "glass": (0.55, 0.7, 0.85),
    "grass": (0.24, 0.34, 0.22),
    "floor_wood": (0.62, 0.5, 0.38),
    "floor_carpet": (0.66, 0.58, 0.72),
    "floor_tiles": (0.58, 0.58, 0.6),
    "floor_kitchen": (0.86, 0.8, 0.64),
    "floor_bath": (0.7, 0.82, 0.88),
    # furniture
    "fabric_blue": (0.45, 0.56, 0.76),
    "fabric_green": (0.52, 0.7, 0.55),
    "wood_dark": (0.42, 0.29, 0.2),
    "wood_light": (0.72, 0.58, 0.42),
    "white": (0.95, 0.95, 0.95),
    "linen": (0.9, 0.88, 0.96),
    "pink": (0.92, 0.7, 0.72),
    "counter": (0.76, 0.79, 0.72),
    "countertop": (0.3, 0.3, 0.33),
    "steel": (0.7, 0.72, 0.75),
    "black": (0.1, 0.1, 0.12),
    "water": (0.45, 0.68, 0.9),
    "plant": (0.3, 0.6, 0.3),
    "terracotta": (0.75, 0.42, 0.3),
    "rug": (0.78, 0.62, 0.45),
    "gift": (0.85, 0.2, 0.25),
    # the neighbour
    "skin": (0.93, 0.76, 0.62),
    "shirt": (0.66, 0.22, 0.2),
    "trousers": (0.26, 0.3, 0.44),
    "shoes": (0.16, 0.12, 0.1),
    "hair": (0.36, 0.31, 0.26),
    "skin_asleep": (0.72, 0.7, 0.82),
    "skin_rashes": (0.92, 0.38, 0.36),
    # the props of his prank reactions
    "gift_lid": (0.98, 0.85, 0.2),
    "glove": (0.85, 0.08, 0.08),
    "flame": (1.0, 0.62, 0.1),
    "crab": (0.92, 0.36, 0.14),
    "shampoo": (0.3, 0.78, 0.7),
    "dye": (0.56, 0.18, 0.72),
    "star": (1.0, 0.92, 0.2),
    # the footprint trails: muddy prints and the bright pair stepping along them
    "footprint": (0.2, 0.16, 0.12),
    "footprint_lit": (1.0, 0.95, 0.55),
}


def material_files():
    """Content path -> file body."""
    return {"materials/%s.json" % name: {"color": list(rgb)}
            for name, rgb in sorted(MATERIALS.items())}
