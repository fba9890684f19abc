"""Croon wheels: tilted turntables with a ring of slots.

A ball that reaches a wheel rolls down to the wheel's low point and rests in the
corner between the turning floor and the turning rim; the first open slot that the
turn brings under it takes it. So the result is whichever slot passes first, which
only the physics decides. Slot kinds:

  cup      a blind pocket under the floor with a zone; it holds the ball
  through  an opening with a duct under it that leads the ball to the centre, where
           a fixed funnel under the wheel takes it on
  notch    a gap in the rim: the ball rolls out over a fixed apron at the low side
           into a fixed trough (optionally through a zone on the gap)
  closed   plain floor

A fixed fence outside the rim everywhere but around the low point keeps a ball from
leaving through a notch on the way down.

A carrier wheel makes the ball circle before it drops: outside its ring of slots it has
two rings of compartments between fins, which the turn carries round. Fixed walls stand
between the rings: the outer one holds a carried ball in the outer ring everywhere but in
a hand-over window short of the high point, the inner one holds it out of the slots
everywhere but in a release window at or past the high point; in each window the tilt rolls
the ball inwards into the next ring, within the same compartment. The ball comes into
the outer ring just past the hand-over window, so it rides nearly a whole turn there and
then on from the one window to the other before it drops into the slot of its
compartment: more than a turn, which one ring cannot give, as a carried ball cannot pass
a window without dropping. A slot that is closed lets it roll on across the wheel to the
low point, where the next open slot takes it as on a plain wheel; straight down only from
a release at the high point, so a wheel with closable slots releases there.
"""
import math

from geometry import Frame, polar
from rotations import euler, mat_mul, mat_ry, mat_rz
from scene import Node, solid, zone

SURFACE_T = 0.05   # floor plates
RIM_T = 0.04
RIM_TOP = 0.13     # above the floor; a resting ball's centre is at 0.1
CUP_DEPTH = 0.28   # a stopped ball sits wholly below a chance wall laid over the cup
DIVIDER_T = 0.03
DUCT_TOP = -0.25   # duct floor at the rim
DUCT_DROP = 0.2    # the duct falls this much towards the centre
FENCE_GAP = 0.01
FENCE_T = 0.04
FENCE_TOP = 0.16
APRON_WIDTH = 0.26
TROUGH_WIDTH = 0.42
TROUGH_WALL = 0.5
TROUGH_FALL = 0.28  # below the apron's outer edge
WINDOW = 36.0       # half-angle of the unfenced arc around the low point, degrees
TROUGH_LEAD = 12.0  # degrees the trough reaches past the window's upstream edge
CARRIER_W = 0.26    # a ring of compartments' width
FIN_T = 0.03
FIN_TOP = 0.15      # above the floor: above a carried ball's centre
HOLD_TOP = 0.16     # the fixed walls between the rings
HOLD_T = 0.03
HOLD_LIFT = 0.006   # the fixed walls clear the turning floor by this
HIGH_POINT = 180.0  # degrees from the low point
HANDOVER_BEFORE = 45.0  # degrees before the high point where the hand-over window is centred,
                        # still where the tilt rolls a ball inwards
RELEASE_PAST = 45.0  # degrees past the high point where the release window is centred
HANDOVER_HALF = 12.0  # half-angles of the windows, degrees
RELEASE_HALF = 20.0  # wider past the high point: the ball rolls on to its compartment's
                     # leading fin before it goes in
HIGH_RELEASE_HALF = 12.0  # a release window at the high point itself
ENTRY_PAST = 14.0   # degrees the entry lies past the hand-over window's end, at the least
ENTRY_CLEAR = 4.0   # degrees beyond an outer compartment's width that it lies past it: a ball rolls
                    # back to its compartment's trailing fin, which must be past the window too
OUTER_PART = 18.0   # widest outer compartment, degrees
ENTRY_GUARD = 13.0  # degrees either side of the entry where the outer fixed wall stands tall
ENTRY_GUARD_TOP = 0.5


class Slot:
    def __init__(self, kind, tag=None, name=None, wall=None):
        self.kind = kind
        self.tag = tag
        self.name = name    # zone object name (defaults to the tag)
        self.wall = wall    # name of a chance wall laid over this cup


