"""Screw lifts: a turning helix inside a fixed tube lifts the balls held by a fixed fin.

The wheel object is the helix, turned by its croon wheel behaviour about its own y
axis. A ball in the tube is dragged round by the turning surface until it rests
against the fin, which stands in the tube from the floor nearly to the top; the helix
then slides on under it and, rising at every angle as it turns, carries it up one
pitch per turn. Above the fin's top the ball is dragged on again, meets a plough and
leaves through an opening in the tube onto the exit chute. The helix and the fixed
parts never touch each other (the physics does not collide kinematic bodies with
static ones); only balls meet both. Nothing pushes a ball against an edge from
behind: the helix lifts from below, which is what lets a ball come in from the side
without being knocked back out.
"""
import math

from geometry import Frame, heading, polar
from rotations import euler, mat_mul, mat_rx, mat_ry, mat_rz
from scene import Node, chute, solid, zone

TUBE_R = 0.36        # inner face of the tube
TUBE_T = 0.04
COLUMN_R = 0.08
HELIX_IN = 0.09
HELIX_OUT = 0.352
HELIX_T = 0.04
BALL_PATH_R = 0.22   # a ball's centre between the column and the tube
FIN_IN = 0.1
FIN_OUT = 0.345
FIN_T = 0.04
FREE_TOP = 0.26      # how far below the helix's top the fin ends
FEED_R = 0.22        # the feed chute's centre line passes the axis this close
FEED_WIDTH = 0.24
FEED_WALL = 0.3
FEED_END_R = 0.4     # the feed chute's walls end this far from the axis
GUARD_T = 0.16       # the feed's guards by the tube: no squeeze presses a ball through
GUARD_TOP = 0.7      # their tops above the sump floor: over a ball riding on another
GUARD_RUN = 0.18     # how far back along the feed's walls they reach: to the cabinet's side wall
ENTRY_TOP = 0.5      # the entry opening's top above the sump floor: a ball riding on another passes under
SEGMENTS_PER_TURN = 24
SCOOP_RISE = 0.04    # the bottom half turn rises only this much
STAVES = 24
OPENING_HALF = 22.0  # degrees either side of a tube opening
BANK = 22.0          # degrees the helix's top quarter turn leans outwards
EXIT_DROP = 0.3      # the exit opening starts this far below the helix's top
EXIT_SKEW = 27.0     # a leaving ball also keeps some of the turn: degrees off the radial


