"""World placement of the machine scene's objects, read from scenes/machine.json.

The game scene aims its cameras at the machine's wheels and devices; reading
their places from the machine keeps the views right when the machine moves.
"""
import json
import math
import re


def load_scene(path):
    """Reads a scene file that may hold // comments."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    text = re.sub(r"^\s*//.*$", "", text, flags=re.MULTILINE)
    return json.loads(text)


def _quat_axis(axis, degrees):
    h = math.radians(degrees) / 2.0
    s = math.sin(h)
    return (math.cos(h), axis[0] * s, axis[1] * s, axis[2] * s)


def _qmul(a, b):
    aw, ax, ay, az = a
    bw, bx, by, bz = b
    return (aw * bw - ax * bx - ay * by - az * bz,
            aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw)


def _rotate(q, v):
    p = (0.0, v[0], v[1], v[2])
    conj = (q[0], -q[1], -q[2], -q[3])
    r = _qmul(_qmul(q, p), conj)
    return (r[1], r[2], r[3])


def euler(rotation):
    """Euler degrees applied z, then x, then y."""
    x, y, z = rotation
    return _qmul(_qmul(_quat_axis((0, 1, 0), y), _quat_axis((1, 0, 0), x)), _quat_axis((0, 0, 1), z))


def world_positions(scene):
    """Path → world position of every live object."""
    out = {}

    def walk(obj, path, pos, rot, scale):
        local = obj.get("position", [0, 0, 0])
        s = obj.get("scale", 1)
        s = (s, s, s) if isinstance(s, (int, float)) else tuple(s)
        scaled = (local[0] * scale[0], local[1] * scale[1], local[2] * scale[2])
        offset = _rotate(rot, scaled)
        here = (pos[0] + offset[0], pos[1] + offset[1], pos[2] + offset[2])
        rot_here = _qmul(rot, euler(obj.get("rotation", [0, 0, 0])))
        scale_here = (scale[0] * s[0], scale[1] * s[1], scale[2] * s[2])
        p = f"{path}/{obj['name']}" if path else obj["name"]
        out[p] = here
        for child in obj.get("children", []):
            walk(child, p, here, rot_here, scale_here)

    for root in scene.get("objects", []):
        walk(root, "", (0.0, 0.0, 0.0), (1.0, 0.0, 0.0, 0.0), (1.0, 1.0, 1.0))
    return out


def find(places, name):
    """World position of the one object whose path ends in `name`."""
    hits = [p for p in places if p == name or p.endswith("/" + name)]
    if len(hits) != 1:
        raise KeyError(f"{name}: {len(hits)} objects in the machine scene")
    return places[hits[0]]
