"""Screw lifts: a turning cage of paddles pushes balls up a fixed helical track.

The track and its tube stand still; the cage (the wheel object, turned by its croon
wheel behaviour about its own y axis) only pushes. A ball between two paddles rides
up one turn per pitch, so the lift's height does not depend on how fast it turns.
The cage and the fixed parts never touch each other: the physics does not collide
kinematic bodies with static ones, only balls meet both.
"""
import math

from geometry import Frame, polar
from scene import Node, chute, solid, zone

TUBE_R = 0.36        # inner face of the tube
TUBE_T = 0.04
COLUMN_R = 0.04
TRACK_IN = 0.1
TRACK_OUT = 0.355
TRACK_T = 0.04
PADDLE_IN = 0.05
PADDLE_OUT = 0.33
PADDLE_T = 0.04
BALL_PATH_R = 0.25   # a pushed ball's centre, pressed against the tube
FEED_R = 0.16        # the feed chute's centre line passes the axis this close
FEED_WIDTH = 0.24
FEED_BRAKE = 3.0     # degrees the floor rises inside the tube
FEED_END_R = 0.4     # the feed chute's walls end this far from the axis, clear of the paddles
SEGMENTS_PER_TURN = 24
STAVES = 24
OPENING_HALF = 26.0  # degrees either side of a tube opening


