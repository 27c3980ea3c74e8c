"""Every model of the kit by its path under content/models/ (without .glb): a function giving
(root node, animations)."""

from modelgen import figure, furniture, garden, house, props


def models():
    out = {}
    for group in (house, furniture, garden, props, figure):
        out.update(group.pieces())
    return out


# The level generator's grey-box furniture kinds (tools/contentgen/furniture.py) and the kit
# model that can stand in for each, on the same footprint.
GREY_BOX_MODELS = {"gift": "props/gift_box", "rat_box": "props/rat_box",
                   "rat_box_open": "props/rat_box_open"}


def model_for_kind(kind):
    return GREY_BOX_MODELS.get(kind, "furniture/" + kind)
