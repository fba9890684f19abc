#!/usr/bin/env python3
"""Draws the boxes of a scene file from above, from the front and from the side, to
check a layout without a renderer: tools/machine/plan_view.py scenes/machine.json out.png
Zones are outlined in yellow, kinematic parts in orange."""
import json
import math
import struct
import sys
import zlib

from geometry import add, rotate


def walk(objs, origin=(0, 0, 0), euler_chain=(), out=None, inherited_kind="static"):
    out = [] if out is None else out
    for o in objs:
        pos = tuple(o.get("position", [0, 0, 0]))
        rot = tuple(o.get("rotation", [0, 0, 0]))
        scale = o.get("scale", [1, 1, 1])
        if isinstance(scale, (int, float)):
            scale = [scale] * 3
        world = origin
        p = pos
        for e in reversed(euler_chain):
            p = rotate(e, p)
        world = add(origin, p)
        chain = euler_chain + (rot,)
        kind = inherited_kind
        comps = o.get("components", [])
        if any(c["type"] == "RigidBody" and c.get("isKinematic") for c in comps):
            kind = "kinematic"
        for c in comps:
            if c["type"] == "BoxCollider":
                size = [c.get("size", [1, 1, 1])[i] * scale[i] for i in range(3)]
                out.append(("zone" if c.get("isTrigger") else kind, world, chain, size))
            elif c["type"] in ("CylinderCollider",):
                r = c.get("radius", 0.5)
                out.append((kind, world, chain, [2 * r, c.get("height", 1), 2 * r]))
        walk(o.get("children", []), world, chain, out, kind)
    return out


def corners(world, chain, size):
    pts = []
    for sx in (-0.5, 0.5):
        for sy in (-0.5, 0.5):
            for sz in (-0.5, 0.5):
                p = (sx * size[0], sy * size[1], sz * size[2])
                for e in reversed(chain):
                    p = rotate(e, p)
                pts.append(add(world, p))
    return pts


def hull(points):
    pts = sorted(set(points))
    if len(pts) <= 2:
        return pts

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = bytearray([255] * (w * h * 3))

    def fill(self, poly, colour, outline=False):
        if len(poly) < 3:
            return
        ys = [p[1] for p in poly]
        for y in range(max(0, int(min(ys))), min(self.h, int(max(ys)) + 1)):
            xs = []
            n = len(poly)
            for i in range(n):
                a, b = poly[i], poly[(i + 1) % n]
                if (a[1] <= y < b[1]) or (b[1] <= y < a[1]):
                    xs.append(a[0] + (y - a[1]) * (b[0] - a[0]) / (b[1] - a[1]))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                x0, x1 = max(0, int(xs[i])), min(self.w - 1, int(xs[i + 1]))
                if outline:
                    for x in (x0, x1):
                        self.set(x, y, colour)
                else:
                    for x in range(x0, x1 + 1):
                        self.set(x, y, colour)

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 3
            self.px[i:i + 3] = bytes(c)

    def png(self, path):
        raw = b"".join(b"\x00" + bytes(self.px[y * self.w * 3:(y + 1) * self.w * 3]) for y in range(self.h))

        def chunk(t, d):
            c = struct.pack(">I", len(d)) + t + d
            return c + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)

        data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0))
        data += chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(data)


def shade(v, lo, hi, kind):
    t = max(0.0, min(1.0, (v - lo) / (hi - lo)))
    if kind == "kinematic":
        return (230, int(120 + 80 * t), 40)
    g = int(220 - 180 * t)
    return (g, g, int(g * 0.9 + 25))


def draw(boxes, axes, canvas, bounds, depth_axis, flip_depth=False):
    (u, v) = axes
    (umin, umax, vmin, vmax) = bounds
    sx = canvas.w / (umax - umin)
    sy = canvas.h / (vmax - vmin)
    s = min(sx, sy)
    items = []
    for kind, world, chain, size in boxes:
        pts = corners(world, chain, size)
        d = sum(p[depth_axis] for p in pts) / 8
        items.append((d if not flip_depth else -d, kind, pts))
    items.sort()
    dvals = [i[0] for i in items] or [0, 1]
    lo, hi = min(dvals), max(dvals)
    for d, kind, pts in items:
        poly = hull([((p[u] - umin) * s, canvas.h - (p[v] - vmin) * s) for p in pts])
        if kind == "zone":
            canvas.fill(poly, (200, 180, 0), outline=True)
        else:
            canvas.fill(poly, shade(d, lo, hi, kind))


def main():
    scene = json.load(open(sys.argv[1]))
    out = sys.argv[2]
    boxes = [b for b in walk(scene["objects"]) if max(b[3]) < 12]
    x0, x1, y0, y1, z0, z1 = -5, 9, -3, 6, -13, 2.5
    if len(sys.argv) > 3:
        # A box to look at: x0 x1 y0 y1 z0 z1; only parts inside it are drawn.
        x0, x1, y0, y1, z0, z1 = (float(v) for v in sys.argv[3:9])
        boxes = [b for b in boxes if x0 <= b[1][0] <= x1 and y0 <= b[1][1] <= y1 and z0 <= b[1][2] <= z1]
    views = {"top": ((0, 2), 1, (x0, x1, z0, z1), False), "front": ((0, 1), 2, (x0, x1, y0, y1), True),
             "side": ((2, 1), 0, (z0, z1, y0, y1), False)}
    for name, (axes, depth, bounds, flip) in views.items():
        c = Canvas(1400, int(1400 * (bounds[3] - bounds[2]) / (bounds[1] - bounds[0])))
        if name == "top":
            # Top view: the picture's up is -z.
            b = [(k, (w[0], w[1], -w[2]), ch, sz) for k, w, ch, sz in boxes]
            flipped = []
            for k, w, ch, sz in boxes:
                flipped.append((k, w, ch, sz))
            draw_top(boxes, c, bounds)
        else:
            draw(boxes, axes, c, bounds, depth, flip)
        c.png(out.replace(".png", "_%s.png" % name))


def draw_top(boxes, canvas, bounds):
    umin, umax, zmin, zmax = bounds
    s = canvas.w / (umax - umin)
    items = []
    for kind, world, chain, size in boxes:
        pts = corners(world, chain, size)
        items.append((sum(p[1] for p in pts) / 8, kind, pts))
    items.sort()
    lo, hi = items[0][0], items[-1][0]
    for y, kind, pts in items:
        poly = hull([((p[0] - umin) * s, (p[2] - zmin) * s) for p in pts])
        if kind == "zone":
            canvas.fill(poly, (200, 180, 0), outline=True)
        else:
            canvas.fill(poly, shade(hi - (y - lo), lo, hi, kind))


if __name__ == "__main__":
    main()
