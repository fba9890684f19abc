"""Reusable fixed parts: catch bins, drop shafts, plates with openings, the lift gate."""
import math

from geometry import Frame, add, heading, length, mul, normalize, polar, sub
from scene import CHUTE_WALL, Node, chute, solid, zone

BIN_WALL = 0.32


def yaw_of(direction):
    return math.degrees(math.atan2(direction[0], direction[2]))


class CatchBin:
    """A square tray under a drop, sloping towards one open side where a chute starts."""

    def __init__(self, name, centre, direction, size=0.5, slope=8.0, wall=BIN_WALL, mouth=0.3, guard=0.0, back_guard=0.0,
                 back_guard_sides=("Left", "Right")):
        self.name = name
        self.centre = centre          # upper face of the floor at its middle
        self.yaw = yaw_of(direction)
        self.size = size
        self.slope = slope
        self.wall = wall
        self.frame = Frame(centre, (0.0, self.yaw, 0.0))
        self.mouth = mouth            # inner width of the open side, for the chute that starts there
        # Height above the walls' top of guards along the front half of the sides and the
        # guides: a ball that comes flying off a trough stays in. The back half stays low
        # for the trough that comes in over it.
        self.guard = guard
        # Height above the walls' top of guards along the back wall and the back half of
        # the sides, for a trough that comes in over the open side: a ball running on
        # along the trough's line lands on the back wall's top and rolls off over a side.
        self.back_guard = back_guard
        self.back_guard_sides = back_guard_sides  # a side the trough's own wall guards needs none

    def exit_point(self):
        s = self.size / 2
        return self.frame.to_world((0.0, -s * math.sin(math.radians(self.slope)) - 0.01, s))

    def build(self):
        node = Node(self.name, pos=self.centre, rot=(0.0, self.yaw, 0.0))
        s, t, w = self.size, 0.05, self.wall
        node.add(solid("Floor", (0.0, -t / 2, 0.0), (s + 2 * t, t, s + 0.02), rot=(self.slope, 0.0, 0.0), look="Rail",
                       surface="Rail"))
        node.add(solid("Back", (0.0, w / 2 - 0.08, -s / 2 - t / 2), (s + 2 * t, w + 0.16, t), look="Frame"))
        node.add(solid("Left", (-s / 2 - t / 2, w / 2 - 0.08, 0.0), (t, w + 0.16, s), look="Frame"))
        node.add(solid("Right", (s / 2 + t / 2, w / 2 - 0.08, 0.0), (t, w + 0.16, s), look="Frame"))
        # Guides narrow the open side down to a chute's width.
        inner = self.mouth / 2
        run = s / 2
        angle = math.degrees(math.atan2(s / 2 - inner, run))
        guide_len = math.hypot(s / 2 - inner, run)
        for side, sign in (("GuideL", -1.0), ("GuideR", 1.0)):
            x = sign * (s / 2 + inner) / 2
            node.add(solid(side, (x, w / 2 - 0.08, run / 2), (t, w + 0.16, guide_len), rot=(0.0, -sign * angle, 0.0),
                           look="Frame"))
            if self.guard > 0.0:
                top = w + self.guard / 2
                node.add(solid(side + "Guard", (x, top, run / 2), (t, self.guard, guide_len),
                               rot=(0.0, -sign * angle, 0.0), look="Glass"))
                node.add(solid(side.replace("Guide", "Side") + "Guard", (sign * (s / 2 + t / 2), top, s / 4),
                               (t, self.guard, s / 2), look="Glass"))
        if self.back_guard > 0.0:
            top = w + self.back_guard / 2
            node.add(solid("BackGuard", (0.0, top, -s / 2 - t / 2), (s + 2 * t, self.back_guard, t), look="Glass"))
            for side, sign in (("Left", -1.0), ("Right", 1.0)):
                if side not in self.back_guard_sides:
                    continue
                node.add(solid(side + "BackGuard", (sign * (s / 2 + t / 2), top, -s / 4), (t, self.back_guard, s / 2),
                               look="Glass"))
        return node


