"""Tiny drawing kit shared by the picture generators: an RGBA canvas, shapes
described by signed distance functions (so every edge is anti-aliased by the
same rule), gradients, a stroke font for digits and a few signs, and a PNG
writer built on zlib + struct.

Distances are in pixels, negative inside a shape. Pixel (x, y) is sampled at
its centre (x + 0.5, y + 0.5); y grows downwards, so an angle of 270 degrees
points up. The canvas keeps premultiplied floats and is written out as
straight 8-bit RGBA. Everything is deterministic: no clocks, no hashing order,
randomness only through random.Random with fixed seeds in the callers.
"""

import math
import struct
import zlib

# ---------------------------------------------------------------- colours


def rgb(colour, alpha=1.0):
    """'#RRGGBB' (or an (r, g, b) tuple of 0..255 ints) as floats in 0..1."""
    if isinstance(colour, str):
        s = colour.lstrip("#")
        r, g, b = int(s[0:2], 16), int(s[2:4], 16), int(s[4:6], 16)
    else:
        r, g, b = colour[0], colour[1], colour[2]
    return (r / 255.0, g / 255.0, b / 255.0, alpha)


def mix(c0, c1, t):
    return tuple(a + (b - a) * t for a, b in zip(c0, c1))


def lighter(c, t):
    """Move a colour towards white by t (0..1), keeping alpha."""
    return (c[0] + (1 - c[0]) * t, c[1] + (1 - c[1]) * t, c[2] + (1 - c[2]) * t, c[3])


def darker(c, t):
    return (c[0] * (1 - t), c[1] * (1 - t), c[2] * (1 - t), c[3])


def with_alpha(c, a):
    return (c[0], c[1], c[2], a)


def linear_gradient(x0, y0, x1, y1, c0, c1):
    dx, dy = x1 - x0, y1 - y0
    inv = 1.0 / (dx * dx + dy * dy)

    def paint(x, y):
        t = ((x - x0) * dx + (y - y0) * dy) * inv
        t = 0.0 if t < 0.0 else (1.0 if t > 1.0 else t)
        return mix(c0, c1, t)
    return paint


def radial_gradient(cx, cy, r, c0, c1):
    inv = 1.0 / r

    def paint(x, y):
        t = math.hypot(x - cx, y - cy) * inv
        t = 1.0 if t > 1.0 else t
        return mix(c0, c1, t)
    return paint


def stops_gradient(stops):
    """Piecewise-linear colour ramp over t in 0..1: [(t, colour), ...]."""
    def at(t):
        if t <= stops[0][0]:
            return stops[0][1]
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if t <= t1:
                return mix(c0, c1, (t - t0) / (t1 - t0) if t1 > t0 else 0.0)
        return stops[-1][1]
    return at

# ---------------------------------------------------------------- shapes


class Shape:
    """A signed distance function with a bounding box (x0, y0, x1, y1)."""

    __slots__ = ("sdf", "bbox")

    def __init__(self, sdf, bbox):
        self.sdf = sdf
        self.bbox = bbox

    def __or__(self, other):
        a, b = self.sdf, other.sdf
        return Shape(lambda x, y: min(a(x, y), b(x, y)), _bbox_union(self.bbox, other.bbox))

    def __and__(self, other):
        a, b = self.sdf, other.sdf
        return Shape(lambda x, y: max(a(x, y), b(x, y)), _bbox_inter(self.bbox, other.bbox))

    def __sub__(self, other):
        a, b = self.sdf, other.sdf
        return Shape(lambda x, y: max(a(x, y), -b(x, y)), self.bbox)

    def grow(self, r):
        a = self.sdf
        x0, y0, x1, y1 = self.bbox
        return Shape(lambda x, y: a(x, y) - r, (x0 - r, y0 - r, x1 + r, y1 + r))

    def outline(self, width):
        """The band of the given width centred on the shape's edge."""
        a = self.sdf
        h = width * 0.5
        x0, y0, x1, y1 = self.bbox
        return Shape(lambda x, y: abs(a(x, y)) - h, (x0 - h, y0 - h, x1 + h, y1 + h))

    def move(self, dx, dy):
        a = self.sdf
        x0, y0, x1, y1 = self.bbox
        return Shape(lambda x, y: a(x - dx, y - dy), (x0 + dx, y0 + dy, x1 + dx, y1 + dy))

    def rotate(self, degrees, cx, cy):
        """Rotate by degrees (clockwise on screen, since y points down)."""
        a = self.sdf
        c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))

        def sdf(x, y):
            dx, dy = x - cx, y - cy
            return a(cx + dx * c + dy * s, cy - dx * s + dy * c)
        x0, y0, x1, y1 = self.bbox
        pts = [(x0, y0), (x1, y0), (x0, y1), (x1, y1)]
        rp = [(cx + (px - cx) * c - (py - cy) * s, cy + (px - cx) * s + (py - cy) * c) for px, py in pts]
        xs = [p[0] for p in rp]
        ys = [p[1] for p in rp]
        return Shape(sdf, (min(xs), min(ys), max(xs), max(ys)))

    def scale_about(self, k, cx, cy):
        a = self.sdf
        inv = 1.0 / k
        x0, y0, x1, y1 = self.bbox
        return Shape(lambda x, y: a(cx + (x - cx) * inv, cy + (y - cy) * inv) * k,
                     (cx + (x0 - cx) * k, cy + (y0 - cy) * k, cx + (x1 - cx) * k, cy + (y1 - cy) * k))

    def mirror_x(self, cx):
        a = self.sdf
        x0, y0, x1, y1 = self.bbox
        return Shape(lambda x, y: a(2 * cx - x, y), (2 * cx - x1, y0, 2 * cx - x0, y1))


