"""Scene objects as the scene file writes them, and the pieces the machine is made of.

Boxes are a unit box mesh scaled to size on a leaf object, so that a part's size is
one number in one place. Every solid piece carries a renderer and a collider; zones
carry only a trigger collider.
"""
from geometry import heading, length, lerp, mul, normalize, sub


def r4(v):
    """Rounds for a stable, readable file."""
    if isinstance(v, (list, tuple)):
        return [r4(x) for x in v]
    if isinstance(v, float):
        x = round(v, 4)
        return 0.0 if x == 0 else x
    return v


class Node:
    def __init__(self, name, pos=None, rot=None, scale=None, tag=None, layer=None, active=True,
                 components=None, children=None):
        self.name = name
        self.pos = pos
        self.rot = rot
        self.scale = scale
        self.tag = tag
        self.layer = layer
        self.active = active
        self.components = components or []
        self.children = children or []

    def add(self, *nodes):
        for n in nodes:
            if n is not None:
                self.children.append(n)
        return self

    def find(self, name):
        if self.name == name:
            return self
        for c in self.children:
            f = c.find(name)
            if f:
                return f
        return None

    def to_json(self):
        out = {"name": self.name}
        if self.tag:
            out["tag"] = self.tag
        if self.layer:
            out["layer"] = self.layer
        if not self.active:
            out["active"] = False
        if self.pos is not None and any(abs(x) > 1e-9 for x in self.pos):
            out["position"] = r4(list(self.pos))
        if self.rot is not None and any(abs(x) > 1e-9 for x in self.rot):
            out["rotation"] = r4(list(self.rot))
        if self.scale is not None:
            out["scale"] = r4(list(self.scale))
        if self.components:
            out["components"] = [{k: r4(v) for k, v in c.items()} for c in self.components]
        if self.children:
            out["children"] = [c.to_json() for c in self.children]
        return out


# ---- pieces ------------------------------------------------------------------------

def solid(name, center, size, rot=(0.0, 0.0, 0.0), look="Metal", surface="Field", layer="Field", active=True):
    """A box of `size` (full extents) centred at `center` in its parent's frame."""
    return Node(name, pos=center, rot=rot, scale=size, layer=layer, active=active, components=[
        {"type": "BoxCollider", "size": [1, 1, 1], "sharedMaterial": surface},
        {"type": "MeshRenderer", "mesh": "UnitBox", "sharedMaterials": [look]},
    ])


def cylinder(name, center, radius, height, mesh, look="Metal", surface="Field", layer="Field", rot=(0.0, 0.0, 0.0)):
    return Node(name, pos=center, rot=rot, layer=layer, components=[
        {"type": "CylinderCollider", "radius": radius, "height": height, "sharedMaterial": surface},
        {"type": "MeshRenderer", "mesh": mesh, "sharedMaterials": [look]},
    ])


def zone(name, tag, center, size, rot=(0.0, 0.0, 0.0), active=True):
    return Node(name, pos=center, rot=rot, tag=tag, active=active, components=[
        {"type": "BoxCollider", "isTrigger": True, "size": list(size)},
    ])


def beam(name, a, b, width, thickness, look="Metal", surface="Field", up_offset=True):
    """A plank whose upper face runs along the line a→b (its centre line)."""
    d = sub(b, a)
    rot = heading(d)
    mid = lerp(a, b, 0.5)
    node = Node(name, pos=mid, rot=rot)
    node.add(solid("Plank", (0.0, -thickness / 2 if up_offset else 0.0, 0.0), (width, thickness, length(d)), look=look,
                   surface=surface))
    return node


CHUTE_WALL = 0.16  # above the floor; a ball's centre rides at 0.1
CHUTE_T = 0.04


def chute(name, a, b, width=0.26, wall=CHUTE_WALL, start_cap=True, end_cap=False, look="Rail", surface="Rail",
          extend_start=0.0, extend_end=0.0, zones=()):
    """A U channel whose floor's upper face runs from a (high) to b (low).

    `extend_start` lengthens it behind a, so that a ball dropped at a lands on the
    floor. `zones` are (name, tag, t) placed across the channel at fraction t.
    """
    d = sub(b, a)
    n = normalize(d)
    a2 = sub(a, mul(n, extend_start))
    b2 = lerp(b, b, 0.0)
    if extend_end:
        b2 = (b[0] + n[0] * extend_end, b[1] + n[1] * extend_end, b[2] + n[2] * extend_end)
    full = length(sub(b2, a2))
    rot = heading(sub(b2, a2))
    mid = lerp(a2, b2, 0.5)
    node = Node(name, pos=mid, rot=rot)
    t = CHUTE_T
    node.add(solid("Floor", (0.0, -t / 2, 0.0), (width + 2 * t, t, full), look=look, surface=surface))
    for side, x in (("WallL", -(width / 2 + t / 2)), ("WallR", width / 2 + t / 2)):
        node.add(solid(side, (x, wall / 2, 0.0), (t, wall, full), look=look, surface=surface))
    if start_cap:
        node.add(solid("CapStart", (0.0, wall / 2, -full / 2 + t / 2), (width, wall, t), look=look, surface=surface))
    if end_cap:
        node.add(solid("CapEnd", (0.0, wall / 2, full / 2 - t / 2), (width, wall, t), look=look, surface=surface))
    for zname, tag, frac in zones:
        z = -full / 2 + (extend_start + frac * length(d))
        node.add(zone(zname, tag, (0.0, 0.11, z), (width - 0.02, 0.2, 0.06)))
    return node
