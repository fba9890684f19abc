#!/usr/bin/env python3
"""Writes scenes/machine.json: the whole ball-pusher machine as scene data.

The scene file is what the game loads and what a designer tunes; this script only
lays the numbers below out into objects, so that a change of a radius or a slot
order is one edit here and one run of `tools/machine/build_machine.py`. Its output
is deterministic.

Frame: y up, the player at large z looking towards -z; the pusher pushes towards +z.
Units are those of the ball (radius 0.1).
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from geometry import Frame, add, length, normalize, polar, sub  # noqa: E402
from lift import FEED_R, FEED_WALL, FEED_WIDTH, ScrewLift  # noqa: E402
from parts import CatchBin, DropShaft, LiftGate, connect, plate_with_openings  # noqa: E402
from scene import Node, beam, chute, cylinder, solid, zone  # noqa: E402
import wheel  # noqa: E402
from wheel import Wheel, closed, cup, notch, through  # noqa: E402

# ---- wheel speeds, degrees per sixtieth of a second (Constants::Value::Kuruunspd) ----
SPD_LIFT = 4.037
SPD_LIFT_GATE = 1.031
SPD_LOT1 = 0.797
SPD_LOT2 = -0.65
SPD_LCB = 0.403
SPD_SJPC1 = 0.203
SPD_SJPC2 = -0.357
SPD_EXJPC_EXJP = 0.1
SPD_EXJPC_2000 = -0.143
SPD_EXJPC_1000 = 0.107
# Wheels the constants leave to the scene.
SPD_JPC = 0.45
SPD_SJPC_LIFT = 4.037
SPD_EXJP_ROUND = 0.3

# ---- the field ----
FIELD_HALF_W = 3.0
FIELD_BACK_Z = -2.25          # just behind the pusher's rear face: a ball that falls behind it is lost over the back
FIELD_FRONT_Z = 1.0
SIDE_WALL_END_Z = FIELD_FRONT_Z  # the side walls run to here; any open stretch beyond loses balls over the side
GET_HALF_W = 0.44            # the front edge pays within this; outside it the corners fall into lost gutters,
                             # which set the field's share of the return; no narrower than 0.42, where the slot
                             # between its divider and the 10 pocket's wall is a ball across and holds balls
RAMP_START_Z = 0.05          # just in front of the pusher's furthest reach
RAMP_DEG = 0.0               # the floor rises towards the front edge
FLOOR_ROLLING = 0.03         # the floor's rolling resistance (units); the ball's is 0 and the two average
RETURN_CROSSING_Z = -2.35    # behind this the side walls are low enough for the return chutes
RETURN_WALL_TOP = 1.08
SIDE_WALL_T = 0.1
PUSHER_BACK_Z = -2.2
PUSHER_FRONT_Z = -0.5
PUSHER_TOP = 0.25
PUSHER_HALF_STROKE = 0.25    # m_nSpd; the table runs to +2x this
DECK_TILT = 1.5              # degrees the table's top falls towards the front: nothing rests on it
BACK_WALL_Z = (-1.6, -1.5)
BACK_WALL_BOTTOM = PUSHER_TOP + 0.02
STAGE_FRONT_Y = 0.72
STAGE_BACK_Z = -2.95
STAGE_BACK_Y = 0.86
STAGE_T = 0.06
STAGE_LIP = 0.12             # balls shot past it are lost over the back
CHECK_POCKETS = [(-1.3, -1.95), (1.3, -1.95)]  # openings into the lift, (x, z)
CHECK_POCKET_HALF = 0.106    # a ball is 0.2 across; narrower pockets feed the lottery less
# A rail upslope of each pocket turns the balls rolling straight down the pocket's line
# aside, so that a shot landing in that line feeds the pocket little more than one that
# the pile or the catcher turns towards it.
CHECK_GUARD_IN = 0.02        # the rail's upslope end, from the pocket's centre towards the middle
CHECK_GUARD_OUT = 0.32       # its downslope end, from the pocket's centre away from the middle
CHECK_GUARD_REACH = 0.3      # its upslope end lies this far upslope of the pocket's centre
CHECK_GUARD_END = -0.25      # its downslope end this far (downslope of the pocket: negative), where the
                             # funnel rail starts, far enough from the pocket that no ball held there holds
                             # another hanging in the pocket
CHECK_GUARD_H = 0.12         # above a rolling ball's centre
# From each rail's downslope end a second rail runs in towards the middle to the stage's
# front edge: the balls rolling off the stage beside the middle drop onto the table
# within this of it, so that where a shot lands matters less to where it meets the
# carpet, and a player's spread of taps pays about as well as aimed fire.
CHECK_FUNNEL_END = (1.1, -1.52)  # (x from the middle, world z) of its downslope end, at the front edge
# The catcher is a roof of two slippery arms whose ridge points upslope: a ball that
# meets it glances off along an arm. A flat face dragged a lone ball along to the end
# of its sway and on into a pocket far more often than one among others, so the chance
# rate hung on the fire rate (a chance every 228 shots at level 1, 353 at level 5).
CATCHER_Z = -2.05            # world z of its centre, just upslope of the pockets
CATCHER_HALF_W = 0.25        # from the ridge to an arm's end, across the stage
CATCHER_RISE = 0.14          # how far the ridge stands upslope of the arms' ends
CATCHER_SURFACE = "Slide"
TONGUE_HALF_W = 0.05         # narrow ledge in the front centre; its tip drops into GetArea10, which pays 10:
                             # wider, it took the middle of aimed fire's carpet and paid it over taps
TONGUE_LENGTH = 0.3

# ---- the shooter ----
SHOOTER_POS = (0.0, 2.5, 0.9)
SHOOTER_TARGET = (0.0, 2.5, -2.1)  # height and depth of the aim
BALL_MASS = 0.1
SHOT_SPEED = 6.4                   # units per second leaving the muzzle
SHOT_SPD = SHOT_SPEED * BALL_MASS * 60.0  # the shooter's force, applied for one step

# ---- lift and lottery ----
CHECK_CHUTE_START_Y = 0.5    # under the stage, above the pusher table
LIFT_BOTTOM = CHECK_CHUTE_START_Y - math.tan(math.radians(4.0)) * 4.95
LIFT_TOP_MIN = 6.8
LIFT_FIN_ANGLE = 215.0       # the lift's fin: balls leave beside it heading to the back
LIFT_TO_GATE = (0.0, 0.0, -1.0)  # from the lift's exit bin towards the gate
LIFT_EXIT_RUN = 3.3          # from the lift to the gate; the lottery stands behind the payout dock
SWITCH_TURN = 161.0          # the rail switch's turn during the splash payout: to the left
SWITCH_SPEED = 0.8           # its ease rate (per second): at 2.5 its rail's walls, 0.04 thick, moved
                             # 0.09 a step at its end as the turn home began and passed through a ball on it
SWITCH_FENCE_CLEAR = (7.0, 20.0)  # degrees of the switch's turn left open by its fence: at rest, turned
RAIL_DIR = (1.0, 0.0, -0.35)  # from the gate towards Lot1
LEFT_TURN_XZ = (-3.85, -4.55)  # where the left-hand returns turn forwards to the stage
# Lot1's slots in the order they pass the low point: T through the centre to the
# coloured-ball wheel, N over the rim to Lot2, the wheel of the JPC hole. The order
# of N sets how often a chance comes; it is measured, not a share of slots: "TNN" sent
# fewer balls to Lot2 than "TTN".
LOT1_ORDER = "TN" * 6
# Lot2's slots in the order they pass the low point: n a plain notch back to the field,
# r / p a notch through a recolour gate (red, purple), R P B G a colour cup, T the way
# to the JPC wheel. The share of T sets how often a chance comes.
LOT2_ORDER = "nRnrnTnnPnpBnnGn"
LOT2_KINDS = {"n": notch, "r": lambda: notch("CB_Red"), "p": lambda: notch("CB_Purple"), "T": through,
              "R": lambda: cup("Lot2_Red"), "P": lambda: cup("Lot2_Purple"), "B": lambda: cup("Lot2_Black"),
              "G": lambda: cup("Lot2_Gold")}
# Where balls come onto the colour wheels, degrees from the low point: just outside the
# low window and its trough, so that a ball passes few slots before it rests.
LOT2_ENTRY = -70.0
LOT2_RETURN_BACK_GUARD = 0.2  # glass over the back of the bin under Lot2's notches: a ball ran along
                              # the back wall's top from the trough's end and off over the far side
LCB_ENTRY = 75.0
# The JPC wheel's holes in the order they pass the low point: K Keep, W Win100, J JP,
# S the way on to the SJPC. A hole takes the balls that its closed predecessors let by.
JPC_ORDER = "K" * 18 + "WJS"
# The SJPC and EXJPC wheels' holes in the order they pass the low point: 2 3 4 5 the
# wins of 200 to 500, S the SJP, T the way on to the next wheel; on the EXJPC wheels
# 1 and 2 the wins of 1000 and 2000, X the EXJP. Each onward hole's share sets how
# often a player sees the next wheel; the sweep must meet every hole.
STEP1_ORDER = "2T3T4T5T4T"
STEP2_ORDER = "ST5T4T3T5T"
W1000_ORDER = "111T111T"
W2000_ORDER = "2T22T22T"
EXJP_ORDER = "X12X1X21"
SJPC_KINDS = {"2": lambda: cup("SJP_Win200"), "3": lambda: cup("SJP_Win300"), "4": lambda: cup("SJP_Win400"),
              "5": lambda: cup("SJP_Win500"), "S": lambda: cup("SJPC_SJP"), "T": through}
EXJPC_KINDS = {"1": lambda: cup("EXJPC_Win1000"), "2": lambda: cup("EXJPC_Win2000"), "X": lambda: cup("EXJPC_EXJP"),
               "T": through}
CARRIERS = True  # the chance wheels carry a ball round before it drops
# A ball that crossed a wheel fast leaves its notch trough flying; guards on the front
# of the bin under the trough's end keep it in.
NOTCH_BIN_GUARD = 0.3
# The bin under the EXJPC round wheel's notch lies turned against the trough that feeds it
# (the 1000 wheel's carrier entry sets its chute's line): a guard there stands under the
# trough's end and holds a ball between itself and the trough's lip.
ROUND_BIN_GUARD = 0.0
FEED_CHUTE_WALL = 0.34        # chutes onto a wheel: a ball's centre rides at 0.1, on another ball at 0.3
SJPC_LIFT_TOP_MIN = 3.8
SJPC_LIFT_FIN_ANGLE = 123.0  # balls leave heading +x

# ---- payout dock ----
DOCK_X = 2.35
DOCK_Z = (-3.55, -2.62)
DOCK_FLOOR_Y = 1.2
DOCK_SLOPE = 4.0             # degrees, falling towards the front edge: a payout rolls off it
DOCK_WALL = 1.5              # a full load of 500 stands 0.9 high; the donut device's sources drop from above it
DEVICE_RAISE = 2.6

BALL_TYPES = ["Blue", "Red", "Purple", "Black", "Gold", "Green", "Blue_light", "Red_light", "Purple_light",
              "Black_light", "Gold_light", "Green_light", "Skelton", "Fire", "Dark"]
BALL_COLOURS = ["#2F6FE0", "#D83030", "#8A3FD0", "#202020", "#E8B820", "#30B050", "#8FB8FF", "#FF8F8F", "#C8A0F0",
                "#707070", "#FFE080", "#A0F0B0", [0.9, 0.95, 1.0, 0.35], "#FF6010", "#301040"]


def add_to(node, items):
    for i in items:
        node.add(i)
    return node


# ---------------------------------------------------------------------------------

class Machine:
    def __init__(self):
        self.meshes = {
            "UnitBox": {"generator": "box", "size": [1, 1, 1]},
            "Ball": {"generator": "sphere", "radius": 0.1, "segments": 16, "rings": 10},
            "LiftDisc": {"generator": "cylinder", "radius": 0.37, "height": 0.05, "segments": 32},
        }
        self.root = Node("Machine")
        self.refs = {}      # controller field -> path(s)
        self.report = []    # lines about the layout, for the designer
        self.slopes = []

    def path(self, *names):
        return "@" + "/".join(names)

    # ---- field ----
    def field(self):
        f = Node("Field")
        self.root.add(f)
        w = FIELD_HALF_W
        depth = FIELD_FRONT_Z - FIELD_BACK_Z
        # Flat under the pusher's whole stroke, then a gentle rise to the front edge, so
        # that balls roll back against the pile instead of rolling off on their own.
        flat = RAMP_START_Z - FIELD_BACK_Z
        f.add(solid("Floor", (0.0, -0.15, (RAMP_START_Z + FIELD_BACK_Z) / 2), (2 * w, 0.3, flat), look="Field", surface="Floor"))
        ramp = (FIELD_FRONT_Z - RAMP_START_Z) / math.cos(math.radians(RAMP_DEG))
        rise = math.tan(math.radians(RAMP_DEG))
        centre_z = (RAMP_START_Z + FIELD_FRONT_Z) / 2
        f.add(solid("Ramp", (0.0, rise * (centre_z - RAMP_START_Z) - 0.15 / math.cos(math.radians(RAMP_DEG)), centre_z),
                    (2 * w, 0.3, ramp + 0.01), rot=(-RAMP_DEG, 0.0, 0.0), look="Field", surface="Floor"))
        tongue_z = FIELD_FRONT_Z + TONGUE_LENGTH / 2
        f.add(solid("Tongue", (0.0, rise * (tongue_z - RAMP_START_Z) - 0.15, tongue_z),
                    (2 * TONGUE_HALF_W, 0.3, TONGUE_LENGTH), rot=(-RAMP_DEG, 0.0, 0.0), look="Field",
                    surface="Floor"))
        # Side walls: closed along the pusher, the stage and the back of the field,
        # open near the front corners.
        for side, x in (("L", -w - SIDE_WALL_T / 2), ("R", w + SIDE_WALL_T / 2)):
            z0, z1 = STAGE_BACK_Z - 0.05, SIDE_WALL_END_Z
            # Left wall has an opening for the chute into the lift.
            # Behind the stage's middle the wall is lower: the returns from the lottery
            # come over it there.
            low = (z0, RETURN_CROSSING_Z)
            f.add(solid("SideWall%s_Low" % side, (x, RETURN_WALL_TOP / 2, (low[0] + low[1]) / 2),
                        (SIDE_WALL_T, RETURN_WALL_TOP, low[1] - low[0])))
            z0 = low[1]
            if side == "L":
                gap = (CHECK_POCKETS[0][1] - 0.2, CHECK_POCKETS[0][1] + 0.2)
                f.add(solid("SideWall%s_Back" % side, (x, 0.7, (z0 + gap[0]) / 2), (SIDE_WALL_T, 1.4, gap[0] - z0)))
                f.add(solid("SideWall%s_Front" % side, (x, 0.7, (gap[1] + z1) / 2), (SIDE_WALL_T, 1.4, z1 - gap[1])))
                f.add(solid("SideWall%s_OverChute" % side, (x, 0.98, (gap[0] + gap[1]) / 2), (SIDE_WALL_T, 0.84, 0.4)))
            else:
                f.add(solid("SideWall%s" % side, (x, 0.7, (z0 + z1) / 2), (SIDE_WALL_T, 1.4, z1 - z0)))
            if z1 < FIELD_FRONT_Z:
                # High rails along an open part keep flying balls in while rolling ones spill.
                f.add(solid("SideGlass%s" % side, (x, 1.15, (z1 + FIELD_FRONT_Z) / 2), (SIDE_WALL_T, 0.5,
                                                                                        FIELD_FRONT_Z - z1)))
        # The pusher table.
        length_z = PUSHER_FRONT_Z - PUSHER_BACK_Z
        f.add(Node("PusherMain", pos=(0.0, (0.005 + PUSHER_TOP) / 2, (PUSHER_FRONT_Z + PUSHER_BACK_Z) / 2),
                   rot=(DECK_TILT, 0.0, 0.0), layer="Field", components=[
                       {"type": "RigidBody", "isKinematic": True, "useGravity": False, "mass": 50.0},
                       {"type": "BoxCollider", "size": [2 * w - 0.04, PUSHER_TOP - 0.005, length_z],
                        "sharedMaterial": "Field"},
                       {"type": "MeshRenderer", "mesh": "PusherMesh", "sharedMaterials": ["Pusher"]},
                       {"type": "Pusher", "m_nSpd": PUSHER_HALF_STROKE}]))
        self.meshes["PusherMesh"] = {"generator": "box", "size": [2 * w - 0.04, PUSHER_TOP - 0.005, length_z]}
        # Wedges in the back corners above the pusher table turn balls away from the
        # corners, where nothing would ever push them on. They reach up to the stage:
        # a ball could lodge between a lower wedge's top and the side wall.
        wedge_bottom = PUSHER_TOP + 0.03
        for side, sign in (("L", -1.0), ("R", 1.0)):
            at = (sign * (w - 0.12), BACK_WALL_Z[1] + 0.1)
            f.add(solid("CornerWedge%s" % side, (at[0], (wedge_bottom + STAGE_FRONT_Y) / 2, at[1]),
                        (0.06, STAGE_FRONT_Y - wedge_bottom, 0.38), rot=(0.0, -sign * 45.0, 0.0), look="Frame"))
            # A ridge along the wedge's top: a flat top as wide as the wedge held a ball
            # that fell onto it, balanced against the side wall, where nothing moves it.
            f.add(solid("CornerWedgeRidge%s" % side, (at[0], STAGE_FRONT_Y, at[1]), (0.06 / math.sqrt(2), 0.06 / math.sqrt(2), 0.38),
                        rot=(0.0, -sign * 45.0, 45.0), look="Frame"))
        bw = BACK_WALL_Z
        f.add(solid("BackWall", (0.0, (BACK_WALL_BOTTOM + STAGE_FRONT_Y) / 2, (bw[0] + bw[1]) / 2),
                    (2 * w, STAGE_FRONT_Y - BACK_WALL_BOTTOM, bw[1] - bw[0]), look="Frame"))
        self.stage(f)
        self.zones(f)

    def stage(self, f):
        w = FIELD_HALF_W
        z_front, z_back = BACK_WALL_Z[1], STAGE_BACK_Z
        run = z_front - z_back
        slope = math.degrees(math.atan2(STAGE_BACK_Y - STAGE_FRONT_Y, run))
        # The stage is a plate laid in its own sloping frame: local z runs back to front.
        mid = (0.0, (STAGE_FRONT_Y + STAGE_BACK_Y) / 2, (z_front + z_back) / 2)
        stage = Node("Stage", pos=mid, rot=(slope, 0.0, 0.0))
        f.add(stage)
        half_run = run / 2 / math.cos(math.radians(slope))
        openings = []
        for x, z in CHECK_POCKETS:
            zl = (z - mid[2]) / math.cos(math.radians(slope))
            openings.append((x - CHECK_POCKET_HALF, x + CHECK_POCKET_HALF, zl - CHECK_POCKET_HALF,
                             zl + CHECK_POCKET_HALF))
        stage.add(plate_with_openings("Deck", (-w, w), (-half_run, half_run), STAGE_T, openings, look="Stage"))
        for i, o in enumerate(openings):
            stage.add(self.pocket_guard("CheckGuard%d" % i, (o[0] + o[1]) / 2, (o[2] + o[3]) / 2))
        for i, o in enumerate(openings):
            stage.add(self.pocket_funnel("CheckFunnel%d" % i, (o[0] + o[1]) / 2, (o[2] + o[3]) / 2, mid[2], slope))
        stage.add(solid("BackLip", (0.0, STAGE_LIP / 2, -half_run - 0.03), (2 * w, STAGE_LIP, 0.06), look="Frame"))
        # The lot block: plates that close the check pockets while a chance runs.
        block = Node("LotBlock", active=False)
        for i, o in enumerate(openings):
            block.add(solid("Cover%d" % i, ((o[0] + o[1]) / 2, -STAGE_T / 2 + 0.005, (o[2] + o[3]) / 2),
                            (o[1] - o[0] + 0.02, STAGE_T - 0.01, o[3] - o[2] + 0.02), look="Block"))
        stage.add(block)
        self.refs["m_objLotBlock"] = self.path("Machine", "Field", "Stage", "LotBlock")
        # Sensors that count balls taking the way into the lift.
        for i, o in enumerate(openings):
            stage.add(zone("CheckSensor%d" % i, "Sensor_Check", ((o[0] + o[1]) / 2, -0.18, (o[2] + o[3]) / 2),
                           (o[1] - o[0] - 0.04, 0.08, o[3] - o[2] - 0.04)))
        # Life on the stage: a catcher that sways across the middle, two windmills.
        catcher = Node("BallCatcher", pos=(0.0, self.stage_y(CATCHER_Z) + 0.075, CATCHER_Z), layer="Field", components=[
            {"type": "RigidBody", "isKinematic": True, "useGravity": False, "mass": 5.0},
            {"type": "BallCatcher"}])
        hw, rise = CATCHER_HALF_W, CATCHER_RISE
        arm = math.hypot(hw, rise)
        for side, sign in (("L", -1.0), ("R", 1.0)):
            catcher.add(solid("Arm%s" % side, (sign * hw / 2, 0.0, 0.0), (0.06, 0.15, arm + 0.03),
                              rot=(0.0, math.degrees(math.atan2(sign * hw, rise)), 0.0), look="Catcher",
                              surface=CATCHER_SURFACE))
        f.add(catcher)
        for side, x in (("L", -2.1), ("R", 2.1)):
            z = -2.2
            mill = Node("Windmill%s" % side, pos=(x, self.stage_y(z) + 0.08, z), layer="Field", components=[
                {"type": "RigidBody", "isKinematic": True, "useGravity": False, "mass": 5.0},
                {"type": "SimpleRotateObj", "_loopTime": 120.0, "_angleSpd": [0.0, 3.0 if side == "L" else -3.0, 0.0]}])
            for k in range(3):
                mill.add(solid("Blade%d" % k, polar(0.2, 120.0 * k, 0.0), (0.04, 0.12, 0.4), rot=(0.0, 120.0 * k, 0.0),
                               look="Catcher", surface="Field"))
            f.add(mill)
        # Under the stage: the chute from the pockets into the lift.
        self.check_chute_z = CHECK_POCKETS[0][1]

    def pocket_guard(self, name, x, z):
        """The rail in the stage's frame (local z runs back to front)."""
        return self.stage_rail(name, *self.guard_ends(x, z))

    def guard_ends(self, x, z):
        """The pocket rail's upslope and downslope ends in the stage's frame."""
        out = 1.0 if x > 0 else -1.0
        return (x - out * CHECK_GUARD_IN, z - CHECK_GUARD_REACH), (x + out * CHECK_GUARD_OUT, z - CHECK_GUARD_END)

    def pocket_funnel(self, name, x, z, mid_z, slope):
        """The funnel rail in the stage's frame, from the pocket rail's downslope end."""
        (x0, z0) = self.guard_ends(x, z)[1]
        x1 = (1.0 if x > 0 else -1.0) * CHECK_FUNNEL_END[0]
        z1 = (CHECK_FUNNEL_END[1] - mid_z) / math.cos(math.radians(slope))
        return self.stage_rail(name, (x0, z0), (x1, z1))

    def stage_rail(self, name, a, b):
        """A rail standing on the stage's deck from a to b, (x, z) in the stage's frame."""
        dx, dz = b[0] - a[0], b[1] - a[1]
        return solid(name, ((a[0] + b[0]) / 2, CHECK_GUARD_H / 2, (a[1] + b[1]) / 2),
                     (0.03, CHECK_GUARD_H, math.hypot(dx, dz) + 0.02), rot=(0.0, math.degrees(math.atan2(dx, dz)), 0.0),
                     look="Frame", surface="Slide")

    def stage_y(self, z):
        z_front, z_back = BACK_WALL_Z[1], STAGE_BACK_Z
        t = (z - z_front) / (z_back - z_front)
        return STAGE_FRONT_Y + t * (STAGE_BACK_Y - STAGE_FRONT_Y)

    def zones(self, f):
        w = FIELD_HALF_W
        z_front = FIELD_FRONT_Z
        # Pushed over the front edge: paid. The tongue's tip drops into its own pocket.
        pocket_x = TONGUE_HALF_W + 0.06
        tip = z_front + TONGUE_LENGTH
        # Deep enough forwards to take a ball that flies off the edge as well.
        g = GET_HALF_W
        f.add(zone("GetAreaL", "GetArea", ((-g - pocket_x) / 2, -0.6, z_front + 1.1), (g - pocket_x, 0.3, 2.2)))
        f.add(zone("GetAreaR", "GetArea", ((g + pocket_x) / 2, -0.6, z_front + 1.1), (g - pocket_x, 0.3, 2.2)))
        # The front corners: gutters that lose what the pusher sweeps over the edge there.
        for side, sign in (("L", -1.0), ("R", 1.0)):
            f.add(zone("FrontGutter%s" % side, "DeleteArea", (sign * (g + w + 0.3) / 2, -0.6, z_front + 1.1),
                       (w + 0.3 - g, 0.3, 2.2)))
            f.add(solid("GutterDivider%s" % side, (sign * g, -0.36, z_front + 0.3), (0.04, 0.6, 0.6), look="Frame"))
        f.add(zone("GetAreaMid", "GetArea", (0.0, -0.6, (z_front + tip) / 2 - 0.02), (2 * pocket_x, 0.3, tip - z_front)))
        f.add(zone("GetArea10", "GetArea10", (0.0, -0.45, tip + 0.2), (2 * pocket_x, 0.3, 0.34)))
        # The pocket's walls part the balls falling off the tongue's tip from those
        # falling beside it.
        for side, x in (("L", -pocket_x - 0.02), ("R", pocket_x + 0.02)):
            f.add(solid("Get10Wall%s" % side, (x, -0.35, tip + 0.2), (0.04, 0.5, 0.4), look="Frame"))
        f.add(solid("Get10Back", (0.0, -0.2, tip + 0.01), (2 * pocket_x + 0.08, 0.2, 0.02), look="Frame"))
        f.add(solid("Get10Front", (0.0, -0.35, tip + 0.42), (2 * pocket_x + 0.08, 0.5, 0.04), look="Frame"))
        # Lost over the sides or the back.
        side_front = FIELD_FRONT_Z + 2.2
        side_len = side_front - (STAGE_BACK_Z - 0.6)
        for side, x in (("L", -w - 0.55), ("R", w + 0.55)):
            f.add(zone("DeleteSide%s" % side, "DeleteArea", (x, -0.6, (side_front + STAGE_BACK_Z - 0.6) / 2),
                       (1.0, 0.3, side_len)))
        back_from = STAGE_BACK_Z - 0.675
        f.add(zone("DeleteBack", "DeleteArea", (0.0, -0.3, (back_from + FIELD_BACK_Z) / 2), (2 * w + 1.8, 0.3,
                                                                                              FIELD_BACK_Z - back_from)))

    # ---- lift, gate, lottery ----
    def lottery(self):
        lot = Node("Lottery")
        self.root.add(lot)
        zc = self.check_chute_z
        axis = (-3.62, zc + FEED_R)
        # The lift stands left of the stage; the chute under the pockets feeds it.
        lift = ScrewLift("BallLift", axis, LIFT_BOTTOM, LIFT_TOP_MIN, entry_angle=180.0, speed=SPD_LIFT,
                         fin_angle=LIFT_FIN_ANGLE, exit_zone_tag="ball_lift_exit")
        lot.add(lift.build())
        entry, tangent = lift.entry_point()
        # One straight chute runs under both pockets into the lift: a ball dropping
        # through a pocket lands within its floor.
        # Its walls stay under the stage's top: above it they stood up as a ridge across
        # the stage that held balls back and tipped them into the right-hand pocket.
        front_wall_z = entry[2] + FEED_WIDTH / 2 + 0.05
        start_y = min(CHECK_CHUTE_START_Y, self.stage_y(front_wall_z) - FEED_WALL - 0.01)
        start = (CHECK_POCKETS[-1][0] + 0.35, start_y, entry[2])
        add_to(lot, lift.feed("CheckChute", start))
        self.slopes.append(("CheckChute", self.slope_of(start, entry)))
        # Lift exit to the gate.
        exit_at, exit_dir = lift.exit_start()
        # A bin outside the opening catches the balls as they fly out and turns them
        # towards the gate.
        catch = (exit_at[0] + exit_dir[0] * 0.3, exit_at[1] - 0.1, exit_at[2] + exit_dir[2] * 0.3)
        to_gate = normalize(LIFT_TO_GATE)
        lift_bin = CatchBin("LiftExitBin", (catch[0], catch[1] - 0.3, catch[2]), to_gate)
        lot.add(lift_bin.build())
        exit_start = lift_bin.exit_point()
        exit_start = (exit_start[0], exit_start[1] - 0.015, exit_start[2])
        exit_dir = to_gate
        run = LIFT_EXIT_RUN
        gate_entry = add(exit_start, (exit_dir[0] * run, -math.tan(math.radians(5.0)) * run, exit_dir[2] * run))
        gate_centre = add(gate_entry, (exit_dir[0] * 0.3, 0.0, exit_dir[2] * 0.3))
        gate_centre = (gate_centre[0], gate_entry[1] - LiftGate.WALL_TOP - 0.05, gate_centre[2])
        entry_angle = math.degrees(math.atan2(-exit_dir[0], -exit_dir[2]))
        # Drop towards Lot1 (to the right); the switch turned aside points back to the
        # left, where the return shaft stands under the gate's overflow.
        # The ball leaves the pocket moving along the rail: drop where the turn heads that way.
        rd = normalize(RAIL_DIR)
        drop_angle = math.degrees(math.atan2(-rd[2], rd[0]))
        gate = LiftGate("LiftGate", gate_centre, SPD_LIFT_GATE, drop_angle=drop_angle, overflow_angle=0.0,
                        entry_angle=entry_angle)
        self.gate = gate
        self.lift = lift
        self.meshes.update(gate.meshes())
        lot.add(chute("LiftExitChute", exit_start, gate.entry_point(), start_cap=False, surface="Slide",
                      extend_start=0.05, extend_end=0.1))
        self.slopes.append(("LiftExitChute", self.slope_of(exit_start, gate.entry_point())))
        return lot

    def below_start(self, start, xz, slope):
        run = length((xz[0] - start[0], 0.0, xz[1] - start[2]))
        return start[1] - math.tan(math.radians(slope)) * run

    def slope_of(self, a, b):
        run = length((b[0] - a[0], 0.0, b[2] - a[2]))
        return math.degrees(math.atan2(a[1] - b[1], run))

    def add_chute(self, parent, name, a, b, **kw):
        parent.add(chute(name, a, b, **kw))
        return self.slope_of(a, b)

    def wheels(self, lot):
        gate = self.gate
        drop = gate.drop_point()
        pivot = (drop[0], drop[1] - 0.25, drop[2])
        rail_dir = normalize(RAIL_DIR)
        switch_len = 0.75
        self.switch_pivot = pivot
        self.switch_len = switch_len
        switch_end = self.switch_tip(math.degrees(math.atan2(rail_dir[0], rail_dir[2])))
        rail_start = (switch_end[0], switch_end[1] - 0.12, switch_end[2])
        # Lot1: half its slots send the ball over the rim to Lot2, half through the
        # centre to the coloured-ball wheel.
        lot1_slots = [through() if mark == "T" else notch() for mark in LOT1_ORDER]
        lot1 = Wheel("Lot1", (0.0, 0.0, 0.0), yaw=0.0, tilt=10.0, slots=lot1_slots, speed=SPD_LOT1, wheel_type=1)
        entry_angle = -95.0
        u = polar(1.0, entry_angle, 0.0)
        reach = lot1.r_edge + 0.33 + 0.75
        lot1.centre = (rail_start[0] - u[0] * reach, 0.0, rail_start[2] - u[2] * reach)
        lot1.root_frame.origin = lot1.centre
        lot1.entry_angle = entry_angle
        self.place_below(lot1, rail_start, 6.0)
        self.switch(lot, pivot, rail_dir, switch_len)
        # The gate's overflow opens above the switch's turned-aside tip.
        goal = self.switch_goal_tip()
        g = gate.centre
        gate.overflow_angle = math.degrees(math.atan2(goal[0] - g[0], goal[2] - g[2]))
        lot.add(gate.build())
        rail_end = lot1.entry_point()
        # The rail stops short of Lot1's fence: the ball's flight off its end sets the
        # split between Lot2 and the coloured-ball wheel, which the chance rate rests on.
        rail = chute("Lot1Rail", rail_start, rail_end, start_cap=True, extend_start=0.25)
        stopper_at = 0.75
        d = sub(rail_end, rail_start)
        zpos = (stopper_at - 0.5) * length(d) + 0.125
        rail.add(Node("Lot1RailMove", pos=(0.0, -0.08, zpos), components=[
            {"type": "MoveLerpMng", "_targetPos": [0.0, 0.1, zpos], "speed": 3.0}],
            children=[solid("Stopper", (0.0, 0.0, 0.0), (0.24, 0.14, 0.04), look="Block", surface="Rail")]))
        self.refs["lot1RailMove"] = self.path("Machine", "Lottery", "Lot1Rail", "Lot1RailMove")
        lot.add(rail)
        self.slopes.append(("Lot1Rail", self.slope_of(rail_start, rail_end)))
        lot.add(lot1.build())
        self.meshes.update(lot1.meshes())
        lot.add(zone("Lot1Sensor", "Sensor_Lot1", add(rail_end, (0.0, 0.12, 0.0)), (0.3, 0.2, 0.3)))

        # Lot2: four colour cups, the JPC hole and plain notches back to the field,
        # two of them through recolour gates.
        lot2_slots = [LOT2_KINDS[mark]() for mark in LOT2_ORDER]
        lot2 = Wheel("Lot2", (0.0, 0.0, 0.0), yaw=0.0, tilt=10.0, slots=lot2_slots, speed=SPD_LOT2, wheel_type=3)
        out, _ = lot1.notch_outlet()
        self.cascade(lot, "Lot1ToLot2", out, lot2, entry_angle=LOT2_ENTRY, run=0.45, sensor="Sensor_Lot2",
                     bin_guard=NOTCH_BIN_GUARD)

        # The coloured-ball wheel: four colour cups and plain notches.
        lcb_slots = [cup("LCB_Red"), notch(), notch("CB_Black"), notch(), cup("LCB_Purple"), notch(), notch(), notch(),
                     cup("LCB_Black"), notch(), notch("CB_Gold"), notch(), cup("LCB_Gold"), notch(), notch(), notch()]
        lcb = Wheel("LotColorBall", (0.0, 0.0, 0.0), yaw=0.0, tilt=10.0, slots=lcb_slots, speed=SPD_LCB, wheel_type=2,
                    slot_arc=0.3)
        self.cascade(lot, "Lot1ToLCB", lot1.centre_outlet(), lcb, entry_angle=LCB_ENTRY, run=0.5, sensor="Sensor_LCB")
        self.lot1, self.lot2, self.lcb = lot1, lot2, lcb

    def switch_tip(self, yaw_deg):
        yaw = math.radians(yaw_deg)
        d = (math.sin(yaw), 0.0, math.cos(yaw))
        drop = 0.22 * math.sin(math.radians(8.0)) + 0.06 + math.tan(math.radians(6.0)) * (self.switch_len - 0.22)
        return add(self.switch_pivot, (d[0] * self.switch_len, -drop, d[2] * self.switch_len))

    def switch_goal_tip(self):
        return self.switch_tip(self.switch_yaw + SWITCH_TURN)

    def entry_angle_towards(self, wheel, point):
        d = (point[0] - wheel.centre[0], point[2] - wheel.centre[2])
        world = math.degrees(math.atan2(d[0], d[1]))
        return world - wheel.yaw

    def place_below(self, wheel, start, slope_deg):
        """Sets the wheel's height so that a chute from `start` reaches its entry at the slope."""
        y = start[1] - 1.0
        for _ in range(4):
            wheel.centre = (wheel.centre[0], y, wheel.centre[2])
            wheel.root_frame.origin = wheel.centre
            e = wheel.entry_point()
            run = length((e[0] - start[0], 0.0, e[2] - start[2]))
            want = start[1] - math.tan(math.radians(slope_deg)) * run
            y += want - e[1]
        wheel.centre = (wheel.centre[0], y, wheel.centre[2])
        wheel.root_frame.origin = wheel.centre
        return wheel.centre

    def cascade(self, parent, name, outlet, wheel, entry_angle, run=0.7, slope=6.0, zones=(), sensor=None,
                place_angle=None, bin_guard=0.0):
        """Places `wheel` so that a chute from a bin under `outlet` reaches it radially
        at `place_angle` (degrees around the wheel from its low point; the entry angle
        unless given), and builds both; the chute ends at `entry_angle`."""
        if place_angle is None:
            place_angle = entry_angle
        wheel.entry_angle = place_angle
        u = wheel.root_frame.dir_to_world(polar(1.0, place_angle, 0.0))
        reach = wheel.r_edge + 0.33 + run
        exit_xz = (outlet[0] - u[0] * 0.25, outlet[2] - u[2] * 0.25)
        wheel.centre = (exit_xz[0] - u[0] * reach, wheel.centre[1], exit_xz[1] - u[2] * reach)
        wheel.root_frame.origin = wheel.centre
        wheel.entry_angle = entry_angle
        probe = CatchBin(name + "Bin", (outlet[0], outlet[1] - 0.3, outlet[2]),
                         normalize((wheel.entry_point()[0] - outlet[0], 0.0, wheel.entry_point()[2] - outlet[2])))
        start = probe.exit_point()
        self.place_below(wheel, (start[0], start[1] - 0.015, start[2]), slope)
        nodes = []
        # Walls high enough for a ball riding on a queue of others, which forms here
        # while the feed wheels stand during a chance.
        s = connect(name, outlet, wheel.entry_point(), nodes, zones=zones, extend_end=wheel.entry_overhang(),
                    wall=FEED_CHUTE_WALL, bin_guard=bin_guard)
        self.slopes.append((name, s))
        add_to(parent, nodes)
        parent.add(wheel.build())
        self.meshes.update(wheel.meshes())
        if sensor:
            parent.add(zone(wheel.name + "Sensor", sensor, add(wheel.entry_point(), (0.0, 0.12, 0.0)), (0.3, 0.2, 0.3)))


    def switch(self, parent, pivot, direction, length_):
        """The first rail piece under the gate: a bin that catches the ball dropping out of
        the gate and a short chute. Turned aside it sends balls back to the field."""
        yaw = math.degrees(math.atan2(direction[0], direction[2])) % 360.0
        node = Node("Lot1RailRotate", pos=pivot, rot=(0.0, yaw, 0.0), components=[
            {"type": "RotateLerpMng", "_targetAngle": [0.0, yaw + SWITCH_TURN, 0.0], "speed": SWITCH_SPEED}])
        b = CatchBin("Catch", (0.0, 0.0, 0.0), (0.0, 0.0, 1.0), size=0.44, mouth=0.26)
        node.add(b.build())
        start = b.exit_point()
        start = (start[0], start[1] - 0.015, start[2])
        end = (0.0, start[1] - math.tan(math.radians(6.0)) * (length_ - start[2]), length_)
        node.add(chute("Rail", start, end, start_cap=False, extend_start=0.03))
        parent.add(node)
        self.refs["lot1RailRotate"] = self.path("Machine", "Lottery", "Lot1RailRotate")
        self.switch_yaw = yaw
        self.switch_pivot = pivot
        self.switch_len = length_

    # ---- ways back to the field ----
    def below(self, outlet, xz, slope=6.0):
        """Height for a chute's end at xz fed from a bin under `outlet`."""
        run = length((xz[0] - outlet[0], 0.0, xz[1] - outlet[2]))
        return outlet[1] - 0.3 - 0.06 - math.tan(math.radians(slope)) * run

    def returns(self, lot):
        """The notches of Lot2 and of the coloured-ball wheel, the gate's overflow and the
        turned-aside rail lead back to the stage, around the payout dock."""
        # The switch turned aside and the gate's overflow fall down a shaft next to the gate.
        tip = self.switch_goal_tip()
        over = self.gate.overflow_point()
        goal_yaw = math.radians(self.switch_yaw + SWITCH_TURN)
        shaft_xz = (tip[0] + math.sin(goal_yaw) * 0.12, tip[2] + math.cos(goal_yaw) * 0.12)
        top_y = tip[1] + 0.05
        lcb_out, _ = self.lcb.notch_outlet()
        # The coloured-ball wheel's notches turn forward in a bin in front of the gate;
        # the shaft's own bin feeds that bin too.
        left_xz = LEFT_TURN_XZ
        left_turn = (left_xz[0], self.below(lcb_out, left_xz), left_xz[1])
        to_turn = normalize((left_xz[0] - shaft_xz[0], 0.0, left_xz[1] - shaft_xz[1]))
        shaft_run = length((left_xz[0] - shaft_xz[0], 0.0, left_xz[1] - shaft_xz[1]))
        shaft_end = (left_xz[0] - to_turn[0] * 0.16, left_turn[1] + 0.02, left_xz[1] - to_turn[2] * 0.16)
        shaft_bin_y = shaft_end[1] + 0.06 + math.tan(math.radians(6.0)) * shaft_run
        shaft_bottom = shaft_bin_y + 0.32  # the shaft's walls end above its bin's walls
        # The turned-aside rail runs in over the shaft's near wall: that wall ends below
        # the rail's floor, or the balls queue on the rail against it and fall off its
        # side when the switch turns back.
        pivot = self.switch_pivot
        lot.add(DropShaft("ReturnShaft", (shaft_xz[0], top_y, shaft_xz[1]), shaft_bottom, to_turn,
                          feed_from=(pivot[0], pivot[2]), feed_top=tip[1] - 0.1).build())
        shaft_nodes = []
        self.slopes.append(("ShaftReturn", connect("ShaftReturn", (shaft_xz[0], shaft_bin_y + 0.3, shaft_xz[1]),
                                                    shaft_end, shaft_nodes)))
        add_to(lot, shaft_nodes)
        # A short apron from the gate's ring opening into the shaft.
        # A shallow apron from the gate's ring opening out over the shaft; the ball drops
        # off its end into the shaft.
        g = self.gate
        reach = length((shaft_xz[0] - g.centre[0], 0.0, shaft_xz[1] - g.centre[2]))
        a = g.frame.to_world(polar(0.47, g.overflow_angle, -0.02))
        b = g.frame.to_world(polar(reach - 0.05, g.overflow_angle, -0.02 - math.tan(math.radians(10.0)) * (reach - 0.52)))
        lot.add(chute("GateOverflowApron", a, b, width=0.56, start_cap=False, extend_start=0.03))
        # A backstop over the shaft's far side stops what flies off the apron's end.
        away = normalize((shaft_xz[0] - g.centre[0], 0.0, shaft_xz[1] - g.centre[2]))
        stop_low, stop_high = top_y + 0.05, g.centre[1] + 0.3
        lot.add(solid("ShaftBackstop", (shaft_xz[0] + away[0] * 0.2, (stop_low + stop_high) / 2, shaft_xz[1] + away[2] * 0.2),
                      (0.6, stop_high - stop_low, 0.04), rot=(0.0, math.degrees(math.atan2(away[0], away[2])), 0.0),
                      look="Glass"))
        self.switch_fence(lot)
        nodes = []
        lcb_end = (left_xz[0] + 0.16 * normalize((lcb_out[0] - left_xz[0], 0.0, lcb_out[2] - left_xz[1]))[0], left_turn[1],
                   left_xz[1] + 0.16 * normalize((lcb_out[0] - left_xz[0], 0.0, lcb_out[2] - left_xz[1]))[2])
        self.slopes.append(("LCBReturn", connect("LCBReturn", lcb_out, lcb_end, nodes)))
        landing_l = (-DOCK_X - 0.4, self.stage_y(-2.1) + 0.28, -2.1)
        self.slopes.append(("LeftReturn", connect("LeftReturn", left_turn, landing_l, nodes, bin_size=0.6)))
        # Lot2's notches: a bin right of the dock, then forward.
        lot2_out, _ = self.lot2.notch_outlet()
        right_xz = (DOCK_X + 0.45, DOCK_Z[0] - 0.35)
        right_turn = (right_xz[0], self.below(lot2_out, right_xz), right_xz[1])
        # Lot2 turns against the way back, so its trough comes in over the bin's open side.
        self.slopes.append(("Lot2Return", connect("Lot2Return", lot2_out, right_turn, nodes,
                                                  bin_back_guard=LOT2_RETURN_BACK_GUARD,
                                                  bin_back_guard_sides=("Right",))))
        landing_r = (DOCK_X + 0.4, self.stage_y(-2.1) + 0.28, -2.1)
        self.slopes.append(("RightReturn", connect("RightReturn", right_turn, landing_r, nodes)))
        add_to(lot, nodes)
        for name, p in (("ReturnSensorL", landing_l), ("ReturnSensorR", landing_r)):
            lot.add(zone(name, "Sensor_Return", add(p, (0.0, 0.12, 0.0)), (0.3, 0.2, 0.3)))

    def switch_fence(self, lot):
        """A fence round the arc the switch's tip sweeps between the rail to Lot1 and the
        shaft, just beyond the tip: a ball that reaches the tip while the switch turns is
        held there and carried round, instead of dropping off behind the lottery."""
        pivot, tip_y = self.switch_pivot, self.switch_goal_tip()[1]
        r, step = self.switch_len + 0.05, 10.0
        # Open at the rest end for the way on to Lot1, at the other end over the shaft's mouth.
        first = self.switch_yaw + SWITCH_FENCE_CLEAR[0]
        last = self.switch_yaw + SWITCH_TURN - SWITCH_FENCE_CLEAR[1]
        low, high = tip_y + 0.01, tip_y + 0.34
        n = max(1, int(math.ceil((last - first) / step)))
        span = (last - first) / n
        for i in range(n):
            a = math.radians(first + (i + 0.5) * span)
            at = (pivot[0] + math.sin(a) * (r + 0.02), (low + high) / 2, pivot[2] + math.cos(a) * (r + 0.02))
            width = 2.0 * r * math.tan(math.radians(span) / 2.0) + 0.02
            lot.add(solid("SwitchFence%d" % i, at, (width, high - low, 0.04), rot=(0.0, math.degrees(a), 0.0),
                          look="Glass"))

    # ---- the chances ----
    def chances(self):
        ch = Node("Chances")
        self.root.add(ch)
        # JPC: eighteen Keep cups, each with its chance wall, then Win100, JP and the
        # ways on to the SJPC. A closed Keep hands its share to the next open hole the
        # turn brings; all Keeps come before the first Win100, so closed walls raise only
        # the small win, and the JP and the SJPC keep their holes' shares.
        slots = []
        keep = 1
        specials = {"W": "JPC_Win100", "J": "JPC_JP"}
        seen = {}
        for mark in JPC_ORDER:
            if mark == "K":
                slots.append(cup("JPC_Keep", name="Keep_%d" % keep, wall="JPCWall_%d" % keep))
                keep += 1
            elif mark == "S":
                slots.append(through())
            else:
                # A second hole of a kind gets a name of its own.
                seen[mark] = seen.get(mark, 0) + 1
                tag = specials[mark]
                slots.append(cup(tag, name=tag if seen[mark] == 1 else "%s_%d" % (tag, seen[mark])))
        # Released at the high point, a ball over a closed Keep rolls straight down to the low
        # point and on to the next open hole; released past it, it would cross aslant and land
        # among the JP and the way on.
        jpc = Wheel("JPC_kuruun", (0.0, 0.0, 0.0), yaw=180.0, tilt=10.0, slots=slots, speed=SPD_JPC, wheel_type=4,
                    looks=("JPCFloor", "WheelRim", "Cup"), carrier=CARRIERS, handover_before=50.0, release_past=0.0)
        self.cascade(ch, "Lot2ToJPC", self.lot2.centre_outlet(), jpc,
                     entry_angle=jpc.carrier_entry_angle() if CARRIERS else 180.0, run=0.6,
                     zones=[("Lot2_JPC", "Lot2_JPC", 0.25)], sensor="Sensor_JPC")
        self.jpc = jpc
        self.refs["m_objJPCWall"] = [
            self.path("Machine", "Chances", "JPC_kuruunAssembly", "JPC_kuruunTilt", "JPC_kuruun", "JPCWall_%d" % k)
            for k in range(1, 19)]
        self.debug_source(ch, "JPCBallSource", "Lot2ToJPCChute", 0.08)
        self.debug_source(ch, "GoJPCBallSource", "Lot2ToJPCChute", 0.0)
        del self.refs["GoJPCBallSource"]  # the daily bonus manager's reference, not the controller's

        # The lift up to the SJPC wheels: fed along +x from under the JPC wheel.
        out = jpc.centre_outlet()
        lift_bottom = out[1] - 0.3 - 0.32
        s_cross = math.sqrt(0.4 ** 2 - FEED_R ** 2)
        axis = (out[0] + jpc.r_edge + 0.9 + s_cross, out[2] - FEED_R)
        sl = ScrewLift("SJPC_enterLift", axis, lift_bottom, SJPC_LIFT_TOP_MIN, entry_angle=0.0, speed=SPD_SJPC_LIFT,
                       fin_angle=SJPC_LIFT_FIN_ANGLE, wheel_type=4)
        ch.add(sl.build())
        entry, _ = sl.entry_point()
        nodes = []
        d = normalize((entry[0] - out[0], 0.0, entry[2] - out[2]))
        b = CatchBin("JPCToSJPCBin", (out[0], out[1] - 0.3, out[2]), d, mouth=0.26)
        nodes.append(b.build())
        start = b.exit_point()
        start = (start[0], start[1] - 0.015, start[2])
        nodes.extend(sl.feed("JPCToSJPCChute", start, zones=[("JPC_SJPC", "JPC_SJPC", 0.3)]))
        self.slopes.append(("JPCToSJPC", self.slope_of(start, entry)))
        add_to(ch, nodes)
        self.debug_source(ch, "SJPCBallSource", "JPCToSJPCChute", 0.1)
        exit_at, fly = sl.exit_start()
        catch = (exit_at[0] + fly[0] * 0.3, exit_at[1] - 0.1, exit_at[2] + fly[2] * 0.3)
        exit_dir = (1.0, 0.0, 0.0)
        sl_bin = CatchBin("SJPCLiftExitBin", (catch[0], catch[1] - 0.3, catch[2]), exit_dir)
        ch.add(sl_bin.build())
        exit_start = sl_bin.exit_point()
        exit_start = (exit_start[0], exit_start[1] - 0.015, exit_start[2])

        # SJPC step 1: fixed wins and the way on to step 2. Entered over its high side.
        step1_slots = [SJPC_KINDS[mark]() for mark in STEP1_ORDER]
        self.name_cups(step1_slots, "Step1")
        yaw = math.degrees(math.atan2(exit_dir[0], exit_dir[2]))
        step1 = Wheel("SJPC_step1", (0.0, 0.0, 0.0), yaw=yaw, tilt=10.0, slots=step1_slots, speed=SPD_SJPC1,
                      wheel_type=5, looks=("SJPCFloor", "WheelRim", "Cup"), carrier=CARRIERS)
        step1.entry_angle = step1.carrier_entry_angle() if CARRIERS else 180.0
        # Turned so that the entry still faces the chute coming in along exit_dir.
        step1.yaw = yaw + 180.0 - step1.entry_angle
        step1.root_frame = Frame(step1.centre, (0.0, step1.yaw, 0.0))
        step1.tilt_frame = Frame((0.0, 0.0, 0.0), (step1.tilt, 0.0, 0.0), step1.root_frame)
        reach = step1.r_edge + 0.33 + 0.9
        step1.centre = (exit_start[0] + exit_dir[0] * reach, 0.0, exit_start[2] + exit_dir[2] * reach)
        step1.root_frame.origin = step1.centre
        self.place_below(step1, exit_start, 5.0)
        ch.add(chute("SJPCLiftExitChute", exit_start, step1.entry_point(), start_cap=False, surface="Slide",
                     extend_end=max(0.05, step1.entry_overhang())))
        self.slopes.append(("SJPCLiftExitChute", self.slope_of(exit_start, step1.entry_point())))
        ch.add(step1.build())
        self.meshes.update(step1.meshes())

        # SJPC step 2: the SJP, the way on to the EXJPC and wins. Towards the back.
        step2_slots = [SJPC_KINDS[mark]() for mark in STEP2_ORDER]
        self.name_cups(step2_slots, "Step2")
        step2 = Wheel("SJPC_step2", (0.0, 0.0, 0.0), yaw=180.0, tilt=10.0, slots=step2_slots, speed=SPD_SJPC2,
                      wheel_type=6, looks=("SJPCFloor", "WheelRim", "Cup"), carrier=CARRIERS)
        self.cascade(ch, "Step1ToStep2", step1.centre_outlet(), step2,
                     entry_angle=step2.carrier_entry_angle() if CARRIERS else 180.0, run=0.5,
                     zones=[("SJP_Step2", "SJP_Step2", 0.3)])
        self.debug_source(ch, "SJPCStep2BallSource", "Step1ToStep2Chute", 0.1)

        # EXJPC: the round wheel sends the ball over its rim to the 1000 wheel or
        # through its centre to the 2000 wheel; both may pass it on to the EXJP wheel.
        rnd = Wheel("EXJP_kuruun_round", (0.0, 0.0, 0.0), yaw=-90.0, tilt=10.0,
                    slots=[notch(), through(), notch(), notch(), through(), notch(), notch(), through()],
                    speed=SPD_EXJP_ROUND, wheel_type=7, looks=("EXJPCFloor", "WheelRim", "Cup"))
        self.cascade(ch, "Step2ToRound", step2.centre_outlet(), rnd, entry_angle=180.0, run=0.5,
                     zones=[("SJP_EXJPC", "SJP_EXJPC", 0.3)])
        self.debug_source(ch, "EXJPCBallSource", "Step2ToRoundChute", 0.1)
        w1000_slots = [EXJPC_KINDS[mark]() for mark in W1000_ORDER]
        w2000_slots = [EXJPC_KINDS[mark]() for mark in W2000_ORDER]
        self.name_cups(w1000_slots, "W1000")
        self.name_cups(w2000_slots, "W2000")
        out_n, out_dir = rnd.notch_outlet()
        w1000 = Wheel("EXJP_kuruun_win1000", (0.0, 0.0, 0.0), yaw=0.0, tilt=10.0, slots=w1000_slots,
                      speed=SPD_EXJPC_1000, wheel_type=7, looks=("EXJPCFloor", "WheelRim", "Cup"), carrier=CARRIERS)
        self.cascade(ch, "RoundTo1000", out_n, w1000, entry_angle=self.carried_entry(w1000, -90.0), run=0.4,
                     bin_guard=ROUND_BIN_GUARD)
        w2000 = Wheel("EXJP_kuruun_win2000", (0.0, 0.0, 0.0), yaw=180.0, tilt=10.0, slots=w2000_slots,
                      speed=SPD_EXJPC_2000, wheel_type=7, looks=("EXJPCFloor", "WheelRim", "Cup"), carrier=CARRIERS)
        self.cascade(ch, "RoundTo2000", rnd.centre_outlet(), w2000, entry_angle=self.carried_entry(w2000, 180.0),
                     run=0.4)
        exjp_slots = [EXJPC_KINDS[mark]() for mark in EXJP_ORDER]
        self.name_cups(exjp_slots, "EXJP")
        o1, o2 = w1000.centre_outlet(), w2000.centre_outlet()
        # Both feed one bin below them, which feeds the EXJP wheel.
        runs = length((o1[0] - o2[0], 0.0, o1[2] - o2[2])) / 2
        merge_xz = ((o1[0] + o2[0]) / 2, (o1[2] + o2[2]) / 2)
        merge = (merge_xz[0], min(self.below(o1, merge_xz), self.below(o2, merge_xz)) - 0.06, merge_xz[1])
        nodes = []
        for nm, o in (("From1000", o1), ("From2000", o2)):
            # Each ends short of the middle, so that neither chute's walls block the other.
            d = normalize((merge[0] - o[0], 0.0, merge[2] - o[2]))
            end = (merge[0] - d[0] * 0.16, merge[1] + 0.06, merge[2] - d[2] * 0.16)
            self.slopes.append((nm, connect(nm, o, end, nodes)))
        add_to(ch, nodes)
        exjp = Wheel("EXJP_kuruun_EXJP", (0.0, 0.0, 0.0), yaw=0.0, tilt=10.0, slots=exjp_slots, speed=SPD_EXJPC_EXJP,
                     wheel_type=7, looks=("EXJPCFloor", "WheelRim", "Cup"), carrier=CARRIERS)
        self.cascade(ch, "MergeToEXJP", merge, exjp, entry_angle=self.carried_entry(exjp, -90.0), run=0.5)
        self.chance_wheels = [jpc, step1, step2, rnd, w1000, w2000, exjp]

    def carried_entry(self, wheel, plain):
        """Where a chute comes onto the wheel: past the release window of a carrier, else `plain`."""
        return wheel.carrier_entry_angle() if wheel.carrier else plain

    def name_cups(self, slots, wheel):
        """Zone names unique across the scene: the wheel, the tag, the slot."""
        for i, slot in enumerate(slots):
            if slot.kind == "cup" and not slot.name:
                slot.name = "%s_%s_%d" % (wheel, slot.tag, i)

    def debug_source(self, parent, name, chute_name, frac):
        """A source over the start of a chute, so that its ball rides the chute's zones."""
        c = None
        for n in parent.children:
            if n.name == chute_name:
                c = n
        assert c is not None, chute_name
        from geometry import rotate
        floor = [k for k in c.children if k.name == "Floor"][0]
        full = floor.scale[2]
        local = (0.0, 0.35, -full / 2 + 0.12 + frac)
        world = add(c.pos, rotate(c.rot, local))
        parent.add(Node(name, pos=world, components=[
            {"type": "BallSource", "genInterval": 10.0, "genLimit": 0, "ballType": 0, "_mode": 0}]))
        self.refs[name] = self.path("Machine", parent.name, name)

    # ---- payout devices ----
    def payout(self):
        pay = Node("Payout")
        self.root.add(pay)
        z0, z1 = DOCK_Z
        depth = z1 - z0
        mid_z = (z0 + z1) / 2
        dock = Node("PayoutDock", pos=(0.0, DOCK_FLOOR_Y, mid_z), rot=(DOCK_SLOPE, 0.0, 0.0))
        dock.add(solid("Floor", (0.0, -0.04, 0.0), (2 * DOCK_X + 0.1, 0.08, depth), look="Stage"))
        dock.add(solid("Back", (0.0, DOCK_WALL / 2, -depth / 2 - 0.03), (2 * DOCK_X + 0.1, DOCK_WALL, 0.06), look="Frame"))
        for side, x in (("L", -DOCK_X - 0.03), ("R", DOCK_X + 0.03)):
            dock.add(solid("Side" + side, (x, DOCK_WALL / 2, 0.0), (0.06, DOCK_WALL, depth), look="Frame"))
        pay.add(dock)
        # The wall that holds the payout on the dock until the push.
        pay.add(Node("SkeltonWall1", pos=(0.0, DOCK_FLOOR_Y + DOCK_WALL / 2 - 0.05, z1 + 0.03),
                     children=[solid("Glass", (0.0, 0.0, 0.0), (2 * DOCK_X, DOCK_WALL + 0.1, 0.05), look="Glass")]))
        self.refs["m_objSkeltonWall1"] = self.path("Machine", "Payout", "SkeltonWall1")
        # Pay-finish gates under the dock's front edge, where released balls fall.
        donut, splash = [], []
        for i, (lo, hi) in enumerate(((-DOCK_X, 0.0), (0.0, DOCK_X))):
            for kind, lst in (("Donuts", donut), ("Splash", splash)):
                name = "%sPayFinishCheckGate%d" % (kind, i)
                pay.add(Node(name, active=False, children=[
                    zone("Checker", "PayFinishChecker", ((lo + hi) / 2, DOCK_FLOOR_Y - 0.25, z1 + 0.2),
                         (hi - lo, 0.12, 0.3))]))
                lst.append(self.path("Machine", "Payout", name))
        self.refs["m_objDonutsPayFinishCheckGate"] = donut
        self.refs["m_objSplashPayFinishCheckGate"] = splash

        # The robot-win device: lowered onto the dock, ten sources fill it, its pusher
        # sweeps the balls out over the front edge.
        robot_goal = (0.0, DOCK_FLOOR_Y + 0.05, mid_z)
        robot_rest = add(robot_goal, (0.0, DEVICE_RAISE, 0.0))
        robot = Node("RobotWin", pos=robot_rest, components=[
            {"type": "MoveLerpMng", "_targetPos": list(robot_goal), "speed": 1.6, "_hasChild": True}])
        robot.add(solid("Frame", (0.0, DOCK_WALL + 0.1, 0.0), (2 * DOCK_X + 0.3, 0.08, depth + 0.2), look="Robot"))
        # The plate stands from just over the floor where its stroke starts (the floor's
        # highest point under it) up to the walls' top: no ball of a full load is pressed
        # under it or falls over it.
        pusher_y = robot_goal[1] + 0.4
        floor_under_start = DOCK_FLOOR_Y + math.tan(math.radians(DOCK_SLOPE)) * (depth / 2 - 0.08)
        plate_bottom = floor_under_start + 0.015 - pusher_y
        plate_h = DOCK_FLOOR_Y + DOCK_WALL - 0.05 - pusher_y - plate_bottom
        # Its ease comes to rest 0.1 short of the goal: the plate's face ends past the edge.
        pusher = Node("RobotWinPusher", pos=(0.0, pusher_y - robot_goal[1], -depth / 2 + 0.08), components=[
            {"type": "MoveLerpMng", "_targetPos": [0.0, pusher_y - robot_goal[1], depth / 2 + 0.12], "speed": 0.6}],
            children=[solid("Plate", (0.0, plate_bottom + plate_h / 2, 0.0), (2 * DOCK_X - 0.04, plate_h, 0.06),
                            look="Robot")])
        robot.add(pusher)
        # The sources ride on the pusher, just in front of its plate: every ball lands
        # where the stroke sweeps it out, the held-back part released during the push
        # included (from sources over the middle those balls fell behind the plate and
        # stayed on the dock).
        sources = []
        for i in range(10):
            x = -DOCK_X + 0.25 + (2 * DOCK_X - 0.5) * i / 9.0
            name = "RobotWinSource%d" % i
            pusher.add(Node(name, pos=(x, DOCK_WALL - 0.7, 0.2), components=[
                {"type": "BallSource", "genInterval": 6.0, "genLimit": 0, "ballType": 0, "_mode": 0}]))
            sources.append(self.path("Machine", "Payout", "RobotWin", "RobotWinPusher", name))
        # A lamp bar that runs along the device; held while the device moves.
        lamp = Node("RobotWinLampRail", pos=(0.0, DOCK_WALL + 0.17, 0.0))
        lamp.add(Node("Lamp", pos=(-DOCK_X / 2, 0.0, 0.0), components=[
            {"type": "SimpleMoveLoopObj", "_loopTime": 240.0, "_posSpd": [2 * DOCK_X / 240.0, 0.0, 0.0],
             "m_ObjParent": "@Machine/Payout/RobotWin/RobotWinLampRail"}],
            children=[Node("Bulb", scale=(0.12, 0.06, 0.12), components=[
                {"type": "MeshRenderer", "mesh": "UnitBox", "sharedMaterials": ["Lamp"]}])]))
        robot.add(lamp)
        pay.add(robot)
        self.refs["m_objRobotWin"] = self.path("Machine", "Payout", "RobotWin")
        self.refs["m_objRobotWinPusher"] = self.path("Machine", "Payout", "RobotWin", "RobotWinPusher")
        self.refs["m_objRobotWinSource"] = sources

        # The splash device: comes down over the dock and sprays its five sources
        # from a nozzle bar that runs across.
        splash_goal = (0.0, DOCK_FLOOR_Y + 0.9, mid_z - 0.1)
        splash_rest = add(splash_goal, (0.0, DEVICE_RAISE, 0.3))
        sp = Node("SplashWin", pos=splash_rest, components=[
            {"type": "MoveLerpMng", "_targetPos": list(splash_goal), "speed": 1.6, "_hasChild": True}])
        sp.add(solid("Hood", (0.0, 0.3, 0.0), (2 * DOCK_X, 0.08, 0.5), look="Splash"))
        rail = Node("NozzleRail", pos=(0.0, 0.0, 0.0))
        # The nozzle runs from twice its start to its start plus the run: -0.6 to 0.6.
        nozzle = Node("Nozzle", pos=(-0.3, 0.0, 0.0), components=[
            {"type": "SimpleMoveLoopObj", "_loopTime": 150.0, "_posSpd": [1.2 / 150.0, 0.0, 0.0],
             "m_ObjParent": "@Machine/Payout/SplashWin/NozzleRail"}])
        sp_sources = []
        for i in range(5):
            name = "SplashWinSource%d" % i
            nozzle.add(Node(name, pos=(-1.5 + 0.75 * i, 0.0, 0.0), components=[
                {"type": "BallSource", "genInterval": 5.0, "genLimit": 0, "ballType": 0, "_mode": 0}]))
            sp_sources.append(self.path("Machine", "Payout", "SplashWin", "NozzleRail", "Nozzle", name))
        rail.add(nozzle)
        sp.add(rail)
        pay.add(sp)
        self.refs["m_objSplashWin"] = self.path("Machine", "Payout", "SplashWin")
        self.refs["m_objSplashWinSource"] = sp_sources

    # ---- shooter, target panel, catch-all ----
    def shooter(self):
        s = Node("ShooterRig")
        self.root.add(s)
        s.add(Node("ShooterTarget", pos=SHOOTER_TARGET))
        s.add(Node("Shooter", pos=SHOOTER_POS, components=[
            {"type": "Shooter", "shotSpd": SHOT_SPD, "defaultTarget": "@Machine/ShooterRig/ShooterTarget",
             "mm": "@MainManager", "ballType": 0}]))
        # Taps are cast onto this panel; its hit x aims the shot.
        s.add(Node("ShooterTargetPanel", pos=(0.0, 1.0, -0.8), layer="HitPanel", components=[
            {"type": "BoxCollider", "size": [2 * FIELD_HALF_W + 0.6, 0.02, 4.6]}]))
        self.refs["m_objShooter"] = self.path("Machine", "ShooterRig", "Shooter")
        self.root.add(zone("Abyss", "DeleteArea", (0.0, -7.0, -4.0), (30.0, 1.0, 30.0)))