def _bbox_union(a, b):
    return (min(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3]))


def _bbox_inter(a, b):
    return (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3]))


def union(*shapes):
    """Union of many shapes in one distance pass."""
    parts = [(s.sdf,) + tuple(s.bbox) for s in shapes]
    bb = shapes[0].bbox
    for s in shapes[1:]:
        bb = _bbox_union(bb, s.bbox)

    def sdf(x, y):
        # A part lies inside its box, so its distance is at least the
        # distance to that box: skip parts that cannot beat the best so far.
        best = 1e18
        for f, x0, y0, x1, y1 in parts:
            dx = x0 - x if x < x0 else (x - x1 if x > x1 else 0.0)
            dy = y0 - y if y < y0 else (y - y1 if y > y1 else 0.0)
            if (dx > 0.0 or dy > 0.0) and (dx if dx > dy else dy) >= best:
                continue
            d = f(x, y)
            if d < best:
                best = d
        return best
    return Shape(sdf, bb)


def circle(cx, cy, r):
    return Shape(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def ellipse(cx, cy, rx, ry):
    """Approximate ellipse distance (exact on the axes, close elsewhere)."""
    irx, iry = 1.0 / rx, 1.0 / ry
    irx2, iry2 = irx * irx, iry * iry
    m = min(rx, ry)

    def sdf(x, y):
        dx, dy = x - cx, y - cy
        k0 = math.hypot(dx * irx, dy * iry)
        k1 = math.hypot(dx * irx2, dy * iry2)
        if k1 < 1e-9:
            return -m
        return k0 * (k0 - 1.0) / k1
    return Shape(sdf, (cx - rx, cy - ry, cx + rx, cy + ry))


def box(cx, cy, hw, hh, radius=0.0):
    """Axis-aligned box with centre, half sizes and corner radius."""
    r = min(radius, hw, hh)
    bx, by = hw - r, hh - r

    def sdf(x, y):
        qx = abs(x - cx) - bx
        qy = abs(y - cy) - by
        ox = qx if qx > 0.0 else 0.0
        oy = qy if qy > 0.0 else 0.0
        inside = qx if qx > qy else qy
        if inside > 0.0:
            inside = 0.0
        return math.hypot(ox, oy) + inside - r
    return Shape(sdf, (cx - hw, cy - hh, cx + hw, cy + hh))


def rect(x0, y0, x1, y1, radius=0.0):
    return box((x0 + x1) * 0.5, (y0 + y1) * 0.5, (x1 - x0) * 0.5, (y1 - y0) * 0.5, radius)


def polygon(pts):
    """Exact distance to a simple polygon given as [(x, y), ...]."""
    n = len(pts)
    edges = []
    for i in range(n):
        xi, yi = pts[i]
        xj, yj = pts[i - 1]
        ex, ey = xj - xi, yj - yi
        l2 = ex * ex + ey * ey
        edges.append((xi, yi, yj, ex, ey, 1.0 / l2 if l2 > 0 else 0.0))
    x0p, y0p = pts[0]

    def sdf(px, py):
        d = (px - x0p) ** 2 + (py - y0p) ** 2
        s = 1.0
        for xi, yi, yj, ex, ey, il2 in edges:
            wx, wy = px - xi, py - yi
            t = (wx * ex + wy * ey) * il2
            if t < 0.0:
                t = 0.0
            elif t > 1.0:
                t = 1.0
            bx, by = wx - ex * t, wy - ey * t
            dd = bx * bx + by * by
            if dd < d:
                d = dd
            c1 = py >= yi
            c2 = py < yj
            c3 = ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                s = -s
        return s * math.sqrt(d)
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return Shape(sdf, (min(xs), min(ys), max(xs), max(ys)))


def polyline(pts, width, closed=False):
    """Stroke through the points with round caps and joins."""
    segs = []
    m = len(pts)
    rng = range(m) if closed else range(1, m)
    for i in rng:
        ax, ay = pts[i - 1]
        bx, by = pts[i]
        ex, ey = bx - ax, by - ay
        l2 = ex * ex + ey * ey
        segs.append((ax, ay, ex, ey, 1.0 / l2 if l2 > 0 else 0.0))
    if not segs:
        segs.append((pts[0][0], pts[0][1], 0.0, 0.0, 0.0))
    h = width * 0.5

    def sdf(px, py):
        best = 1e18
        for ax, ay, ex, ey, il2 in segs:
            wx, wy = px - ax, py - ay
            t = (wx * ex + wy * ey) * il2
            if t < 0.0:
                t = 0.0
            elif t > 1.0:
                t = 1.0
            dx, dy = wx - ex * t, wy - ey * t
            dd = dx * dx + dy * dy
            if dd < best:
                best = dd
        return math.sqrt(best) - h
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return Shape(sdf, (min(xs) - h, min(ys) - h, max(xs) + h, max(ys) + h))


def segment(x0, y0, x1, y1, width):
    return polyline([(x0, y0), (x1, y1)], width)


def arc_points(cx, cy, rx, ry, a0, a1, steps=None):
    """Points on an elliptic arc from angle a0 to a1 (degrees)."""
    if steps is None:
        steps = max(4, int(abs(a1 - a0) / 6))
    out = []
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        out.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return out


def bezier_points(p0, p1, p2, steps=16):
    out = []
    for i in range(steps + 1):
        t = i / steps
        u = 1 - t
        out.append((u * u * p0[0] + 2 * u * t * p1[0] + t * t * p2[0],
                    u * u * p0[1] + 2 * u * t * p1[1] + t * t * p2[1]))
    return out


def regular_polygon(cx, cy, r, n, rot=-90.0):
    return polygon([(cx + r * math.cos(math.radians(rot + 360.0 * i / n)),
                     cy + r * math.sin(math.radians(rot + 360.0 * i / n))) for i in range(n)])


def star_points(cx, cy, r_out, r_in, n=5, rot=-90.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + 180.0 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(cx, cy, r_out, r_in=None, n=5, rot=-90.0):
    if r_in is None:
        r_in = r_out * 0.45
    return polygon(star_points(cx, cy, r_out, r_in, n, rot))


def pie(cx, cy, r, a0, a1):
    """Circular sector from angle a0 to a1 (degrees, clockwise on screen)."""
    big = r * 1.5
    pts = [(cx, cy)] + arc_points(cx, cy, big, big, a0, a1, max(2, int(abs(a1 - a0) / 10)))
    return circle(cx, cy, r) & polygon(pts)


def heart(cx, cy, size):
    """Heart of about `size` pixels width, centred on (cx, cy): two round
    lobes joined to the tip by their outer tangent lines."""
    s = size / 2.0
    r = s * 0.52
    tip = (cx, cy + s * 0.9)
    parts = []
    pts = [tip]
    for side in (-1.0, 1.0):
        ox, oy = cx + side * s * 0.45, cy - s * 0.28
        parts.append(circle(ox, oy, r))
        vx, vy = tip[0] - ox, tip[1] - oy
        d = math.hypot(vx, vy)
        base = math.atan2(vy, vx)
        off = math.acos(r / d)
        a = base + off if side < 0 else base - off
        pts.append((ox + r * math.cos(a), oy + r * math.sin(a)))
        pts.append((ox, oy))
    # tip, left tangent, left centre, right tangent, right centre -> reorder
    poly = [tip, pts[1], pts[2], pts[4], pts[3]]
    body = union(parts[0], parts[1], polygon(poly))
    body.bbox = (cx - s * 1.0, cy - s * 0.82, cx + s * 1.0, cy + s * 0.92)
    return body


# ---------------------------------------------------------------- canvas


_BLOCK = 8


class Canvas:
    def __init__(self, w, h):
        self.w = w
        self.h = h
        self.px = [0.0] * (w * h * 4)  # premultiplied RGBA

    def fill(self, shape, paint, opacity=1.0, soft=1.0, clip=None):
        """Paint a shape over the canvas. paint: colour tuple or paint(x, y).

        soft widens the anti-aliased edge (shadows, glows); clip is an
        optional shape that limits the painted area. The distance is first
        probed at the centre of each 8x8 block: distances change by at most
        one pixel per pixel, so blocks far inside or outside the edge are
        filled or skipped without asking every pixel."""
        x0, y0, x1, y1 = shape.bbox
        if clip is not None:
            x0, y0, x1, y1 = _bbox_inter((x0, y0, x1, y1), clip.bbox)
        pad = soft + 1.0
        ix0 = max(0, int(math.floor(x0 - pad)))
        iy0 = max(0, int(math.floor(y0 - pad)))
        ix1 = min(self.w, int(math.ceil(x1 + pad)))
        iy1 = min(self.h, int(math.ceil(y1 + pad)))
        sdf = shape.sdf
        csdf = clip.sdf if clip is not None else None
        reach = _BLOCK * 0.7071 * 1.3  # half diagonal with a margin for approximate distances
        for by in range(iy0, iy1, _BLOCK):
            bh = min(_BLOCK, iy1 - by)
            for bx in range(ix0, ix1, _BLOCK):
                bw = min(_BLOCK, ix1 - bx)
                cx, cy = bx + bw * 0.5, by + bh * 0.5
                d = sdf(cx, cy)
                if d - reach > 0.5 * soft:
                    continue
                full = d + reach < -0.5 * soft
                cs = None
                if csdf is not None:
                    dc = csdf(cx, cy)
                    if dc - reach > 0.5:
                        continue
                    if dc + reach >= -0.5:
                        cs = csdf
                self._fill_block(bx, by, bw, bh, None if full else sdf, cs, paint, opacity, soft)

    def _fill_block(self, bx, by, bw, bh, sdf, csdf, paint, opacity, soft):
        const = not callable(paint)
        if const:
            cr, cg, cb, ca = paint
        inv_soft = 1.0 / soft
        px = self.px
        w = self.w
        for iy in range(by, by + bh):
            y = iy + 0.5
            row = iy * w
            for ix in range(bx, bx + bw):
                x = ix + 0.5
                if sdf is not None:
                    cov = 0.5 - sdf(x, y) * inv_soft
                    if cov <= 0.0:
                        continue
                    if cov > 1.0:
                        cov = 1.0
                else:
                    cov = 1.0
                if csdf is not None:
                    cc = 0.5 - csdf(x, y)
                    if cc <= 0.0:
                        continue
                    if cc < 1.0:
                        cov *= cc
                if not const:
                    cr, cg, cb, ca = paint(x, y)
                a = ca * cov * opacity
                if a <= 0.0:
                    continue
                k = 1.0 - a
                i = (row + ix) * 4
                px[i] = cr * a + px[i] * k
                px[i + 1] = cg * a + px[i + 1] * k
                px[i + 2] = cb * a + px[i + 2] * k
                px[i + 3] = a + px[i + 3] * k

    def shadow(self, shape, dx=4.0, dy=6.0, blur=6.0, alpha=0.25):
        self.fill(shape.move(dx, dy), (0.0, 0.0, 0.0, 1.0), opacity=alpha, soft=blur)

    def fill_outlined(self, shape, paint, line, width):
        """Fill, then draw a border of the given width centred on the edge."""
        self.fill(shape, paint)
        self.fill(shape.outline(width), line)

    def to_rgba_bytes(self):
        out = bytearray(self.w * self.h * 4)
        px = self.px
        for i in range(0, len(px), 4):
            a = px[i + 3]
            if a <= 0.0:
                continue
            inv = 1.0 / a
            for c in range(3):
                v = int(px[i + c] * inv * 255.0 + 0.5)
                out[i + c] = 255 if v > 255 else (0 if v < 0 else v)
            v = int(a * 255.0 + 0.5)
            out[i + 3] = 255 if v > 255 else v
        return bytes(out)

    def save(self, path):
        write_png(path, self.w, self.h, self.to_rgba_bytes())

# ---------------------------------------------------------------- stroke font

# Glyphs in a box 0.6 wide and 1.0 high (y down); each is a list of strokes,
# each stroke a list of points. Curves are pre-flattened.


def _glyphs():
    g = {}
    g["0"] = [arc_points(0.3, 0.5, 0.3, 0.5, 0, 360, 40)]
    g["1"] = [[(0.08, 0.22), (0.34, 0.0), (0.34, 1.0)]]
    g["2"] = [arc_points(0.3, 0.28, 0.28, 0.28, 195, 390, 24) + [(0.02, 1.0), (0.6, 1.0)]]
    g["3"] = [arc_points(0.3, 0.24, 0.25, 0.24, 200, 450, 24) + arc_points(0.3, 0.74, 0.28, 0.26, 270, 520, 26)]
    g["4"] = [[(0.46, 1.0), (0.46, 0.0), (0.0, 0.68), (0.62, 0.68)]]
    g["5"] = [[(0.56, 0.0), (0.1, 0.0), (0.06, 0.45)] + arc_points(0.3, 0.7, 0.3, 0.3, 236, 520, 28)]
    g["6"] = [arc_points(0.3, 0.7, 0.3, 0.3, 0, 360, 32), bezier_points((0.0, 0.7), (0.02, 0.1), (0.5, 0.02))]
    g["7"] = [[(0.0, 0.0), (0.6, 0.0), (0.18, 1.0)]]
    g["8"] = [arc_points(0.3, 0.24, 0.24, 0.24, 0, 360, 28), arc_points(0.3, 0.72, 0.29, 0.28, 0, 360, 32)]
    g["9"] = [arc_points(0.3, 0.3, 0.3, 0.3, 0, 360, 32), bezier_points((0.6, 0.3), (0.58, 0.9), (0.1, 0.98))]
    g["?"] = [arc_points(0.3, 0.27, 0.27, 0.27, 190, 400, 24) + [(0.3, 0.5), (0.3, 0.66)], [(0.3, 0.95), (0.3, 0.951)]]
    g["+"] = [[(0.02, 0.5), (0.58, 0.5)], [(0.3, 0.22), (0.3, 0.78)]]
    g["="] = [[(0.04, 0.37), (0.56, 0.37)], [(0.04, 0.63), (0.56, 0.63)]]
    g["<"] = [[(0.56, 0.18), (0.04, 0.5), (0.56, 0.82)]]
    g[">"] = [[(0.04, 0.18), (0.56, 0.5), (0.04, 0.82)]]
    g[":"] = [[(0.3, 0.3), (0.3, 0.301)], [(0.3, 0.75), (0.3, 0.751)]]
    g["-"] = [[(0.06, 0.5), (0.54, 0.5)]]
    g[" "] = []
    return g


GLYPHS = _glyphs()
GLYPH_W = 0.6
GLYPH_GAP = 0.22


def text_width(text, size):
    n = len(text)
    return size * (n * GLYPH_W + (n - 1) * GLYPH_GAP) if n else 0.0


def text_shape(text, cx, cy, size, weight=0.15):
    """Shape of a line of text centred on (cx, cy); size = glyph height."""
    x = cx - text_width(text, size) * 0.5
    top = cy - size * 0.5
    strokes = []
    for ch in text:
        for st in GLYPHS[ch]:
            strokes.append([(x + px * size, top + py * size) for px, py in st])
        x += (GLYPH_W + GLYPH_GAP) * size
    return union(*[polyline(s, weight * size) for s in strokes])


def draw_text(canvas, text, cx, cy, size, colour, weight=0.15, outline=None, outline_w=0.0):
    shape = text_shape(text, cx, cy, size, weight)
    if outline is not None:
        canvas.fill(shape.grow(outline_w), outline)
    canvas.fill(shape, colour)

# ---------------------------------------------------------------- PNG


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(data):
    """(width, height, channels, rows) of an 8-bit RGB or RGBA PNG's bytes, each
    row unfiltered; ValueError for anything else."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError(f"depth {depth}, colour type {colour}: only 8-bit RGB or RGBA")
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    if not channels:
        raise ValueError("no IHDR chunk")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                line[i] = (line[i] + _paeth(a, b, c)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


def write_png(path, w, h, rgba):
    """Write 8-bit RGBA; each row takes the filter with the smallest sum."""
    stride = w * 4
    raw = bytearray()
    prev = bytes(stride)
    for y in range(h):
        row = rgba[y * stride:(y + 1) * stride]
        cands = []
        cands.append((0, bytes(row)))
        sub = bytearray(stride)
        up = bytearray(stride)
        pae = bytearray(stride)
        for i in range(stride):
            a = row[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            sub[i] = (row[i] - a) & 0xFF
            up[i] = (row[i] - b) & 0xFF
            pae[i] = (row[i] - _paeth(a, b, c)) & 0xFF
        cands += [(1, bytes(sub)), (2, bytes(up)), (4, bytes(pae))]
        best = min(cands, key=lambda c: (sum(v if v < 128 else 256 - v for v in c[1]), c[0]))
        raw.append(best[0])
        raw += best[1]
        prev = row

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)
