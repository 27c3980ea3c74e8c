"""Low-poly mesh building. A Mesh gathers triangles per material; every shape is added in the
mesh's own frame through an optional placement (a position and a rotation about y, x or z), so a
model's parts are written where they sit. UVs are in metres divided by the material's texture
size, so a wood grain or a tile pattern keeps its scale across pieces of any size."""

import math

from modelgen.palette import tex_size


def _rot(axis, deg):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    if axis == "x":
        return ((1, 0, 0), (0, c, -s), (0, s, c))
    if axis == "y":
        return ((c, 0, s), (0, 1, 0), (-s, 0, c))
    return ((c, -s, 0), (s, c, 0), (0, 0, 1))


def _mul(m, v):
    return (m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2])


def _matmul(a, b):
    return tuple(tuple(sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3))
                 for i in range(3))


def _norm(v):
    n = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) or 1.0
    return (v[0] / n, v[1] / n, v[2] / n)


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


class Placement:
    """Where a shape goes: `at` its centre, `rot` a list of (axis, degrees) applied in order."""

    def __init__(self, at=(0, 0, 0), rot=()):
        m = ((1, 0, 0), (0, 1, 0), (0, 0, 1))
        for axis, deg in rot:
            m = _matmul(_rot(axis, deg), m)
        self.m, self.at = m, tuple(at)

    def point(self, p):
        q = _mul(self.m, p)
        return (q[0] + self.at[0], q[1] + self.at[1], q[2] + self.at[2])

    def normal(self, n):
        return _norm(_mul(self.m, n))