class ScrewLift:
    def __init__(self, name, axis_xz, bottom, top, entry_angle, speed, pitch=0.4, paddles=5, wheel_type=0,
                 exit_zone_tag=None):
        self.name = name
        self.axis_xz = axis_xz
        self.bottom = bottom        # upper face of the sump floor
        self.top = top              # height of the track's last segment
        self.pitch = pitch
        self.speed = speed
        self.paddles = paddles
        self.wheel_type = wheel_type
        self.exit_zone_tag = exit_zone_tag
        # The feed chute crosses the tube here and runs on tangentially.
        self.entry_angle = entry_angle
        self.track_start = entry_angle + 70.0
        self.turns = (top - bottom) / pitch
        self.track_end = self.track_start + 360.0 * self.turns
        self.frame = Frame((axis_xz[0], bottom, axis_xz[1]))

    def height_at(self, phi):
        return self.pitch * (phi - self.track_start) / 360.0

    def entry_point(self):
        """Where the feed chute's floor ends, at the tube, and the direction it runs."""
        t = math.radians(self.entry_angle)
        tangent = (math.cos(t), 0.0, -math.sin(t))
        s = math.sqrt(FEED_END_R ** 2 - FEED_R ** 2)
        base = polar(FEED_R, self.entry_angle, 0.0)
        p = (base[0] - tangent[0] * s, 0.0, base[2] - tangent[2] * s)
        return self.frame.to_world(p), tangent

    def feed(self, name, start, width=0.26, zones=()):
        """The chute into the sump from `start` (world), arriving along the tangent.

        Its floor runs on inside the tube, falling gently to the tangent point where
        the paddles take the ball; its outer wall runs on outside the tube, so that a
        ball a paddle knocks outwards stays on the floor and rolls back in."""
        entry, t = self.entry_point()
        width = FEED_WIDTH
        nodes = [chute(name, start, entry, width=width, zones=zones, start_cap=False, extend_start=0.05)]
        base = self.frame.to_world(polar(FEED_R, self.entry_angle, 0.0))
        radial = polar(1.0, self.entry_angle, 0.0)
        s_cross = math.sqrt(FEED_END_R ** 2 - FEED_R ** 2)
        from geometry import heading, rotate
        rise = math.tan(math.radians(4.0)) * s_cross
        a = (entry[0], entry[1], entry[2])
        b = (base[0], base[1] + 0.004 + math.tan(math.radians(FEED_BRAKE)) * s_cross, base[2])
        mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2)
        run = math.sqrt((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2 + (a[2] - b[2]) ** 2)
        rot = heading((b[0] - a[0], b[1] - a[1], b[2] - a[2]))
        nodes.append(Node(name + "Apron", pos=mid, rot=rot, children=[
            solid("Floor", (0.0, -0.02, 0.0), (width + 0.08, 0.04, run + 0.02), look="Rail", surface="Rail")]))
        # The guard stands outside the tube only, clear of the paddles' tips: from where
        # the floor's outer edge enters the tube back to the chute's end.
        perp = FEED_R + width / 2 + 0.02
        s_in = math.sqrt(max(TUBE_R ** 2 - (FEED_R + width / 2) ** 2, 0.0))
        s_out = s_cross + 0.06
        wall_len = s_out - s_in
        along = (s_in + s_out) / 2  # from the tangent point back towards the feed
        w0 = (base[0] + radial[0] * (perp - FEED_R) - t[0] * along, entry[1] + 0.1,
              base[2] + radial[2] * (perp - FEED_R) - t[2] * along)
        nodes.append(solid(name + "Guard", w0, (0.04, 0.26, wall_len), rot=heading(t), look="Glass"))
        del rise, rotate
        return nodes

    def crossing_angle(self, tangent_angle, s):
        base = polar(FEED_R, tangent_angle, 0.0)
        t = math.radians(tangent_angle)
        p = (base[0] - math.cos(t) * s, 0.0, base[2] + math.sin(t) * s)
        return math.degrees(math.atan2(p[0], p[2]))

    def exit_start(self):
        """Start of the exit chute's floor (world) and its direction."""
        phi = self.track_end % 360.0
        t = math.radians(phi)
        tangent = (math.cos(t), 0.0, -math.sin(t))
        p = polar(BALL_PATH_R, phi, self.top - self.bottom - 0.005)
        return self.frame.to_world(p), tangent

    def build(self):
        root = Node(self.name + "Assembly", pos=self.frame.origin)
        h_total = self.top - self.bottom
        cage_h = h_total + 0.35
        cage = Node(self.name, tag="Kuruun", components=[
            {"type": "RigidBody", "isKinematic": True, "useGravity": False, "mass": 10.0},
            {"type": "Kuruun", "m_spd": [0.0, self.speed, 0.0], "m_nType": self.wheel_type},
        ])
        for k in range(self.paddles):
            phi = 360.0 * k / self.paddles
            cage.add(solid("Paddle%d" % k, polar((PADDLE_IN + PADDLE_OUT) / 2, phi, cage_h / 2 + 0.005),
                           (PADDLE_T, cage_h, PADDLE_OUT - PADDLE_IN), rot=(0.0, phi, 0.0), look="LiftPaddle",
                           surface="Wheel"))
        root.add(cage)
        root.add(Node("Sump", pos=(0.0, -0.025, 0.0), components=[
            {"type": "CylinderCollider", "radius": TUBE_R + 0.01, "height": 0.05, "sharedMaterial": "Rail"},
            {"type": "MeshRenderer", "mesh": "LiftDisc", "sharedMaterials": ["Frame"]}]))
        root.add(Node("Cap", pos=(0.0, cage_h + 0.05, 0.0), components=[
            {"type": "CylinderCollider", "radius": TUBE_R + 0.01, "height": 0.05, "sharedMaterial": "Rail"},
            {"type": "MeshRenderer", "mesh": "LiftDisc", "sharedMaterials": ["Frame"]}]))
        root.add(Node("Column", pos=(0.0, cage_h / 2, 0.0), components=[
            {"type": "CylinderCollider", "radius": COLUMN_R, "height": cage_h, "sharedMaterial": "Rail"}]))
        root.add(*self.track())
        root.add(*self.tube(cage_h))
        if self.exit_zone_tag:
            phi = self.track_end % 360.0
            cross = phi + math.degrees(math.atan2(math.sqrt(TUBE_R ** 2 - BALL_PATH_R ** 2), BALL_PATH_R))
            root.add(zone("LiftExit", self.exit_zone_tag, polar(TUBE_R + 0.03, cross, h_total + 0.1),
                          (0.3, 0.22, 0.1), rot=(0.0, cross, 0.0)))
        return root

    def track(self):
        pieces = []
        step = 360.0 / SEGMENTS_PER_TURN
        n = int(math.ceil((self.track_end - self.track_start) / step))
        alpha = math.degrees(math.atan2(self.pitch, 2 * math.pi * BALL_PATH_R))
        radial = TRACK_OUT - TRACK_IN
        centre_r = (TRACK_IN + TRACK_OUT) / 2
        seg_len = 2 * TRACK_OUT * math.tan(math.radians(step / 2)) / math.cos(math.radians(alpha)) + 0.012
        from rotations import euler, mat_mul, mat_ry, mat_rz
        for i in range(n):
            phi = self.track_start + step * (i + 0.5)
            if i == n - 1:
                phi = min(phi, self.track_end - step / 2)
            y = self.height_at(phi) - TRACK_T / 2 * math.cos(math.radians(alpha))
            if i == 0:
                y -= 0.012  # a ball pushed along the sump floor meets a ramp, not an edge
            rot = euler(mat_mul(mat_ry(phi), mat_rz(alpha)))
            pieces.append(solid("Track%03d" % i, polar(centre_r, phi, y), (seg_len, TRACK_T, radial), rot=rot,
                                look="LiftTrack", surface="Rail"))
        return pieces

    def tube(self, cage_h):
        pieces = []
        step = 360.0 / STAVES
        r = TUBE_R + TUBE_T / 2
        width = 2 * (TUBE_R + TUBE_T) * math.tan(math.radians(step / 2)) + 0.004
        cross = self.crossing_angle(self.entry_angle, math.sqrt(TUBE_R ** 2 - BALL_PATH_R ** 2))
        exit_phi = (self.track_end % 360.0) + math.degrees(math.atan2(math.sqrt(TUBE_R ** 2 - BALL_PATH_R ** 2), BALL_PATH_R))
        h_total = self.top - self.bottom
        openings = [(cross, -0.05, 0.3), (exit_phi, h_total - 0.06, h_total + 0.3)]
        top = cage_h + 0.03
        for i in range(STAVES):
            phi = step * (i + 0.5)
            spans = [(-0.05, top)]
            for centre, low, high in openings:
                d = (phi - centre + 180.0) % 360.0 - 180.0
                if abs(d) < OPENING_HALF:
                    cut = []
                    for a, b in spans:
                        if b <= low or a >= high:
                            cut.append((a, b))
                            continue
                        if a < low:
                            cut.append((a, low))
                        if b > high:
                            cut.append((high, b))
                    spans = cut
            for j, (a, b) in enumerate(spans):
                if b - a < 0.02:
                    continue
                pieces.append(solid("Stave%02d_%d" % (i, j), polar(r, phi, (a + b) / 2), (width, b - a, TUBE_T),
                                    rot=(0.0, phi, 0.0), look="Glass", surface="Rail"))
        return pieces