GLOSSY = {"_Glossiness": 0.9}
MIRROR = {"_Glossiness": 1.0}


def assets(machine):
    materials = {
        # Raspberry under the blue balls: the pile stands out and the field reads as lacquer.
        "Field": {"color": "#8E1E48", "floats": GLOSSY}, "Stage": {"color": "#6A2C8C", "floats": GLOSSY},
        "Metal": {"color": "#9AA2AE", "floats": GLOSSY},
        "Frame": {"color": "#B8C0CC", "mainTexture": "CabinetChrome", "floats": MIRROR},
        "Rail": {"color": "#D8DEE8", "floats": MIRROR},
        "Glass": {"color": [0.75, 0.9, 1.0, 0.22], "transparent": True, "floats": MIRROR},
        "Pusher": {"color": "#C4CCD8", "mainTexture": "CabinetChrome", "floats": MIRROR},
        "Catcher": {"color": "#FF8C1A", "emission": True, "emissionColor": "#3A1400", "floats": GLOSSY},
        "Block": {"color": "#E8204A", "emission": True, "emissionColor": "#300008", "floats": GLOSSY},
        "WheelFloor": {"color": "#2458D0"}, "WheelRim": {"color": "#E0E4EC", "floats": MIRROR},
        "Cup": {"color": "#0C0C1C"},
        # The JPC floor keeps its plain red: the chance's camera is told apart by it.
        "JPCFloor": {"color": "#A02020"}, "SJPCFloor": {"color": "#8A2BD0", "floats": GLOSSY},
        "EXJPCFloor": {"color": "#E0B020", "floats": GLOSSY},
        "ChanceWall": {"color": [1.0, 0.3, 0.3, 0.8], "transparent": True},
        "LiftPaddle": {"color": "#FFD040", "floats": GLOSSY},
        "LiftTrack": {"color": "#A8B0BC", "floats": MIRROR}, "Robot": {"color": "#3A7BE0", "floats": GLOSSY},
        "Splash": {"color": "#E0407A", "floats": GLOSSY},
        "Lamp": {"color": "#FFF0A0", "emission": True, "emissionColor": "#FFF0A0"},
        # The cabinet round the machine: drawn only.
        "Backboard": {"color": "#FFFFFF", "mainTexture": "CabinetBackboard", "emission": True,
                      "emissionColor": "#180828"},
        "Apron": {"color": "#4A2070", "floats": MIRROR},
        "Trim": {"color": "#E8ECF4", "mainTexture": "CabinetChrome", "floats": MIRROR},
        "LampStripPink": {"color": "#FFFFFF", "mainTexture": "CabinetLampStrip", "emission": True,
                          "emissionColor": "#902070"},
        "LampStripCyan": {"color": "#FFFFFF", "mainTexture": "CabinetLampStrip", "emission": True,
                          "emissionColor": "#2890B0"},
    }
    materials.update(wheel.face_materials())
    for t, c in zip(BALL_TYPES, BALL_COLOURS):
        m = {"color": c}
        if isinstance(c, list):
            m["transparent"] = True
        materials["Ball_" + t] = m
    physic = {
        "Ball": {"dynamicFriction": 0.25, "staticFriction": 0.3, "bounciness": 0.1},
        "Field": {"dynamicFriction": 0.35, "staticFriction": 0.4, "bounciness": 0.0},
        # The field's floor holds a ball back as it rolls, so that the balls come to rest
        # in a carpet for the pusher instead of rolling about until they fall off.
        "Floor": {"dynamicFriction": 0.35, "staticFriction": 0.4, "bounciness": 0.0, "rollingFriction": FLOOR_ROLLING},
        "Rail": {"dynamicFriction": 0.15, "staticFriction": 0.15, "bounciness": 0.0},
        "Slide": {"dynamicFriction": 0.05, "staticFriction": 0.05, "bounciness": 0.0},
        "Wheel": {"dynamicFriction": 0.3, "staticFriction": 0.35, "bounciness": 0.0},
    }
    textures = {"CabinetChrome": "Image/Cabinet/Chrome", "CabinetBackboard": "Image/Cabinet/Backboard",
                "CabinetLampStrip": "Image/Cabinet/LampStrip"}
    textures.update(wheel.face_textures())
    return {"textures": textures, "physicMaterials": physic, "materials": materials, "meshes": machine.meshes}


