"""Every model of the kit by its path under content/models/ (without .glb): a function giving
(root node, animations)."""

from modelgen import figure, furniture, garden, house, props


def models():
    out = {}
    for group in (house, furniture, garden, props, figure):
        out.update(group.pieces())
    return out
