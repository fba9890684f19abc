"""Small vector and rotation helpers for the machine layout.

Rotations follow the engine: Euler angles in degrees, applied about z first, then
x, then y (R = Ry * Rx * Rz). Angles around a wheel are measured from the wheel's
local +z (its low point) towards +x, so p(r, phi) = (r sin phi, y, r cos phi) and a
positive turn about +y carries a point towards larger phi.
"""
import math


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def length(a):
    return math.sqrt(dot(a, a))


def normalize(a):
    n = length(a)
    return (a[0] / n, a[1] / n, a[2] / n)


def lerp(a, b, t):
    return add(a, mul(sub(b, a), t))


def rot_x(deg, v):
    r = math.radians(deg)
    c, s = math.cos(r), math.sin(r)
    return (v[0], v[1] * c - v[2] * s, v[1] * s + v[2] * c)


def rot_y(deg, v):
    r = math.radians(deg)
    c, s = math.cos(r), math.sin(r)
    return (v[0] * c + v[2] * s, v[1], -v[0] * s + v[2] * c)


def rot_z(deg, v):
    r = math.radians(deg)
    c, s = math.cos(r), math.sin(r)
    return (v[0] * c - v[1] * s, v[0] * s + v[1] * c, v[2])


def rotate(euler, v):
    """Applies Euler angles (x, y, z) in the engine's order."""
    return rot_y(euler[1], rot_x(euler[0], rot_z(euler[2], v)))


def polar(r, phi_deg, y=0.0):
    p = math.radians(phi_deg)
    return (r * math.sin(p), y, r * math.cos(p))


def heading(direction):
    """Euler angles that turn local +z onto `direction` (no roll)."""
    dx, dy, dz = direction
    horizontal = math.hypot(dx, dz)
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, horizontal))
    return (pitch, yaw, 0.0)


class Frame:
    """A placement: world point = origin + R(euler) * local."""

    def __init__(self, origin=(0.0, 0.0, 0.0), euler=(0.0, 0.0, 0.0), parent=None):
        self.origin = origin
        self.euler = euler
        self.parent = parent

    def to_world(self, p):
        q = add(self.origin, rotate(self.euler, p))
        return self.parent.to_world(q) if self.parent else q

    def dir_to_world(self, d):
        q = rotate(self.euler, d)
        return self.parent.dir_to_world(q) if self.parent else q