class Mesh:
    def __init__(self, name):
        self.name = name
        # material -> [positions, normals, uvs, indices]
        self.groups = {}

    def _group(self, material):
        return self.groups.setdefault(material, [[], [], [], []])

    def tri_count(self):
        return sum(len(g[3]) // 3 for g in self.groups.values())

    def add(self, material, verts, tris):
        """Raw vertices (position, normal, uv) and triangles of indices into them."""
        g = self._group(material)
        base = len(g[0])
        for p, n, uv in verts:
            assert any(abs(c) > 1e-12 for c in n), "%s: a vertex without a normal" % self.name
            g[0].append(tuple(round(c, 5) for c in p))
            g[1].append(tuple(round(c, 5) for c in _norm(n)))
            g[2].append(tuple(round(c, 5) for c in uv))
        for t in tris:
            g[3].extend(base + i for i in t)
        assert len(g[0]) < 65536, "%s: too many vertices for 16-bit indices" % self.name

    def quad(self, material, p0, p1, p2, p3, tex=None, place=None):
        """A flat quad p0-p1-p2-p3, counter-clockwise seen from its front."""
        place = place or Placement()
        tex = tex or tex_size(material)
        pts = [place.point(p) for p in (p0, p1, p2, p3)]
        n = _norm(_cross(_sub(pts[1], pts[0]), _sub(pts[3], pts[0])))
        u_len = math.dist(pts[0], pts[1]) / tex
        v_len = math.dist(pts[0], pts[3]) / tex
        uvs = [(0, v_len), (u_len, v_len), (u_len, 0), (0, 0)]
        self.add(material, [(p, n, uv) for p, uv in zip(pts, uvs)], [(0, 1, 2), (0, 2, 3)])

    def box(self, material, center, size, tex=None, rot=(), faces="+x-x+y-y+z-z", taper=1.0):
        """A box; `taper` shrinks the top face (x and z) for a softer, hand-made silhouette."""
        place = Placement(center, rot)
        hx, hy, hz = size[0] / 2.0, size[1] / 2.0, size[2] / 2.0
        tx, tz = hx * taper, hz * taper

        def c(sx, sy, sz):
            k = (tx, tz) if sy > 0 else (hx, hz)
            return (sx * k[0], sy * hy, sz * k[1])
        quads = {
            "+z": (c(-1, -1, 1), c(1, -1, 1), c(1, 1, 1), c(-1, 1, 1)),
            "-z": (c(1, -1, -1), c(-1, -1, -1), c(-1, 1, -1), c(1, 1, -1)),
            "+x": (c(1, -1, 1), c(1, -1, -1), c(1, 1, -1), c(1, 1, 1)),
            "-x": (c(-1, -1, -1), c(-1, -1, 1), c(-1, 1, 1), c(-1, 1, -1)),
            "+y": (c(-1, 1, 1), c(1, 1, 1), c(1, 1, -1), c(-1, 1, -1)),
            "-y": (c(-1, -1, -1), c(1, -1, -1), c(1, -1, 1), c(-1, -1, 1)),
        }
        for key in ("+z", "-z", "+x", "-x", "+y", "-y"):
            if key in faces:
                self.quad(material, *quads[key], tex=tex, place=place)

    def lathe(self, material, profile, center=(0, 0, 0), segments=8, rot=(), tex=None,
              smooth=True, squash=(1.0, 1.0)):
        """A surface of revolution about the local y axis: `profile` is (radius, y) from the bottom
        up; a radius of 0 closes the end. `squash` scales x and z (an oval section)."""
        # Bottom up, or the surface comes out inside out.
        assert profile[0][1] < profile[-1][1], "%s: a profile runs top down" % self.name
        place = Placement(center, rot)
        tex = tex or tex_size(material)
        sx, sz = squash
        verts, tris = [], []
        rings = len(profile)
        # Profile slopes give smooth normals along the surface.
        for j, (r, y) in enumerate(profile):
            r0, y0 = profile[max(j - 1, 0)]
            r1, y1 = profile[min(j + 1, rings - 1)]
            dr, dy = r1 - r0, y1 - y0
            for i in range(segments + 1):
                a = 2 * math.pi * i / segments
                ca, sa = math.cos(a), math.sin(a)
                p = (r * ca * sx, y, r * sa * sz)
                n = (dy * ca / sx, -dr, dy * sa / sz)
                u = i / segments * (2 * math.pi * max(r, 0.05)) / tex
                verts.append((place.point(p), place.normal(n), (u, -y / tex)))
        row = segments + 1
        for j in range(rings - 1):
            for i in range(segments):
                a, b = j * row + i, j * row + i + 1
                c, d = a + row, b + row
                tris += [(a, c, b), (b, c, d)]
        if not smooth:
            # Flat-shaded: one normal per facet, from its corners.
            flat_v, flat_t = [], []
            for t in tris:
                ps = [verts[k][0] for k in t]
                n = _cross(_sub(ps[1], ps[0]), _sub(ps[2], ps[0]))
                if sum(c * c for c in n) < 1e-14:
                    continue
                flat_t.append(tuple(range(len(flat_v), len(flat_v) + 3)))
                flat_v += [(verts[k][0], n, verts[k][2]) for k in t]
            verts, tris = flat_v, flat_t
        else:
            tris = [t for t in tris if len({verts[k][0] for k in t}) == 3]
        self.add(material, verts, tris)
        # Caps where the profile ends at a radius above 0.
        for (r, y), up in ((profile[0], -1), (profile[-1], 1)):
            if r > 1e-6:
                self.disc(material, r, y, up, segments, place, squash, tex)

    def disc(self, material, r, y, up, segments, place, squash=(1.0, 1.0), tex=None):
        tex = tex or tex_size(material)
        sx, sz = squash
        n = place.normal((0, up, 0))
        verts = [(place.point((0, y, 0)), n, (0, 0))]
        for i in range(segments):
            a = 2 * math.pi * i / segments
            p = (r * math.cos(a) * sx, y, r * math.sin(a) * sz)
            verts.append((place.point(p), n, (p[0] / tex, p[2] / tex)))
        tris = []
        for i in range(segments):
            a, b = 1 + i, 1 + (i + 1) % segments
            tris.append((0, b, a) if up > 0 else (0, a, b))
        self.add(material, verts, tris)

    def cylinder(self, material, center, radius, height, segments=8, rot=(), tex=None,
                 top=None, smooth=True, squash=(1.0, 1.0)):
        """Centred at `center`, along local y; `top` is the top radius (a cone or a frustum)."""
        top = radius if top is None else top
        self.lathe(material, [(radius, -height / 2.0), (top, height / 2.0)], center, segments,
                   rot, tex, smooth, squash)

    def sphere(self, material, center, radii, segments=8, rings=5, rot=(), tex=None, smooth=True):
        """An ellipsoid with half-axes `radii`."""
        rx, ry, rz = radii
        profile = [(math.sin(math.pi * j / rings), -math.cos(math.pi * j / rings))
                   for j in range(rings + 1)]
        profile = [(r * rx, y * ry) for r, y in profile]
        self.lathe(material, profile, center, segments, rot, tex, smooth, (1.0, rz / rx))

    def bounds(self):
        pts = [p for g in self.groups.values() for p in g[0]]
        return ([min(p[i] for p in pts) for i in range(3)],
                [max(p[i] for p in pts) for i in range(3)])