def decor(name, center, size, look):
    """A box that is only drawn: no collider, so nothing in play ever meets it."""
    return Node(name, pos=center, scale=size, components=[
        {"type": "MeshRenderer", "mesh": "UnitBox", "sharedMaterials": [look]}])


def lamp_row(name, left, right, y, z, height, look, segments=8):
    """Bulb strips side by side, so that each bulb keeps its round shape."""
    row = Node(name)
    width = (right - left) / segments
    for i in range(segments):
        row.add(decor("Strip%d" % i, (left + width * (i + 0.5), y, z), (width, height, 0.02), look))
    return row


APRON_Z = FIELD_FRONT_Z + 0.2        # far enough out that balls spilling over the edge fall behind it
APRON_TOP = -0.08
APRON_GAP = 0.22                      # half width left open round the GetArea10 pocket
POCKET_APRON_Z = FIELD_FRONT_Z + TONGUE_LENGTH + 0.48  # just in front of the pocket's front wall


def cabinet():
    """The arcade cabinet round the machine: back board, front apron and lamp rails."""
    c = Node("Cabinet")
    c.add(decor("Backboard", (1.5, 3.5, -14.2), (24.0, 20.0, 0.1), "Backboard"))
    outer = FIELD_HALF_W + 0.2
    for side, sign in (("L", -1.0), ("R", 1.0)):
        mid, width = sign * (outer + APRON_GAP) / 2, outer - APRON_GAP
        c.add(decor("Apron" + side, (mid, APRON_TOP - 0.9, APRON_Z), (width, 1.8, 0.06), "Apron"))
        c.add(decor("ApronTrim" + side, (mid, APRON_TOP + 0.02, APRON_Z), (width + 0.04, 0.03, 0.1), "Trim"))
        c.add(lamp_row("ApronLamps" + side, mid - width / 2, mid + width / 2, APRON_TOP - 0.07, APRON_Z + 0.035, 0.07,
                       "LampStripCyan", segments=5))
    # Along the field's front face, either side of the tongue.
    for side, sign in (("L", -1.0), ("R", 1.0)):
        inner, mid = TONGUE_HALF_W + 0.04, sign * (FIELD_HALF_W + TONGUE_HALF_W + 0.04) / 2
        c.add(lamp_row("EdgeLamps" + side, mid - (FIELD_HALF_W - inner) / 2, mid + (FIELD_HALF_W - inner) / 2, -0.1,
                       FIELD_FRONT_Z + 0.03, 0.07, "LampStripPink", segments=5))
    c.add(decor("PocketApron", (0.0, APRON_TOP - 1.0, POCKET_APRON_Z), (2 * APRON_GAP + 0.1, 1.8, 0.06), "Apron"))
    c.add(lamp_row("BackWallLamps", -FIELD_HALF_W, FIELD_HALF_W, STAGE_FRONT_Y - 0.045, BACK_WALL_Z[1] + 0.011, 0.07,
                   "LampStripPink"))
    return c