# The picture in front of each hole, by the hole's zone tag (its suffix): what the hole
# pays or where it leads. A through slot leads on to the next wheel.
FACES = {"Keep": "odd50", "Win100": "odd100", "Win200": "odd200", "Win300": "odd300", "Win400": "odd400",
         "Win500": "odd500", "Win1000": "odd1000", "Win2000": "odd2000", "JP": "JP", "SJP": "SJP", "EXJP": "EXJP",
         "JPC": "JPC", "SJPC": "SJPC", "EXJPC": "EXJPC", "Red": "odd2", "Purple": "odd3", "Black": "odd4",
         "Gold": "odd5"}
FACE_SIZE = 0.26  # largest side of a face picture, units


def face_of(slot):
    """The face picture of a slot, or None for a closed slot or an unknown tag."""
    if slot.kind == "through":
        return "NEXT"
    if not slot.tag:
        return None
    return FACES.get(slot.tag.split("_")[-1])


def face_materials():
    """One material per face picture, lit by its own picture so it reads in any light."""
    return {"Face_" + f: {"color": "#FFFFFF", "mainTexture": "Face_" + f, "emission": True, "emissionColor": "#303030"}
            for f in sorted(set(FACES.values()) | {"NEXT"})}


def face_textures():
    return {"Face_" + f: "Image/" + f for f in sorted(set(FACES.values()) | {"NEXT"})}


def cup(tag, name=None, wall=None):
    return Slot("cup", tag, name, wall)


def through():
    return Slot("through")


def notch(tag=None):
    return Slot("notch", tag)


def closed():
    return Slot("closed")