class ScrewLift:
    def __init__(self, name, axis_xz, bottom, top, entry_angle, speed, fin_angle, pitch=0.45, wheel_type=0,
                 exit_zone_tag=None):
        self.name = name
        self.axis_xz = axis_xz
        self.bottom = bottom        # upper face of the sump floor
        self.top = top              # the helix's highest point
        self.pitch = pitch
        self.speed = speed          # must be positive: balls circulate towards larger angles
        self.wheel_type = wheel_type
        self.exit_zone_tag = exit_zone_tag
        self.entry_angle = entry_angle  # the feed touches the ball's circle here, heading round
        self.fin_angle = fin_angle
        # A ball held by the fin sits this far round before it, and leaves the tube there.
        self.exit_angle = fin_angle - math.degrees(math.asin((0.1 + FIN_T / 2 + 0.005) / BALL_PATH_R))
        self.rail_top = top + 0.12
        self.frame = Frame((axis_xz[0], bottom, axis_xz[1]))

    # ---- points for the chutes ----
    def entry_point(self):
        """Where the feed chute's walls end, at the tube, and the direction it runs."""
        t = math.radians(self.entry_angle)
        tangent = (math.cos(t), 0.0, -math.sin(t))
        s = math.sqrt(FEED_END_R ** 2 - FEED_R ** 2)
        base = polar(FEED_R, self.entry_angle, 0.0)
        p = (base[0] - tangent[0] * s, 0.02, base[2] - tangent[2] * s)
        return self.frame.to_world(p), tangent

    def tube_meeting_angle(self, offset):
        """The angle (local, degrees) at which a line parallel to the feed, `offset` from
        the axis on the feed's side, meets the tube's inner face on its way in."""
        t = math.radians(self.entry_angle)
        base = polar(offset, self.entry_angle, 0.0)
        s = math.sqrt(TUBE_R ** 2 - offset ** 2)
        cross = (base[0] - math.cos(t) * s, base[2] + math.sin(t) * s)
        return math.degrees(math.atan2(cross[0], cross[1]))

    def exit_start(self):
        """Where balls leave the tube (world) and the way they fly: outwards beside the
        fin, carried on round by the turn."""
        d = polar(1.0, self.exit_angle + EXIT_SKEW, 0.0)
        p = polar(TUBE_R + 0.05, self.exit_angle, self.top - self.bottom - 0.05)
        return self.frame.to_world(p), d

    def feed(self, name, start, width=None, zones=()):
        """The chute into the sump from `start` (world); its floor runs on inside the
        tube to where the feed line touches the balls' circle."""
        width = FEED_WIDTH
        entry, t = self.entry_point()
        # High walls: a ball the helix turns back must not hop out of the feed.
        nodes = [chute(name, start, entry, width=width, zones=zones, start_cap=False, extend_start=0.05, wall=FEED_WALL)]
        base = self.frame.to_world(polar(FEED_R, self.entry_angle, 0.0))
        a = entry
        b = (base[0], base[1] + 0.004, base[2])
        mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2)
        run = math.sqrt((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2 + (a[2] - b[2]) ** 2)
        nodes.append(Node(name + "Apron", pos=mid, rot=heading((b[0] - a[0], b[1] - a[1], b[2] - a[2])), children=[
            solid("Floor", (0.0, -0.02, 0.0), (width + 0.08, 0.04, run + 0.02), look="Rail", surface="Rail")]))
        # Tall, thick guards stand on both walls' last stretch: a ball riding on another
        # in a full queue is lifted with it into the tube's opening, never squeezed out
        # over or through a wall. They stay outside the tube, clear of the helix's sweep.
        radial = polar(1.0, self.entry_angle, 0.0)
        s_end = math.sqrt(FEED_END_R ** 2 - FEED_R ** 2)
        # The outer one runs on to where its inner face meets the tube's inner face, so
        # that no edge of the tube stands across the outer lane of the feed.
        outer = FEED_R + width / 2
        s_outer = math.sqrt(max(0.0, TUBE_R ** 2 - outer ** 2))
        # The inner one stands beside the feed's axis side: it ends before the tube.
        s_inner = TUBE_R + TUBE_T
        for side, sign, s_to in (("Guard", 1.0, s_outer), ("GuardInner", -1.0, s_inner)):
            s_from = s_end + GUARD_RUN
            along = (s_from + s_to) / 2
            off = sign * (width / 2 + GUARD_T / 2)
            g = (base[0] + radial[0] * off - t[0] * along, self.frame.origin[1] + GUARD_TOP / 2,
                 base[2] + radial[2] * off - t[2] * along)
            nodes.append(solid(name + side, g, (GUARD_T, GUARD_TOP, s_from - s_to), rot=heading(t), look="Glass"))
        return nodes

    # ---- build ----
    def build(self):
        root = Node(self.name + "Assembly", pos=self.frame.origin)
        height = self.top - self.bottom
        helix = Node(self.name, tag="Kuruun", components=[
            {"type": "RigidBody", "isKinematic": True, "useGravity": False, "mass": 10.0},
            {"type": "Kuruun", "m_spd": [0.0, self.speed, 0.0], "m_nType": self.wheel_type},
        ])
        helix.add(*self.helix(height))
        root.add(helix)
        root.add(Node("Sump", pos=(0.0, -0.025, 0.0), components=[
            {"type": "CylinderCollider", "radius": TUBE_R + 0.01, "height": 0.05, "sharedMaterial": "Rail"},
            {"type": "MeshRenderer", "mesh": "LiftDisc", "sharedMaterials": ["Frame"]}]))
        cap_y = height + 0.32
        root.add(Node("Cap", pos=(0.0, cap_y, 0.0), components=[
            {"type": "CylinderCollider", "radius": TUBE_R + 0.01, "height": 0.05, "sharedMaterial": "Rail"},
            {"type": "MeshRenderer", "mesh": "LiftDisc", "sharedMaterials": ["Frame"]}]))
        root.add(Node("Column", pos=(0.0, cap_y / 2, 0.0), components=[
            {"type": "CylinderCollider", "radius": COLUMN_R, "height": cap_y, "sharedMaterial": "Rail"}]))
        rail_h = self.rail_top - self.bottom
        root.add(solid("Fin", polar((FIN_IN + FIN_OUT) / 2, self.fin_angle, rail_h / 2),
                       (FIN_T, rail_h, FIN_OUT - FIN_IN), rot=(0.0, self.fin_angle, 0.0), look="LiftPaddle",
                       surface="Rail"))
        root.add(*self.tube(cap_y))
        if self.exit_zone_tag:
            p = polar(TUBE_R + 0.03, self.exit_angle, height - EXIT_DROP + 0.12)
            root.add(zone("LiftExit", self.exit_zone_tag, p, (0.34, 0.3, 0.12), rot=(0.0, self.exit_angle, 0.0)))
        return root

    def helix(self, height):
        """Segments from the bottom end (local angle 0, level with the floor, leading the
        turn) rising towards smaller angles to the top."""
        pieces = []
        step = 360.0 / SEGMENTS_PER_TURN
        alpha = math.degrees(math.atan2(self.pitch, 2 * math.pi * BALL_PATH_R))
        seg_len = 2 * HELIX_OUT * math.tan(math.radians(step / 2)) / math.cos(math.radians(alpha)) + 0.012
        n = int(math.ceil(height / self.pitch * SEGMENTS_PER_TURN))
        half = SEGMENTS_PER_TURN // 2
        flat_slope = math.degrees(math.atan2(SCOOP_RISE, math.pi * BALL_PATH_R))
        steep_slope = math.degrees(math.atan2(self.pitch - SCOOP_RISE, math.pi * BALL_PATH_R))
        for i in range(n):
            phi = -step * (i + 0.5)
            # The first half turn stays almost on the floor: a ball coming in from the side
            # finds it under itself half of the time instead of meeting its edge. The
            # second half makes up the pitch.
            if i < half:
                y, slope = SCOOP_RISE * (i + 0.5) / half, flat_slope
            elif i < SEGMENTS_PER_TURN:
                y, slope = SCOOP_RISE + (self.pitch - SCOOP_RISE) * (i - half + 0.5) / half, steep_slope
            else:
                y, slope = self.pitch * (i + 0.5) / SEGMENTS_PER_TURN, alpha
            if y > height:
                break
            y -= HELIX_T / 2
            if i == 0:
                y -= 0.014  # the leading end starts under the floor: a ramp, not an edge
            # The last quarter turn leans outwards: a ball lifted that far rolls out along
            # the fin through the opening beside it.
            bank = BANK if y > height - self.pitch / 4 else 0.0
            rot = euler(mat_mul(mat_mul(mat_ry(phi), mat_rz(-slope)), mat_rx(bank)))
            pieces.append(solid("Helix%03d" % i, polar((HELIX_IN + HELIX_OUT) / 2, phi, y), (seg_len, HELIX_T,
                                                                                              HELIX_OUT - HELIX_IN),
                                rot=rot, look="LiftTrack", surface="Wheel"))
        return pieces

    def tube(self, top):
        pieces = []
        step = 360.0 / STAVES
        r = TUBE_R + TUBE_T / 2
        width = 2 * (TUBE_R + TUBE_T) * math.tan(math.radians(step / 2)) + 0.004
        # The entry opening spans the feed from wall to wall where their faces meet the
        # tube: a stave standing into the feed's outer lane made a corner that pressed
        # balls against the outer guard.
        wall_angles = [self.tube_meeting_angle(FEED_R + sign * FEED_WIDTH / 2) for sign in (-1.0, 1.0)]
        entry_centre = sum(wall_angles) / 2
        entry_half = abs(wall_angles[1] - wall_angles[0]) / 2
        openings = [(entry_centre, entry_half, -0.05, ENTRY_TOP),
                    (self.exit_angle + 6.0, OPENING_HALF, self.top - self.bottom - EXIT_DROP - 0.02, top)]
        for i in range(STAVES):
            phi = step * (i + 0.5)
            spans = [(-0.05, top)]
            for centre, half, low, high in openings:
                d = (phi - centre + 180.0) % 360.0 - 180.0
                if abs(d) < half:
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