def only_drawn(node):
    """Fails the build when a cabinet piece could take part in play."""
    for comp in node.components:
        if comp["type"] not in ("MeshRenderer",):
            sys.exit("cabinet piece %s carries a %s" % (node.name, comp["type"]))
    for child in node.children:
        only_drawn(child)
    return node


def controller(machine):
    """The controller's object with its machine references. It stays inactive here:
    the game's start-up, panels and managers join it when the scenes are merged."""
    fields = {"type": "MainManager",
              "m_pBallPrefab": ["@Ball"],
              "m_BallMaterials": ["Ball_" + t for t in BALL_TYPES],
              "m_BallPhysicsMaterial": "Ball"}
    for key in sorted(machine.refs):
        fields[key] = machine.refs[key]
    return Node("MainManager", active=False, components=[fields])


def ball_template():
    return Node("Ball", tag="Ball", layer="Ball", components=[
        {"type": "RigidBody", "mass": BALL_MASS, "drag": 0.05, "angularDrag": 2.5, "continuous": True},
        {"type": "SphereCollider", "radius": 0.1, "sharedMaterial": "Ball"},
        {"type": "MeshRenderer", "mesh": "Ball", "sharedMaterials": ["Ball_Blue"]},
        {"type": "Ball", "m_nGravity": 5.8}])