def connect(name, outlet, target, parent_nodes, bin_size=0.5, drop=0.3, zones=(), slope_min=4.0, extend_end=0.0,
            wall=CHUTE_WALL, bin_guard=0.0, bin_back_guard=0.0,
            bin_back_guard_sides=("Left", "Right")):
    """A catch bin under `outlet` and a chute from the bin to `target` (world points).

    Returns the new nodes (appended to parent_nodes) and the chute's slope in degrees.
    """
    flat = (target[0] - outlet[0], 0.0, target[2] - outlet[2])
    direction = normalize(flat)
    bin_centre = (outlet[0], outlet[1] - drop, outlet[2])
    b = CatchBin(name + "Bin", bin_centre, direction, size=bin_size, guard=bin_guard, back_guard=bin_back_guard,
                 back_guard_sides=bin_back_guard_sides)
    start = b.exit_point()
    start = (start[0], start[1] - 0.015, start[2])
    run = length((target[0] - start[0], 0.0, target[2] - start[2]))
    slope = math.degrees(math.atan2(start[1] - target[1], run))
    c = chute(name + "Chute", start, target, start_cap=False, extend_start=0.05, extend_end=extend_end, wall=wall,
              zones=zones)
    parent_nodes.extend([b.build(), c])
    return slope


class DropShaft:
    """A square shaft that balls fall down, onto a catch bin at its foot. Baffles
    inside, leaning to alternate sides, break the fall into short drops. The wall
    facing `feed_from` (a world xz point) can end lower, at `feed_top`, for a rail
    that runs in over it."""

    BAFFLE_EVERY = 0.7

    def __init__(self, name, top, bottom_y, direction, inner=0.5, feed_from=None, feed_top=None):
        self.name = name
        self.top = top
        self.bottom_y = bottom_y
        self.direction = direction
        self.inner = inner
        self.feed_from = feed_from
        self.feed_top = feed_top

    def feed_wall(self):
        """The wall's name whose outer face looks towards `feed_from`, or None."""
        if self.feed_from is None:
            return None
        yaw = yaw_of(self.direction)
        dx, dz = self.feed_from[0] - self.top[0], self.feed_from[1] - self.top[2]
        # World to the shaft's local frame: the turn about y undone.
        r = math.radians(-yaw)
        lx, lz = dx * math.cos(r) + dz * math.sin(r), -dx * math.sin(r) + dz * math.cos(r)
        if abs(lx) > abs(lz):
            return "E" if lx > 0 else "W"
        return "S" if lz > 0 else "N"

    def build(self):
        x, y, z = self.top
        h = y - self.bottom_y
        node = Node(self.name, pos=(x, self.bottom_y, z), rot=(0.0, yaw_of(self.direction), 0.0))
        s, t = self.inner, 0.04
        low = self.feed_wall()
        for nm, p, size in (("N", (0, h / 2 + 0.1, -s / 2 - t / 2), (s + 2 * t, h, t)),
                            ("S", (0, h / 2 + 0.1, s / 2 + t / 2), (s + 2 * t, h, t)),
                            ("W", (-s / 2 - t / 2, h / 2 + 0.1, 0), (t, h, s)),
                            ("E", (s / 2 + t / 2, h / 2 + 0.1, 0), (t, h, s))):
            if nm == low:
                wall_h = self.feed_top - self.bottom_y - 0.1
                p, size = (p[0], wall_h / 2 + 0.1, p[2]), (size[0], wall_h, size[2])
            node.add(solid("Wall" + nm, p, size, look="Glass"))
        n = int((h - 0.6) / self.BAFFLE_EVERY)
        length = s * 0.55
        across = length * math.cos(math.radians(35.0))
        for i in range(n):
            sign = 1.0 if i % 2 == 0 else -1.0
            by = h + 0.1 - 0.35 - i * self.BAFFLE_EVERY
            # High at one wall, falling towards the middle; the far side stays wider
            # than a ball.
            node.add(solid("Baffle%d" % i, (sign * (s / 2 - across / 2), by, 0.0), (length, 0.04, s),
                           rot=(0.0, 0.0, sign * 35.0), look="Rail", surface="Rail"))
        return node


def plate_with_openings(name, x_range, z_range, thickness, openings, look="Field", surface="Field"):
    """Boxes covering a rectangle in the local xz plane (upper face at y=0) except the
    rectangular openings (x0, x1, z0, z1)."""
    xs = sorted({x_range[0], x_range[1]} | {o[0] for o in openings} | {o[1] for o in openings})
    zs = sorted({z_range[0], z_range[1]} | {o[2] for o in openings} | {o[3] for o in openings})
    node = Node(name)
    count = 0
    for i in range(len(xs) - 1):
        x0, x1 = xs[i], xs[i + 1]
        run_start = None
        for j in range(len(zs) + 0):
            if j < len(zs) - 1:
                z0, z1 = zs[j], zs[j + 1]
                cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
                open_cell = any(o[0] <= cx <= o[1] and o[2] <= cz <= o[3] for o in openings)
            else:
                open_cell = True
            if not open_cell and run_start is None:
                run_start = zs[j]
            if open_cell and run_start is not None:
                z_end = zs[j]
                node.add(solid("P%02d" % count, ((x0 + x1) / 2, -thickness / 2, (run_start + z_end) / 2),
                               (x1 - x0, thickness, z_end - run_start), look=look, surface=surface))
                count += 1
                run_start = None
    return node


