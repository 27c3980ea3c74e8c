"""Every model of the kit by its path under content/models/ (without .glb): a function giving
(root node, animations)."""

from modelgen import furniture, house


def models():
    out = {}
    for group in (house, furniture):
        out.update(group.pieces())
    return out