def build():
    m = Machine()
    m.field()
    lot = m.lottery()
    m.wheels(lot)
    m.returns(lot)
    m.chances()
    m.payout()
    m.shooter()
    doc = {
        "description": "the ball-pusher machine: field, lift, lottery wheels, chance wheels and payout devices "
                       "(written by tools/machine/build_machine.py)",
        "layers": ["Ball", "Field", "HitPanel"],
        "physics": {"ignoreLayerCollisions": [["Ball", "HitPanel"]]},
        "assets": assets(m),
        "objects": [
            Node("Main Camera", pos=(0.0, 3.4, 3.6), rot=(38.0, 180.0, 0.0), tag="MainCamera",
                 components=[{"type": "Camera", "fieldOfView": 60.0}]).to_json(),
            Node("Sun", rot=(50.0, 150.0, 0.0), components=[{"type": "Light", "color": [1.0, 0.94, 0.84, 1.0]}]).to_json(),
            m.root.to_json(),
            only_drawn(cabinet()).to_json(),
            controller(m).to_json(),
        ],
        "templates": [ball_template().to_json()],
    }
    return m, doc


def main():
    """build_machine.py [--out PATH] [--set NAME=VALUE ...]: --set overrides a layout
    number above for a trial layout (written elsewhere with --out)."""
    args = sys.argv[1:]
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scenes", "machine.json")
    while args:
        flag = args.pop(0)
        if flag == "--out":
            out = args.pop(0)
        elif flag == "--set":
            name, value = args.pop(0).split("=", 1)
            if name not in globals():
                sys.exit("unknown layout number " + name)
            globals()[name] = type(globals()[name])(eval(value)) if not isinstance(globals()[name], list) else eval(value)
        else:
            sys.exit("usage: build_machine.py [--out PATH] [--set NAME=VALUE ...]")
    m, doc = build()
    text = json.dumps(doc, indent=1, ensure_ascii=False, sort_keys=False)
    with open(os.path.normpath(out), "w") as f:
        f.write(text + "\n")
    for name, s in m.slopes:
        flag = "" if 3.0 <= s <= 35.0 else "   <-- check"
        print("slope %-22s %5.1f deg%s" % (name, s, flag))
    for line in m.report:
        print(line)


if __name__ == "__main__":
    main()