class LiftGate:
    """A turning disc with pockets over a fixed base with one drop hole.

    Balls fall onto the disc; a pocket carries each round inside a fixed ring until
    it passes over the base's hole. Balls the pockets cannot take ride on the disc to
    an opening in the ring and leave there.
    """

    RADIUS = 0.5
    DISC_T = 0.12
    POCKETS = 6
    POCKET_R = 0.13
    RING_R = 0.32     # pocket centres
    BASE_T = 0.04
    WALL_T = 0.04
    WALL_TOP = 0.3    # above the disc's upper face

    def __init__(self, name, centre, speed, drop_angle, overflow_angle, entry_angle):
        self.name = name
        self.centre = centre   # world centre of the disc's upper face
        self.speed = speed
        self.drop_angle = drop_angle
        self.overflow_angle = overflow_angle
        self.entry_angle = entry_angle
        self.frame = Frame(centre)

    def entry_point(self):
        return self.frame.to_world(polar(self.RING_R, self.entry_angle, self.WALL_TOP + 0.05))

    def drop_point(self):
        """Below the base hole, world."""
        return self.frame.to_world(polar(self.RING_R, self.drop_angle, -self.DISC_T - 0.005 - self.BASE_T))

    def overflow_point(self):
        """Just outside the ring opening at the disc's height, world."""
        return self.frame.to_world(polar(self.RADIUS + 0.25, self.overflow_angle, -0.02))

    def meshes(self):
        return {
            self.name + "DiscMesh": {"generator": "holedDisc", "radius": self.RADIUS, "thickness": self.DISC_T,
                                     "holeCount": self.POCKETS, "holeRadius": self.POCKET_R,
                                     "holeRingRadius": self.RING_R, "segments": 48},
            self.name + "BaseMesh": {"generator": "holedDisc", "radius": self.RADIUS + self.WALL_T, "thickness": self.BASE_T,
                                     "holeCount": 1, "holeRadius": self.POCKET_R + 0.02,
                                     "holeRingRadius": self.RING_R, "segments": 48},
        }

    def build(self):
        root = Node(self.name + "Assembly", pos=self.centre)
        disc = Node(self.name, pos=(0.0, -self.DISC_T / 2, 0.0), tag="Kuruun", components=[
            {"type": "RigidBody", "isKinematic": True, "useGravity": False, "mass": 10.0},
            {"type": "Kuruun", "m_spd": [0.0, self.speed, 0.0], "m_nType": 0},
            {"type": "MeshCollider", "mesh": self.name + "DiscMesh", "sharedMaterial": "Wheel"},
            {"type": "MeshRenderer", "mesh": self.name + "DiscMesh", "sharedMaterials": ["WheelFloor"]},
        ])
        root.add(disc)
        # The base's single hole lies at -x; turn it to the drop angle.
        root.add(Node("Base", pos=(0.0, -self.DISC_T - 0.005 - self.BASE_T / 2, 0.0),
                      rot=(0.0, self.drop_angle + 90.0, 0.0), layer="Field", components=[
            {"type": "MeshCollider", "mesh": self.name + "BaseMesh", "sharedMaterial": "Rail"},
            {"type": "MeshRenderer", "mesh": self.name + "BaseMesh", "sharedMaterials": ["Frame"]}]))
        n = 32
        step = 360.0 / n
        r = self.RADIUS + 0.01 + self.WALL_T / 2
        bottom = -self.DISC_T - 0.005
        for i in range(n):
            phi = step * (i + 0.5)
            d = (phi - self.overflow_angle + 180.0) % 360.0 - 180.0
            if abs(d) < 17.0:
                continue
            width = 2 * (r + self.WALL_T / 2) * math.tan(math.radians(step / 2)) + 0.004
            root.add(solid("Ring%02d" % i, polar(r, phi, (bottom + self.WALL_TOP) / 2),
                           (width, self.WALL_TOP - bottom, self.WALL_T), rot=(0.0, phi, 0.0), look="Glass"))
        return root
