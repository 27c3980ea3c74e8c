"""A living room put together from kit pieces, to see that they fit: floor panels, walls with a
window and a door, furniture, lamps, the neighbour and the gift. The front and right walls are
left out so the view looks in. Drawn by `make_models.py --room`."""

from modelgen import catalogue
from modelgen.glb import Node, quat

# (model, x, y, z, yaw) with the room's floor centred on the origin; walls stand on their line.
LAYOUT = [
    ("house/floor_planks", -2, 0, -2, 0), ("house/floor_planks", 0, 0, -2, 0),
    ("house/floor_planks", 2, 0, -2, 0), ("house/floor_planks", -2, 0, 0, 0),
    ("house/floor_planks", 0, 0, 0, 0), ("house/floor_planks", 2, 0, 0, 0),
    ("house/floor_planks", -2, 0, 2, 0), ("house/floor_planks", 0, 0, 2, 0),
    ("house/floor_planks", 2, 0, 2, 0),
    ("house/wall_living_2", -2, 0, -3.1, 0), ("house/wall_living_window", 0, 0, -3.1, 0),
    ("house/wall_living_2", 2, 0, -3.1, 0),
    ("house/wall_living_2", -3.1, 0, -2, 90), ("house/wall_living_door", -3.1, 0, -0.25, 90),
    ("house/wall_living_2", -3.1, 0, 1.5, 90), ("house/wall_living_0_5", -3.1, 0, 2.75, 90),
    ("house/door", -3.1, 0, -0.25, 90),
    ("house/curtains", 0, 0.75, -2.95, 0),
    ("furniture/rug_big", 0, 0, -1.3, 0),
    ("furniture/sofa", 0, 0, -2.45, 0), ("furniture/coffee_table", 0, 0, -1.25, 0),
    ("props/gift_box", 0.15, 0.425, -1.25, 20),
    ("furniture/armchair", -2.1, 0, -1.2, 70), ("furniture/floor_lamp", -2.7, 0, -2.65, 0),
    ("furniture/bookshelf", -2.8, 0, 1.3, 90), ("furniture/plant", 2.55, 0, -2.6, 0),
    ("furniture/side_table", 1.55, 0, -2.6, 0), ("furniture/table_lamp", 1.55, 0.6, -2.6, 0),
    ("furniture/dining_table", 1.6, 0, 1.3, 90), ("furniture/chair", 1.0, 0, 1.0, 90),
    ("furniture/chair", 2.2, 0, 1.6, -90), ("characters/neighbour", 0.5, 0, 0.3, -30),
]


def _renamed(node, prefix):
    for n in node.walk():
        n.name = prefix + n.name
    return node


def build():
    models = catalogue.models()
    children = []
    for i, (name, x, y, z, yaw) in enumerate(LAYOUT):
        root, _ = models[name]()
        holder = Node("Piece%02d" % i, t=(x, y, z), r=quat("y", yaw),
                      children=[_renamed(root, "P%02d_" % i)])
        children.append(holder)
    return Node("LivingRoom", children=children)
