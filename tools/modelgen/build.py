"""Small helpers shared by the model recipes."""

from modelgen.glb import Animation, Node, quat
from modelgen.mesh import Mesh

__all__ = ["Animation", "Node", "Mesh", "quat", "part", "model", "swing"]


def part(name, fill, t=None, r=None, s=None, children=()):
    """A node with its own mesh, drawn by `fill(mesh)`."""
    m = Mesh(name)
    fill(m)
    return Node(name, m, t=t, r=r, s=s, children=children)


def model(name, fill, children=()):
    """A model whose root carries the static mesh and the moving parts as children."""
    return part(name, fill, children=children)


def swing(clip, node, axis, degrees, duration, rest=0.0):
    """A clip turning `node` from `rest` to `degrees` about `axis` in `duration` seconds, with an
    ease-out middle key so the motion reads as a push."""
    a = Animation(clip)
    a.channel(node, "rotation", [0.0, duration * 0.6, duration],
              [quat(axis, rest), quat(axis, rest + (degrees - rest) * 0.9),
               quat(axis, degrees)])
    return a