class Wheel:
    """Builds one wheel assembly and tells where balls come in and go out."""

    def __init__(self, name, centre, yaw, tilt, slots, speed, slot_arc=0.34, wheel_type=1, entry_angle=-80.0,
                 looks=("WheelFloor", "WheelRim", "Cup"), carrier=False, handover_before=HANDOVER_BEFORE,
                 release_past=RELEASE_PAST):
        self.name = name
        self.centre = centre          # world centre of the floor's upper face
        self.yaw = yaw                # turns the low point from +z
        self.tilt = tilt              # degrees
        self.slots = slots            # in the order they pass the low point
        self.speed = speed            # degrees per sixtieth of a second about the axis
        self.n = len(slots)
        self.delta = 360.0 / self.n
        # Small wheels are widened until a duct under a through slot fits between its
        # neighbours' cups.
        half = math.tan(math.radians(self.delta / 2))
        r_mid = self.n * slot_arc / (2 * math.pi)
        if any(s.kind == "through" for s in slots):
            r_mid = max(r_mid, 0.17 / half + 0.13)
        self.r_out = r_mid + 0.13
        self.r_in = r_mid - 0.13
        self.carrier = carrier
        self.handover_before = handover_before  # degrees, see HANDOVER_BEFORE
        self.release_past = release_past        # degrees, see RELEASE_PAST
        # The wheel's outer edge: the slot ring's, or the two rings of compartments' outside it.
        self.r_edge = self.r_out + (RIM_T + 2 * CARRIER_W + HOLD_T if carrier else 0.0)
        self.wheel_type = wheel_type
        self.entry_angle = entry_angle
        self.looks = looks
        self.root_frame = Frame(centre, (0.0, yaw, 0.0))
        self.tilt_frame = Frame((0.0, 0.0, 0.0), (tilt, 0.0, 0.0), self.root_frame)
        self.r_end = max(0.16, 0.45 * self.r_in)
        self.has_through = any(s.kind == "through" for s in slots)
        self.has_notch = any(s.kind == "notch" for s in slots)
        self.zone_names = []

    # ---- angles ----
    def slot_angle(self, k):
        """Centre angle of slot k: the slot that passes the low point k-th."""
        sign = 1.0 if self.speed >= 0 else -1.0
        return -sign * k * self.delta

    def subsegments(self, centre):
        n_sub = max(1, math.ceil(self.delta / 12.0 - 1e-6))
        width = self.delta / n_sub
        return [(centre - self.delta / 2 + width * (j + 0.5), width) for j in range(n_sub)]

    # ---- points for the chutes ----
    def entry_point(self):
        """Where an incoming chute's floor should end: over the fence, pointing in; or,
        for an entry inside the low window, over the slots themselves, so that the ball
        drops straight onto the ring without rolling past other slots first."""
        if self.carrier:
            # Over the outer rim, high enough to clear it and the fins: the ball drops
            # into a compartment against the tall wall in front of it.
            return self.tilt_frame.to_world(polar(self.r_edge + 0.02, self.entry_angle, 0.3))
        inside = abs(((self.entry_angle + 180.0) % 360.0) - 180.0) < WINDOW
        r = self.r_out - 0.12 if inside else self.r_out + RIM_T + FENCE_GAP + FENCE_T + 0.12
        # A chute that reaches over the wheel rides high enough to clear the balls on it.
        p = polar(r, self.entry_angle, 0.38 if inside else FENCE_TOP + 0.06)
        return self.tilt_frame.to_world(p)

    def entry_overhang(self):
        """How far an incoming chute's floor runs on past the entry point. An entry
        outside the low window ends outside the fence; the floor carries on over the
        fence's top, so that a slow ball rolling off its end still drops inside."""
        inside = abs(((self.entry_angle + 180.0) % 360.0) - 180.0) < WINDOW
        return 0.0 if inside or self.carrier else 0.12 + FENCE_T / 2

    def window_angle(self, handover):
        """Centre of the hand-over window (before the high point in the turn's sense) or
        of the release window (after it), degrees from the low point."""
        sign = 1.0 if self.speed >= 0 else -1.0
        return HIGH_POINT + sign * (-self.handover_before if handover else self.release_past)

    def carrier_entry_angle(self):
        """Just past the hand-over window in the turn's sense: the ball rides nearly a
        whole turn in the outer ring before it reaches the window."""
        sign = 1.0 if self.speed >= 0 else -1.0
        return self.window_angle(True) + sign * (HANDOVER_HALF + max(ENTRY_PAST, self.delta / self.outer_split() + ENTRY_CLEAR))

    def entry_inward(self):
        """Horizontal direction from the entry towards the axis."""
        e = self.entry_point()
        c = self.centre
        return (c[0] - e[0], 0.0, c[2] - e[2])

    def funnel_top_y(self):
        # Below the lowest duct end anywhere around.
        return -(DUCT_TOP * -1 + DUCT_DROP) * math.cos(math.radians(self.tilt)) - self.r_end * math.sin(
            math.radians(self.tilt)) - 0.12

    def funnel_dims(self):
        top_r = self.r_end + 0.22
        bottom_r = 0.13
        height = max(0.16, (top_r - bottom_r) * math.tan(math.radians(32)))
        return top_r, bottom_r, height

    def centre_outlet(self):
        """Point under the centre funnel where the ball drops out, world."""
        top_r, bottom_r, height = self.funnel_dims()
        y = self.funnel_top_y() - height
        return self.root_frame.to_world((0.0, y, 0.0))

    def apron_edge_y(self, phi):
        p = self.tilt_frame.to_world(polar(self.r_edge + RIM_T + FENCE_GAP + APRON_WIDTH, phi, -0.01))
        return p[1] - self.centre[1]

    def trough_radius(self):
        return self.r_edge + RIM_T + FENCE_GAP + APRON_WIDTH - 0.06 + TROUGH_WIDTH / 2

    def trough_end_angle(self):
        sign = 1.0 if self.speed >= 0 else -1.0
        return sign * (WINDOW + 14.0)

    def trough_heights(self):
        """Floor height (root frame) at the trough's start and at its outlet."""
        start = min(self.apron_edge_y(a) for a in (-WINDOW, 0.0, WINDOW)) - TROUGH_FALL
        return start, start - 0.22

    def notch_outlet(self):
        """End of the trough's floor, world, and the direction balls leave it."""
        a = self.trough_end_angle()
        _, end_y = self.trough_heights()
        p = self.root_frame.to_world(polar(self.trough_radius(), a, end_y))
        sign = 1.0 if self.speed >= 0 else -1.0
        tangent = self.root_frame.dir_to_world(polar(1.0, a + 90.0 * sign, 0.0))
        return p, tangent

    # ---- build ----
    def build(self):
        root = Node(self.name + "Assembly", pos=self.centre, rot=(0.0, self.yaw, 0.0))
        tilt = Node(self.name + "Tilt", rot=(self.tilt, 0.0, 0.0))
        root.add(tilt)
        wheel = Node(self.name, tag="Kuruun", components=[
            {"type": "RigidBody", "isKinematic": True, "useGravity": False, "mass": 10.0},
            {"type": "Kuruun", "m_spd": [0.0, self.speed, 0.0], "m_nType": self.wheel_type},
        ])
        tilt.add(wheel)
        floor_look, rim_look, cup_look = self.looks
        wheel.add(Node("Hub", pos=(0.0, -SURFACE_T / 2, 0.0), components=[
            {"type": "CylinderCollider", "radius": self.r_in + 0.01, "height": SURFACE_T, "sharedMaterial": "Wheel"},
            {"type": "MeshRenderer", "mesh": self.name + "HubMesh", "sharedMaterials": [floor_look]},
        ]))
        faces, rims = [], []
        for k, slot in enumerate(self.slots):
            pieces = self.slot_pieces(k, slot)
            wheel.add(*pieces)
            rims += [p.name for p in pieces if "_Rim" in p.name]
            face = self.face(k, slot)
            if face:
                wheel.add(face)
                faces.append("@./" + face.name)
        # The faces, the hub and the rim for the wheel's own picture operations.
        wheel.components[1].update({"m_pImg": faces, "m_pCenter": "@./Hub",
                                    "m_pRound": "@./" + rims[0] if rims else None,
                                    "m_pMaterial": [floor_look, rim_look]})
        for k in range(self.n):
            wheel.add(*self.divider(k))
        if self.carrier:
            wheel.add(*self.compartments())
            tilt.add(*self.hold_walls())
        tilt.add(*self.fence())
        if self.has_notch:
            tilt.add(*self.apron())
            root.add(*self.trough())
        if self.has_through:
            top_r, bottom_r, height = self.funnel_dims()
            root.add(Node("CentreFunnel", pos=(0.0, self.funnel_top_y() - height / 2, 0.0), layer="Field", components=[
                {"type": "MeshCollider", "mesh": self.name + "FunnelMesh", "sharedMaterial": "Rail"},
                {"type": "MeshRenderer", "mesh": self.name + "FunnelMesh", "sharedMaterials": ["Rail"]},
            ]))
        return root

    def face(self, k, slot):
        """A picture on the hub's edge in front of slot k; drawn only, nothing meets it.
        It reads upright from the front of the machine (+z), its top towards the back,
        and the wheel turns it back as it goes round so that it reads so everywhere."""
        picture = face_of(slot)
        if not picture:
            return None
        size = min(FACE_SIZE, 0.8 * 2 * math.pi * self.r_in / self.n, 0.8 * self.r_in)
        centre = self.slot_angle(k)
        return Node("S%02d_Face" % k, pos=polar(self.r_in - size / 2 - 0.01, centre, 0.003), rot=(0.0, 180.0 - self.yaw, 0.0),
                    scale=(size, 0.004, size),
                    components=[{"type": "MeshRenderer", "mesh": "UnitBox", "sharedMaterials": ["Face_" + picture]}])

    def meshes(self):
        out = {self.name + "HubMesh": {"generator": "cylinder", "radius": self.r_in + 0.01, "height": SURFACE_T,
                                       "segments": 48}}
        if self.has_through:
            top_r, bottom_r, height = self.funnel_dims()
            out[self.name + "FunnelMesh"] = {"generator": "funnel", "topRadius": top_r, "bottomRadius": bottom_r,
                                             "height": height, "thickness": 0.16, "segments": 24}
        return out

    def slot_pieces(self, k, slot):
        pieces = []
        centre = self.slot_angle(k)
        label = "S%02d" % k
        sub = self.subsegments(centre)
        r_in, r_out = self.r_in, self.r_out
        for j, (phi, width) in enumerate(sub):
            half = math.radians(width / 2)
            tangential_out = 2 * (r_out + RIM_T) * math.tan(half) + 0.004
            if slot.kind in ("closed", "notch"):
                outer = r_out + (RIM_T if slot.kind == "notch" else 0.0)
                size = (2 * outer * math.tan(half) + 0.004, SURFACE_T, outer - r_in + 0.01)
                pieces.append(solid("%s_Floor%d" % (label, j), polar((outer + r_in) / 2, phi, -SURFACE_T / 2), size,
                                    rot=(0.0, phi, 0.0), look=floor_look(self), surface="Wheel"))
            if slot.kind != "notch":
                bottom = {"cup": -CUP_DEPTH - SURFACE_T, "through": DUCT_TOP - 0.08}.get(slot.kind, -SURFACE_T)
                # On a carrier wheel a released ball rolls in over it from its compartment.
                top = -0.002 if self.carrier else RIM_TOP
                height = top - bottom
                pieces.append(solid("%s_Rim%d" % (label, j), polar(r_out + RIM_T / 2, phi, bottom + height / 2),
                                    (tangential_out, height, RIM_T), rot=(0.0, phi, 0.0), look=self.looks[1],
                                    surface="Wheel"))
            if slot.kind == "cup":
                size = (tangential_out, SURFACE_T, r_out + RIM_T - r_in + 0.04)
                pieces.append(solid("%s_CupFloor%d" % (label, j),
                                    polar((r_out + RIM_T + r_in - 0.04) / 2, phi, -CUP_DEPTH - SURFACE_T / 2), size,
                                    rot=(0.0, phi, 0.0), look=self.looks[2], surface="Wheel"))
                inner_h = CUP_DEPTH - SURFACE_T
                pieces.append(solid("%s_CupInner%d" % (label, j), polar(r_in - 0.02, phi, -SURFACE_T - inner_h / 2),
                                    (2 * r_in * math.tan(half) + 0.004, inner_h, 0.04),
                                    rot=(0.0, phi, 0.0), look=self.looks[2], surface="Wheel"))
        arc_mid = 2 * math.pi * (r_in + r_out) / 2 / self.n
        if slot.kind == "cup":
            name = slot.name or slot.tag
            self.zone_names.append(name)
            pieces.append(zone(name, slot.tag, polar((r_in + r_out) / 2, centre, -CUP_DEPTH + 0.09),
                               (arc_mid - 0.1, 0.14, r_out - r_in - 0.06), rot=(0.0, centre, 0.0)))
            if slot.wall:
                wall = Node(slot.wall, active=False)
                for j, (phi, width) in enumerate(sub):
                    half = math.radians(width / 2)
                    size = (2 * r_out * math.tan(half) + 0.004, SURFACE_T, r_out - r_in + 0.01)
                    wall.add(solid("Plate%d" % j, polar((r_out + r_in) / 2, phi, -SURFACE_T / 2), size,
                                   rot=(0.0, phi, 0.0), look="ChanceWall", surface="Wheel"))
                pieces.append(wall)
        if slot.kind == "through":
            pieces.extend(self.duct(label, centre, arc_mid))
        if slot.kind == "notch" and slot.tag:
            name = slot.name or slot.tag
            self.zone_names.append(name)
            pieces.append(zone("%s_%s" % (label, name), slot.tag, polar(r_out + 0.02, centre, 0.1),
                               (arc_mid - 0.06, 0.2, 0.14), rot=(0.0, centre, 0.0)))
        return pieces

    def ring_span(self, ring):
        """Inner and outer radius of compartment ring 0 (next to the slots) or 1 (outside it)."""
        inner = self.r_out + RIM_T + ring * (CARRIER_W + HOLD_T)
        return inner, inner + CARRIER_W

    def compartments(self):
        """Outside the slot ring: two rings of floor, the outer rim and a fin at every
        slot's leading edge in each ring, all turning with the wheel; the fins clear the
        fixed wall on each ring's inner side."""
        pieces = []
        inner, outer = self.ring_span(0)[0], self.r_edge
        sign = 1.0 if self.speed >= 0 else -1.0
        for k in range(self.n):
            centre = self.slot_angle(k)
            for j, (phi, width) in enumerate(self.subsegments(centre)):
                half = math.radians(width / 2)
                pieces.append(solid("C%02d_Floor%d" % (k, j), polar((inner + outer) / 2, phi, -SURFACE_T / 2),
                                    (2 * outer * math.tan(half) + 0.004, SURFACE_T, outer - inner + 0.01),
                                    rot=(0.0, phi, 0.0), look=self.looks[0], surface="Wheel"))
                pieces.append(solid("C%02d_Rim%d" % (k, j), polar(outer + RIM_T / 2, phi, (RIM_TOP - SURFACE_T) / 2),
                                    (2 * (outer + RIM_T) * math.tan(half) + 0.004, RIM_TOP + SURFACE_T, RIM_T),
                                    rot=(0.0, phi, 0.0), look=self.looks[1], surface="Wheel"))
            fin_at = centre - sign * self.delta / 2
            for ring in (0, 1):
                lo, hi = self.ring_span(ring)
                lo += HOLD_T / 2 + 0.01
                hi -= 0.01 if ring == 0 else 0.0
                # The outer ring's compartments are split: each part hands its ball to the
                # one inner compartment of its slot.
                for j in range(1 if ring == 0 else self.outer_split()):
                    phi = fin_at + sign * j * self.delta / self.outer_split()
                    pieces.append(solid("C%02d_Fin%d%s" % (k, ring, "" if j == 0 else "_%d" % j),
                                        polar((lo + hi) / 2, phi, FIN_TOP / 2), (FIN_T, FIN_TOP, hi - lo),
                                        rot=(0.0, phi, 0.0), look=self.looks[1], surface="Wheel"))
        return pieces

    def outer_split(self):
        """Parts of an outer compartment: a ball that comes in rolls back to the fin behind
        it, and the narrower the part, the less of its ride it loses so."""
        return max(1, math.ceil(self.delta / OUTER_PART - 1e-6))

    def hold_walls(self):
        """Fixed, over the border of the slot ring and the inner compartments (open at the
        release window) and between the two rings (open at the hand-over window, tall
        round the entry as a backstop for the ball that flies in); each clears the turning
        floor and the fins' inner ends."""
        release_half = RELEASE_HALF if self.release_past > 0.0 else HIGH_RELEASE_HALF
        return (self.hold_wall("Hold", self.r_out + RIM_T / 2, self.window_angle(False), release_half, None) +
                self.hold_wall("HandOver", self.ring_span(1)[0] - HOLD_T / 2, self.window_angle(True), HANDOVER_HALF,
                               self.carrier_entry_angle()))

    def hold_wall(self, label, r, window, half, entry):
        pieces = []
        span = 360.0 - 2 * half
        n = max(8, math.ceil(span / 8.0))
        width = span / n
        for i in range(n):
            phi = window + half + width * (i + 0.5)
            near = entry is not None and abs(((phi - entry + 180.0) % 360.0) - 180.0) < ENTRY_GUARD
            height = (ENTRY_GUARD_TOP if near else HOLD_TOP) - HOLD_LIFT
            tangential = 2 * (r + HOLD_T / 2) * math.tan(math.radians(width / 2)) + 0.004
            pieces.append(solid("%s%02d" % (label, i), polar(r, phi, HOLD_LIFT + height / 2), (tangential, height, HOLD_T),
                                rot=(0.0, phi, 0.0), look="Glass", surface="Rail"))
        return pieces

    def duct(self, label, phi, arc_mid):
        """Under a through slot: a floor falling towards the centre between two walls."""
        outer = self.r_out + RIM_T
        inner = self.r_end
        width = min(arc_mid - 0.04, 0.3, 2 * self.r_in * math.tan(math.radians(self.delta / 2)) - 0.07)
        run = outer - inner
        slope = math.degrees(math.atan2(DUCT_DROP, run))
        mid_r = (outer + inner) / 2
        mid_y = DUCT_TOP - DUCT_DROP / 2 - SURFACE_T / 2
        # A plank's local +z points outwards after the turn by phi; tilt it so the
        # inner end is lower.
        pieces = [solid("%s_DuctFloor" % label, polar(mid_r, phi, mid_y),
                        (width + 0.06, SURFACE_T, run / math.cos(math.radians(slope)) + 0.02),
                        rot=(-slope, phi, 0.0), look=self.looks[2], surface="Wheel")]
        wall_h = -SURFACE_T - (DUCT_TOP - DUCT_DROP - SURFACE_T)
        for side, off in (("L", -1), ("R", 1)):
            # Walls at the duct's sides, running radially.
            x_off = off * (width / 2 + 0.02)
            local = (x_off, 0.0, mid_r)
            p = (local[0] * math.cos(math.radians(phi)) + local[2] * math.sin(math.radians(phi)),
                 -SURFACE_T - wall_h / 2,
                 -local[0] * math.sin(math.radians(phi)) + local[2] * math.cos(math.radians(phi)))
            pieces.append(solid("%s_DuctWall%s" % (label, side), p, (0.04, wall_h, run), rot=(0.0, phi, 0.0),
                                look=self.looks[2], surface="Wheel"))
        return pieces

    def divider(self, k):
        a, b = self.slots[k], self.slots[(k + 1) % self.n]
        if a.kind not in ("cup", "through") and b.kind not in ("cup", "through"):
            return []
        sign = 1.0 if self.speed >= 0 else -1.0
        phi = self.slot_angle(k) - sign * self.delta / 2
        depth = CUP_DEPTH if "through" not in (a.kind, b.kind) else CUP_DEPTH
        length = self.r_out - self.r_in
        return [solid("D%02d" % k, polar((self.r_in + self.r_out) / 2, phi, -depth / 2), (DIVIDER_T, depth, length),
                      rot=(0.0, phi, 0.0), look=self.looks[1], surface="Wheel")]

    def fence(self):
        pieces = []
        r = self.r_edge + RIM_T + FENCE_GAP + FENCE_T / 2
        span = 360.0 - 2 * WINDOW
        n = max(4, math.ceil(span / 10.0))
        width = span / n
        bottom = -SURFACE_T
        for i in range(n):
            phi = WINDOW + width * (i + 0.5)
            tangential = 2 * (r + FENCE_T / 2) * math.tan(math.radians(width / 2)) + 0.004
            pieces.append(solid("Fence%02d" % i, polar(r, phi, (bottom + FENCE_TOP) / 2),
                                (tangential, FENCE_TOP - bottom, FENCE_T), rot=(0.0, phi, 0.0), look="Frame",
                                surface="Field"))
        return pieces

    def apron(self):
        """Fixed plates around the low point that carry the wheel's floor on outwards."""
        pieces = []
        inner = self.r_edge + RIM_T + FENCE_GAP
        outer = inner + APRON_WIDTH
        n = max(3, math.ceil(2 * WINDOW / 10.0))
        width = 2 * WINDOW / n
        for i in range(n):
            phi = -WINDOW + width * (i + 0.5)
            tangential = 2 * outer * math.tan(math.radians(width / 2)) + 0.004
            pieces.append(solid("Apron%02d" % i, polar((inner + outer) / 2, phi, -SURFACE_T / 2 - 0.01),
                                (tangential, SURFACE_T, APRON_WIDTH), rot=(0.0, phi, 0.0), look="Frame",
                                surface="Field"))
        return pieces

    def trough(self):
        pieces = []
        r = self.trough_radius()
        start_y, end_y = self.trough_heights()
        sign = 1.0 if self.speed >= 0 else -1.0
        # The trough starts well before the window's upstream edge: a ball that the turn
        # throws out there still has its speed along the rim.
        a0 = -sign * (WINDOW + TROUGH_LEAD)
        a1 = self.trough_end_angle()
        n = max(4, math.ceil(abs(a1 - a0) / 9.0))
        step = (a1 - a0) / n
        for i in range(n):
            phi = a0 + step * (i + 0.5)
            y = start_y + (end_y - start_y) * (i + 0.5) / n
            tangential = 2 * (r + TROUGH_WIDTH / 2) * math.tan(math.radians(abs(step) / 2)) + 0.01
            slope = math.degrees(math.atan2((start_y - end_y) / n, math.radians(abs(step)) * r))
            pieces.append(solid("Trough%02d" % i, polar(r, phi, y - SURFACE_T / 2),
                                (tangential, SURFACE_T, TROUGH_WIDTH + 0.04), rot=_trough_euler(phi, slope * sign),
                                look="Rail", surface="Rail"))
            pieces.append(solid("TroughWall%02d" % i, polar(r + TROUGH_WIDTH / 2 + 0.02, phi, y + TROUGH_WALL / 2 - 0.05),
                                (tangential, TROUGH_WALL + 0.05, 0.04), rot=(0.0, phi, 0.0), look="Frame"))
            pieces.append(solid("TroughLip%02d" % i, polar(r - TROUGH_WIDTH / 2 - 0.02, phi, y + 0.04),
                                (tangential, 0.13, 0.04), rot=(0.0, phi, 0.0), look="Frame"))
        # The start of the trough is closed, as high as its outer wall.
        pieces.append(solid("TroughCap", polar(r, a0, start_y + TROUGH_WALL / 2 - 0.05),
                            (0.04, TROUGH_WALL + 0.05, TROUGH_WIDTH + 0.08), rot=(0.0, a0 + 90.0, 0.0), look="Frame"))
        return pieces


def floor_look(wheel):
    return wheel.looks[0]


def _trough_euler(phi, slope):
    """A trough plate turned by phi about y that falls by `slope` degrees towards larger phi."""
    return euler(mat_mul(mat_ry(phi), mat_rz(-slope)))
