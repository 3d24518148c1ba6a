#!/usr/bin/env python3
"""Draws the picture questions of the duel levels and writes their records.

Type 100 pictures are "look and name" (colours, shapes, flags, fruit,
weather); type 101 pictures are "count or read" (counting, clocks, dice sums,
shaded fractions, number comparisons, picture sums). The gate shows the
picture in place of the question text, so every picture carries its question
by itself: a "?" badge, or a "?" drawn into the sum or comparison.

Usage:
  picture_questions.py                 write PNGs and picture_questions.json
  picture_questions.py --merge FILE    also replace the type 100/101 records of
                                       a question file with the generated ones
  picture_questions.py --only q_flag   draw only pictures whose name starts so
"""

import argparse
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from raster import (Canvas, arc_points, bezier_points, box, circle, darker, draw_text,  # noqa: E402
                    ellipse, heart, lighter, linear_gradient, pie, polygon, polyline, radial_gradient,
                    rect, regular_polygon, rgb, segment, star, union, with_alpha)

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT_DIR = os.path.join(ROOT, "assets", "Sprites", "Questions")
RECORDS = os.path.join(HERE, "picture_questions.json")
SPRITE_PREFIX = "Sprites/Questions/"
FIRST_ID = 10001
PICTURE_TYPES = (100, 101)
LOOK = 100   # look at the picture and name what it shows
READ = 101   # count or read something off the picture

S = 256
INK = rgb("#23364A")
WHITE = rgb("#FFFFFF")
CARD = rect(6, 6, S - 6, S - 6, 30)

# ---------------------------------------------------------------- card


def new_card():
    c = Canvas(S, S)
    c.fill(CARD, linear_gradient(0, 6, 0, S - 6, rgb("#FFFFFF"), rgb("#E6EEF6")))
    return c


def finish(c, badge=True):
    c.fill(CARD.outline(8), INK)
    if badge:
        b = circle(220, 36, 23)
        c.fill(b.grow(4), WHITE)
        c.fill(b, rgb("#FF8A1F"))
        draw_text(c, "?", 220, 37, 27, WHITE, weight=0.2)


def solid(c, shape, colour, line=INK, lw=5.0, shadow=True):
    """A filled shape with a soft drop shadow and a dark outline."""
    if shadow:
        c.shadow(shape.grow(lw * 0.5), 3, 5, 6, 0.18)
    c.fill(shape, colour)
    if lw > 0:
        c.fill(shape.outline(lw), line)


def gloss(c, cx, cy, rx, ry, alpha=0.35, angle=-30.0):
    c.fill(ellipse(cx, cy, rx, ry).rotate(angle, cx, cy), with_alpha(WHITE, alpha))

# ---------------------------------------------------------------- colours

COLOURS = [
    ("Red", "#E53935", ["Blue", "Green", "Yellow"]),
    ("Blue", "#1E63D6", ["Red", "Green", "Orange"]),
    ("Green", "#2EAA3F", ["Blue", "Red", "Yellow"]),
    ("Yellow", "#FFD21F", ["Green", "Purple", "Blue"]),
    ("Orange", "#FF8A00", ["Purple", "Blue", "Green"]),
    ("Purple", "#8E3FC0", ["Green", "Yellow", "Orange"]),
    ("Pink", "#FF7EB6", ["Green", "Blue", "Brown"]),
    ("Brown", "#8B5A2B", ["Pink", "Blue", "Yellow"]),
    ("Black", "#1B1B1B", ["White", "Yellow", "Pink"]),
    ("White", "#FFFFFF", ["Black", "Blue", "Red"]),
    ("Grey", "#9AA3AB", ["Pink", "Orange", "Green"]),
]


def draw_colour(c, colour, seed):
    rng = random.Random(seed)
    cx, cy = 120, 144
    parts = [circle(cx, cy, 60)]
    n = 9
    for i in range(n):
        a = math.radians(360.0 * i / n + rng.uniform(-12, 12))
        d = rng.uniform(48, 60)
        parts.append(circle(cx + d * math.cos(a), cy + d * math.sin(a), rng.uniform(15, 24)))
    drops = []
    for a_deg in (150, 200, 250, 75, 20):
        a = math.radians(a_deg + rng.uniform(-10, 10))
        d = rng.uniform(80, 88)
        drops.append(circle(cx + d * math.cos(a), cy + d * math.sin(a), rng.uniform(6, 10)))
    splat = union(*parts)
    col = rgb(colour)
    solid(c, splat, col)
    for dr in drops:
        solid(c, dr, col, lw=4)
    if colour != "#FFFFFF":
        gloss(c, cx - 26, cy - 28, 24, 12, 0.3)

# ---------------------------------------------------------------- shapes


def shape_of(name):
    cx, cy = 124, 144
    if name == "Circle":
        return circle(cx, cy, 84)
    if name == "Square":
        return box(cx, cy, 74, 74, 6)
    if name == "Triangle":
        return regular_polygon(cx, cy + 14, 100, 3)
    if name == "Rectangle":
        return box(cx, cy, 98, 56, 6)
    if name == "Star":
        return star(cx, cy + 6, 98, 42)
    if name == "Heart":
        return heart(cx, cy + 4, 188)
    if name == "Pentagon":
        return regular_polygon(cx, cy + 6, 92, 5)
    if name == "Hexagon":
        return regular_polygon(cx, cy, 90, 6, 0.0)
    if name == "Octagon":
        return regular_polygon(cx, cy, 90, 8, 22.5)
    if name == "Oval":
        return ellipse(cx, cy, 98, 62)
    if name == "Diamond":
        return polygon([(cx, 56), (cx + 68, cy), (cx, 232), (cx - 68, cy)])
    if name == "Crescent":
        return circle(cx, cy, 86) - circle(cx + 40, cy - 22, 74)
    raise KeyError(name)


SHAPES = [
    ("Circle", "#E53935", ["Oval", "Square", "Star"]),
    ("Square", "#1E88E5", ["Rectangle", "Circle", "Triangle"]),
    ("Triangle", "#43A047", ["Square", "Pentagon", "Heart"]),
    ("Rectangle", "#FB8C00", ["Square", "Oval", "Diamond"]),
    ("Star", "#FDD835", ["Heart", "Circle", "Hexagon"]),
    ("Heart", "#EC407A", ["Star", "Circle", "Diamond"]),
    ("Pentagon", "#8E24AA", ["Hexagon", "Octagon", "Triangle"]),
    ("Hexagon", "#00ACC1", ["Pentagon", "Octagon", "Circle"]),
    ("Octagon", "#D81B60", ["Hexagon", "Pentagon", "Circle"]),
    ("Oval", "#7CB342", ["Circle", "Rectangle", "Diamond"]),
    ("Diamond", "#5E35B1", ["Square", "Triangle", "Oval"]),
    ("Crescent", "#FFB300", ["Circle", "Star", "Heart"]),
]


def draw_shape(c, name, colour):
    sh = shape_of(name)
    solid(c, sh, rgb(colour), lw=6)

# ---------------------------------------------------------------- flags


def _stripes(c, fr, x0, y0, w, h, colours, vertical, weights=None):
    weights = weights or [1] * len(colours)
    total = float(sum(weights))
    pos = 0.0
    for col, wt in zip(colours, weights):
        a = pos / total
        b = (pos + wt) / total
        pos += wt
        if vertical:
            r = rect(x0 + w * a - 0.5, y0 - 1, x0 + w * b + 0.5, y0 + h + 1)
        else:
            r = rect(x0 - 1, y0 + h * a - 0.5, x0 + w + 1, y0 + h * b + 0.5)
        c.fill(r, rgb(col), clip=fr)


def _nordic(c, fr, x0, y0, w, h, units_w, units_h, field, crosses):
    """crosses: [(colour, x_from, x_to, y_from, y_to)] in flag units."""
    c.fill(fr, rgb(field))
    ux, uy = w / units_w, h / units_h
    for col, xa, xb, ya, yb in crosses:
        c.fill(rect(x0 + xa * ux, y0 - 1, x0 + xb * ux, y0 + h + 1), rgb(col), clip=fr)
        c.fill(rect(x0 - 1, y0 + ya * uy, x0 + w + 1, y0 + yb * uy), rgb(col), clip=fr)


def flag_japan(c, fr, x0, y0, w, h):
    c.fill(fr, rgb("#FFFFFF"))
    c.fill(circle(x0 + w / 2, y0 + h / 2, h * 0.3), rgb("#BC002D"))


def flag_bangladesh(c, fr, x0, y0, w, h):
    c.fill(fr, rgb("#006A4E"))
    c.fill(circle(x0 + w * 0.45, y0 + h / 2, w * 0.2), rgb("#F42A41"))


def flag_vietnam(c, fr, x0, y0, w, h):
    c.fill(fr, rgb("#DA251D"))
    c.fill(star(x0 + w / 2, y0 + h / 2 + h * 0.02, w / 5, w / 5 * 0.382), rgb("#FFFF00"))


def flag_switzerland(c, fr, x0, y0, w, h):
    c.fill(fr, rgb("#DA291C"))
    u = w / 32.0
    c.fill(rect(x0 + 13 * u, y0 + 6 * u, x0 + 19 * u, y0 + 26 * u), WHITE)
    c.fill(rect(x0 + 6 * u, y0 + 13 * u, x0 + 26 * u, y0 + 19 * u), WHITE)


def flag_greece(c, fr, x0, y0, w, h):
    blue, white = "#0D5EAF", "#FFFFFF"
    _stripes(c, fr, x0, y0, w, h, [blue, white] * 4 + [blue], vertical=False)
    u = h / 18.0
    canton = rect(x0 - 1, y0 - 1, x0 + 10 * u, y0 + 10 * u)
    c.fill(canton, rgb(blue), clip=fr)
    c.fill(rect(x0 + 4 * u, y0 - 1, x0 + 6 * u, y0 + 10 * u), WHITE, clip=fr)
    c.fill(rect(x0 - 1, y0 + 4 * u, x0 + 10 * u, y0 + 6 * u), WHITE, clip=fr)


def _tri(colours, vertical, weights=None):
    def draw(c, fr, x0, y0, w, h):
        _stripes(c, fr, x0, y0, w, h, colours, vertical, weights)
    return draw


def _cross(units_w, units_h, field, crosses):
    def draw(c, fr, x0, y0, w, h):
        _nordic(c, fr, x0, y0, w, h, units_w, units_h, field, crosses)
    return draw


# name, height/width ratio, drawing, distractors
FLAGS = [
    ("Japan", 2 / 3, flag_japan, ["China", "Vietnam", "Canada"]),
    ("France", 2 / 3, _tri(["#0055A4", "#FFFFFF", "#EF4135"], True), ["Italy", "Russia", "Netherlands"]),
    ("Italy", 2 / 3, _tri(["#009246", "#FFFFFF", "#CE2B37"], True), ["Ireland", "France", "Hungary"]),
    ("Germany", 3 / 5, _tri(["#000000", "#DD0000", "#FFCE00"], False), ["Belgium", "Spain", "Austria"]),
    ("Sweden", 10 / 16, _cross(16, 10, "#006AA7", [("#FECC02", 5, 7, 4, 6)]), ["Finland", "Denmark", "Norway"]),
    ("Switzerland", 1.0, flag_switzerland, ["Denmark", "Austria", "Japan"]),
    ("Ireland", 1 / 2, _tri(["#169B62", "#FFFFFF", "#FF883E"], True), ["Italy", "France", "Nigeria"]),
    ("Belgium", 13 / 15, _tri(["#000000", "#FDDA24", "#EF3340"], True), ["Germany", "France", "Italy"]),
    ("Netherlands", 2 / 3, _tri(["#AE1C28", "#FFFFFF", "#21468B"], False), ["France", "Russia", "Poland"]),
    ("Poland", 5 / 8, _tri(["#FFFFFF", "#DC143C"], False), ["Japan", "Austria", "Germany"]),
    ("Ukraine", 2 / 3, _tri(["#0057B7", "#FFD700"], False), ["Sweden", "Germany", "Poland"]),
    ("Finland", 11 / 18, _cross(18, 11, "#FFFFFF", [("#002F6C", 5, 8, 4, 7)]), ["Sweden", "Norway", "Iceland"]),
    ("Denmark", 28 / 37, _cross(37, 28, "#C8102E", [("#FFFFFF", 12, 16, 12, 16)]), ["Switzerland", "Norway", "Sweden"]),
    ("Norway", 16 / 22, _cross(22, 16, "#BA0C2F", [("#FFFFFF", 6, 10, 6, 10), ("#00205B", 7, 9, 7, 9)]),
     ["Denmark", "Iceland", "Sweden"]),
    ("Austria", 2 / 3, _tri(["#C8102E", "#FFFFFF", "#C8102E"], False), ["Poland", "Canada", "Denmark"]),
    ("Greece", 2 / 3, flag_greece, ["Finland", "Sweden", "Norway"]),
    ("Vietnam", 2 / 3, flag_vietnam, ["China", "Japan", "Morocco"]),
    ("Bangladesh", 6 / 10, flag_bangladesh, ["Japan", "Nigeria", "Brazil"]),
    ("Russia", 2 / 3, _tri(["#FFFFFF", "#0039A6", "#D52B1E"], False), ["France", "Netherlands", "Germany"]),
]


def draw_flag(c, ratio, fn):
    max_w, max_h = 190.0, 140.0
    w = max_w
    h = w * ratio
    if h > max_h:
        h = max_h
        w = h / ratio
    x0 = 36.0
    y0 = 146.0 - h / 2
    # pole and knob on the hoist side
    pole = rect(22, 54, 32, 240, 4)
    c.shadow(pole, 3, 4, 5, 0.2)
    c.fill(pole, linear_gradient(22, 0, 32, 0, rgb("#C9D1D9"), rgb("#7B8794")))
    c.fill(pole.outline(3), INK)
    knob = circle(27, 50, 9)
    c.fill(knob, radial_gradient(24, 47, 10, rgb("#FFE38A"), rgb("#D4A017")))
    c.fill(knob.outline(3), INK)
    fr = rect(x0, y0, x0 + w, y0 + h)
    c.shadow(fr, 4, 6, 7, 0.22)
    fn(c, fr, x0, y0, w, h)
    c.fill(fr.outline(3), INK)

# ---------------------------------------------------------------- fruit


def draw_apple(c, cx, cy, s, lw=5.0):
    """Apple about s pixels across."""
    k = s / 180.0
    body = (circle(cx - 24 * k, cy + 8 * k, 62 * k) | circle(cx + 24 * k, cy + 8 * k, 62 * k)) - circle(cx, cy - 64 * k, 14 * k)
    body.bbox = (cx - 88 * k, cy - 56 * k, cx + 88 * k, cy + 72 * k)
    c.fill(polyline(bezier_points((cx, cy - 40 * k), (cx - 2 * k, cy - 66 * k), (cx + 10 * k, cy - 84 * k)), 9 * k + 2),
           rgb("#6D4C41"))
    solid(c, body, radial_gradient(cx - 30 * k, cy - 20 * k, 110 * k, rgb("#FF5A4E"), rgb("#C62828")), lw=lw, shadow=lw > 3)
    leaf = ellipse(cx + 30 * k, cy - 70 * k, 26 * k, 12 * k).rotate(-30, cx + 30 * k, cy - 70 * k)
    solid(c, leaf, rgb("#43A047"), lw=lw * 0.7, shadow=False)
    gloss(c, cx - 38 * k, cy - 14 * k, 16 * k, 9 * k, 0.45, -50)


def draw_banana(c):
    # a crescent between two circles, its pointed ends cut blunt by a third
    a, b, r = (124, 92), (124, 40), 100.0
    body = (circle(a[0], a[1], r) - circle(b[0], b[1], r)) & circle(124, 132, 90)
    tilt = -16
    body = body.rotate(tilt, 124, 146)
    end_l = _rot(124 - 82, 114, tilt, 124, 146)
    end_r = _rot(124 + 82, 114, tilt, 124, 146)
    stalk = segment(end_r[0] - 4, end_r[1] + 4, end_r[0] + 10, end_r[1] - 14, 13)
    solid(c, stalk, rgb("#8D6E63"), lw=4, shadow=False)
    solid(c, body, linear_gradient(0, 120, 0, 200, rgb("#FFE97A"), rgb("#F4C20D")), lw=6)
    c.fill(circle(end_l[0] + 3, end_l[1] + 2, 6), rgb("#5D4037"))
    c.fill(polyline(arc_points(a[0], a[1], r - 28, r - 28, 62, 118, 12), 4).rotate(tilt, 124, 146),
           with_alpha(rgb("#C99A00"), 0.6))


def _rot(x, y, degrees, cx, cy):
    ca, sa = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    dx, dy = x - cx, y - cy
    return (cx + dx * ca - dy * sa, cy + dx * sa + dy * ca)


def draw_cherries(c):
    stem = rgb("#558B2F")
    top = (140, 66)
    c.fill(polyline(bezier_points((92, 170), (100, 100), top), 7), stem)
    c.fill(polyline(bezier_points((168, 176), (176, 110), top), 7), stem)
    leaf = ellipse(108, 62, 32, 14).rotate(20, 108, 62)
    solid(c, leaf, rgb("#43A047"), lw=4, shadow=False)
    c.fill(segment(108 - 26, 52, 108 + 28, 72, 2.5), rgb("#2E7D32"))
    for x, y in ((92, 182), (168, 188)):
        b = circle(x, y, 42)
        solid(c, b, radial_gradient(x - 14, y - 14, 56, rgb("#F44336"), rgb("#A31515")), lw=5)
        gloss(c, x - 16, y - 16, 11, 6, 0.5, -40)


def draw_grapes(c):
    c.fill(polyline([(124, 76), (128, 50)], 8), rgb("#6D4C41"))
    leaf = ellipse(92, 60, 28, 14).rotate(15, 92, 60)
    solid(c, leaf, rgb("#43A047"), lw=4, shadow=False)
    rows = [4, 3, 2, 1]
    r = 22
    y = 94
    for n in rows:
        for i in range(n):
            x = 124 + (i - (n - 1) / 2.0) * (2 * r + 2)
            g = circle(x, y, r)
            solid(c, g, radial_gradient(x - 7, y - 8, 30, rgb("#B05CD6"), rgb("#6A1B9A")), lw=4, shadow=False)
            gloss(c, x - 8, y - 8, 6, 3.5, 0.5, -40)
        y += 2 * r - 6


def draw_watermelon(c):
    cx, cy = 126, 104
    half = rect(0, cy, 256, 256)
    rind = circle(cx, cy, 106) & half
    solid(c, rind, rgb("#2E7D32"), lw=6)
    c.fill(circle(cx, cy, 95) & half, rgb("#C5E1A5"))
    flesh = circle(cx, cy, 87) & half
    c.fill(flesh, rgb("#EF3B3B"))
    c.fill(rect(cx - 106, cy - 3, cx + 106, cy + 3), INK)
    for a, d in ((40, 50), (70, 62), (100, 58), (130, 48), (60, 28), (120, 30), (90, 78), (30, 72), (150, 72)):
        x = cx + d * math.cos(math.radians(a))
        y = cy + d * math.sin(math.radians(a))
        c.fill(ellipse(x, y, 4, 7).rotate(a - 90, x, y), rgb("#1B1B1B"))


def draw_orange(c):
    cx, cy = 124, 150
    b = circle(cx, cy, 82)
    solid(c, b, radial_gradient(cx - 26, cy - 26, 110, rgb("#FFB74D"), rgb("#F57C00")), lw=6)
    rng = random.Random(7)
    for _ in range(26):
        a = rng.uniform(0, 2 * math.pi)
        d = math.sqrt(rng.uniform(0.04, 0.8)) * 70
        c.fill(circle(cx + d * math.cos(a), cy + d * math.sin(a), 2.2), with_alpha(rgb("#E65100"), 0.45))
    c.fill(circle(cx, cy - 78, 6), rgb("#6D4C41"))
    leaf = ellipse(cx + 26, cy - 88, 26, 12).rotate(-25, cx + 26, cy - 88)
    solid(c, leaf, rgb("#43A047"), lw=4, shadow=False)
    gloss(c, cx - 34, cy - 34, 18, 10, 0.4, -45)


def draw_lemon(c):
    cx, cy = 124, 150
    body = (ellipse(cx, cy, 92, 64) | ellipse(cx - 90, cy, 16, 12) | ellipse(cx + 90, cy, 16, 12)).rotate(-20, cx, cy)
    body.bbox = (cx - 112, cy - 80, cx + 112, cy + 80)
    solid(c, body, radial_gradient(cx - 30, cy - 30, 120, rgb("#FFF176"), rgb("#F9D71C")), lw=6)
    leaf = ellipse(cx + 40, cy - 76, 28, 12).rotate(-35, cx + 40, cy - 76)
    solid(c, leaf, rgb("#43A047"), lw=4, shadow=False)
    gloss(c, cx - 36, cy - 22, 22, 9, 0.45, -25)


def draw_strawberry(c):
    cx, cy = 124, 146
    body = polygon([(cx - 58, cy - 44), (cx + 58, cy - 44), (cx + 7, cy + 64), (cx - 7, cy + 64)]).grow(22)
    solid(c, body, radial_gradient(cx - 20, cy - 30, 120, rgb("#FF4D4D"), rgb("#C91F1F")), lw=6)
    rng = random.Random(11)
    for row in range(5):
        y = cy - 40 + row * 22
        half = 64 - row * 13
        n = 5 - row // 2
        for i in range(n):
            x = cx - half + (2 * half) * (i + 0.5) / n + rng.uniform(-4, 4)
            c.fill(ellipse(x, y + rng.uniform(-3, 3), 3, 5), rgb("#FFE082"))
    top = polygon([(cx - 56, cy - 66), (cx - 24, cy - 76), (cx - 14, cy - 104), (cx, cy - 80),
                   (cx + 16, cy - 104), (cx + 26, cy - 76), (cx + 58, cy - 66), (cx, cy - 58)])
    solid(c, top, rgb("#43A047"), lw=4, shadow=False)
    c.fill(polyline([(cx, cy - 84), (cx + 4, cy - 112)], 7), rgb("#2E7D32"))


def draw_pear(c):
    cx = 124
    body = union(circle(cx, 108, 38), circle(cx, 172, 62),
                 polygon([(cx - 36, 100), (cx + 36, 100), (cx + 62, 170), (cx - 62, 170)]))
    c.fill(polyline([(cx, 76), (cx + 6, 50)], 8), rgb("#6D4C41"))
    solid(c, body, radial_gradient(cx - 24, 140, 110, rgb("#DCE775"), rgb("#9CCC65")), lw=6)
    leaf = ellipse(cx + 28, 58, 24, 11).rotate(-25, cx + 28, 58)
    solid(c, leaf, rgb("#43A047"), lw=4, shadow=False)
    gloss(c, cx - 30, 160, 14, 22, 0.35, 20)


FRUITS = [
    ("Apple", lambda c: draw_apple(c, 124, 150, 180, 6), ["Cherries", "Orange", "Pear"]),
    ("Banana", draw_banana, ["Lemon", "Pear", "Orange"]),
    ("Cherries", draw_cherries, ["Grapes", "Apple", "Strawberry"]),
    ("Grapes", draw_grapes, ["Cherries", "Watermelon", "Banana"]),
    ("Watermelon", draw_watermelon, ["Orange", "Strawberry", "Apple"]),
    ("Orange", draw_orange, ["Lemon", "Apple", "Banana"]),
    ("Lemon", draw_lemon, ["Banana", "Orange", "Pear"]),
    ("Strawberry", draw_strawberry, ["Cherries", "Apple", "Watermelon"]),
    ("Pear", draw_pear, ["Apple", "Lemon", "Grapes"]),
]

# ---------------------------------------------------------------- weather


def cloud(cx, cy, s):
    return union(circle(cx - 0.45 * s, cy + 0.08 * s, 0.36 * s), circle(cx - 0.02 * s, cy - 0.18 * s, 0.46 * s),
                 circle(cx + 0.45 * s, cy + 0.04 * s, 0.38 * s), box(cx, cy + 0.24 * s, 0.82 * s, 0.2 * s, 0.2 * s))


def draw_sun(c, cx, cy, r):
    for i in range(12):
        a = math.radians(i * 30 + 15)
        c.fill(segment(cx + (r + 14) * math.cos(a), cy + (r + 14) * math.sin(a),
                       cx + (r + 38) * math.cos(a), cy + (r + 38) * math.sin(a), 12), rgb("#FFA000"))
    solid(c, circle(cx, cy, r), radial_gradient(cx - r * 0.3, cy - r * 0.3, r * 1.4, rgb("#FFF176"), rgb("#FFB300")), lw=5)


def raindrop(cx, cy, s):
    return circle(cx, cy, s) | polygon([(cx - s * 0.97, cy - s * 0.25), (cx, cy - s * 2.3), (cx + s * 0.97, cy - s * 0.25)])


def snowflake(c, cx, cy, r, colour):
    strokes = []
    for i in range(6):
        a = math.radians(i * 60 - 90)
        ex, ey = cx + r * math.cos(a), cy + r * math.sin(a)
        strokes.append(segment(cx, cy, ex, ey, 5))
        mx, my = cx + r * 0.6 * math.cos(a), cy + r * 0.6 * math.sin(a)
        for side in (-1, 1):
            b = a + side * math.radians(45)
            strokes.append(segment(mx, my, mx + r * 0.32 * math.cos(b), my + r * 0.32 * math.sin(b), 4))
    c.fill(union(*strokes), colour)


def draw_weather(c, kind):
    if kind == "Sunny":
        draw_sun(c, 122, 146, 52)
    elif kind == "Cloudy":
        solid(c, cloud(150, 104, 70), rgb("#AEBBC7"), lw=5)
        solid(c, cloud(110, 160, 86), rgb("#F7F9FB"), lw=6)
    elif kind == "Rainy":
        solid(c, cloud(124, 104, 88), rgb("#B0BEC5"), lw=6)
        for x, y in ((70, 196), (110, 222), (150, 196), (190, 222), (130, 172 + 60)):
            if y > 230:
                continue
            solid(c, raindrop(x, y, 11), rgb("#2F80ED"), lw=3, shadow=False)
    elif kind == "Snowy":
        solid(c, cloud(124, 100, 86), rgb("#ECEFF1"), lw=6)
        for x, y, r in ((68, 200, 22), (128, 212, 24), (188, 200, 22)):
            snowflake(c, x, y, r, rgb("#2F80ED"))
    elif kind == "Stormy":
        solid(c, cloud(124, 100, 88), rgb("#5D6D7E"), lw=6)
        bolt = polygon([(134, 128), (100, 182), (124, 182), (108, 230), (160, 166), (134, 166), (156, 128)])
        solid(c, bolt, rgb("#FFD600"), lw=4)
        for x, y in ((62, 200), (196, 196)):
            solid(c, raindrop(x, y, 9), rgb("#2F80ED"), lw=3, shadow=False)
    else:
        raise KeyError(kind)


WEATHER = [
    ("Sunny", ["Rainy", "Snowy", "Cloudy"]),
    ("Cloudy", ["Sunny", "Snowy", "Stormy"]),
    ("Rainy", ["Sunny", "Snowy", "Windy"]),
    ("Snowy", ["Rainy", "Sunny", "Stormy"]),
    ("Stormy", ["Sunny", "Snowy", "Windy"]),
]

# ---------------------------------------------------------------- counting objects


def obj_star(c, x, y, s, rng):
    sh = star(x, y + s * 0.04, s * 0.5, s * 0.22).rotate(rng.uniform(-12, 12), x, y)
    solid(c, sh, rgb("#FFC928"), lw=3.5, shadow=False)


def obj_heart(c, x, y, s, rng):
    sh = heart(x, y, s * 0.95).rotate(rng.uniform(-10, 10), x, y)
    solid(c, sh, rgb("#F0435A"), lw=3.5, shadow=False)


def obj_apple(c, x, y, s, rng):
    draw_apple(c, x, y + s * 0.05, s * 0.9, 3.0)


BALLOON_COLOURS = ["#F44336", "#2196F3", "#4CAF50", "#FFC107", "#9C27B0", "#FF9800", "#E91E63", "#00BCD4"]


def obj_balloon(c, x, y, s, rng):
    col = rgb(BALLOON_COLOURS[rng.randrange(len(BALLOON_COLOURS))])
    by = y - s * 0.14
    pts = bezier_points((x, by + s * 0.4), (x - s * 0.12, y + s * 0.38), (x + s * 0.04, y + s * 0.52), 10)
    c.fill(polyline(pts, 2.2), INK)
    c.fill(polygon([(x - s * 0.07, by + s * 0.44), (x + s * 0.07, by + s * 0.44), (x, by + s * 0.36)]), col)
    solid(c, ellipse(x, by, s * 0.3, s * 0.37), col, lw=3.0, shadow=False)
    gloss(c, x - s * 0.1, by - s * 0.14, s * 0.07, s * 0.12, 0.55, 20)


def obj_flower(c, x, y, s, rng):
    petals = union(*[circle(x + s * 0.27 * math.cos(math.radians(a)), y + s * 0.27 * math.sin(math.radians(a)), s * 0.19)
                     for a in range(-90, 270, 72)])
    solid(c, petals, rgb("#FF80AB"), lw=3.0, shadow=False)
    solid(c, circle(x, y, s * 0.15), rgb("#FFD54F"), lw=3.0, shadow=False)


def obj_fish(c, x, y, s, rng):
    body = ellipse(x - s * 0.06, y, s * 0.34, s * 0.22)
    tail = polygon([(x + s * 0.2, y), (x + s * 0.48, y - s * 0.2), (x + s * 0.48, y + s * 0.2)])
    solid(c, body | tail, rgb("#29B6F6"), lw=3.0, shadow=False)
    c.fill(circle(x - s * 0.22, y - s * 0.05, s * 0.05), INK)


OBJECTS = {
    "stars": obj_star, "hearts": obj_heart, "apples": obj_apple,
    "balloons": obj_balloon, "flowers": obj_flower, "fish": obj_fish,
}

ROWS = {1: [1], 2: [2], 3: [3], 4: [2, 2], 5: [3, 2], 6: [3, 3], 7: [4, 3], 8: [4, 4],
        9: [3, 3, 3], 10: [4, 3, 3], 11: [4, 4, 3], 12: [4, 4, 4]}


def layout(n, x0, y0, x1, y1, rng):
    """Centres and object size for n objects in rows inside a box."""
    rows = ROWS[n]
    cols = max(rows)
    cw = (x1 - x0) / cols
    rh = (y1 - y0) / len(rows)
    size = min(cw, rh) * 0.84
    pts = []
    for r, k in enumerate(rows):
        cy = y0 + rh * (r + 0.5)
        start = (x0 + x1) / 2.0 - cw * k / 2.0
        for i in range(k):
            pts.append((start + cw * (i + 0.5) + rng.uniform(-3, 3), cy + rng.uniform(-3, 3)))
    return pts, size


def draw_count(c, kind, n, seed):
    rng = random.Random(seed)
    pts, size = layout(n, 20, 64, 236, 240, rng)
    if n <= 3:
        size = min(size, 72)
    for x, y in pts:
        OBJECTS[kind](c, x, y, size, rng)


COUNTS = [("stars", 5), ("hearts", 7), ("apples", 4), ("balloons", 6), ("flowers", 8), ("fish", 3),
          ("stars", 9), ("hearts", 10), ("apples", 12), ("balloons", 11), ("flowers", 6), ("fish", 7)]

# ---------------------------------------------------------------- clocks


def draw_clock(c, hour, minute):
    cx, cy, r = 126, 140, 98
    face = circle(cx, cy, r)
    c.shadow(face, 4, 6, 7, 0.22)
    c.fill(face, rgb("#3F7DD8"))
    c.fill(circle(cx, cy, r - 11), radial_gradient(cx, cy - 30, r, rgb("#FFFFFF"), rgb("#EEF3F8")))
    c.fill(face.outline(5), INK)
    ticks = []
    for i in range(12):
        a = math.radians(i * 30 - 90)
        inner = r - 30 if i % 3 == 0 else r - 24
        ticks.append(segment(cx + inner * math.cos(a), cy + inner * math.sin(a),
                             cx + (r - 16) * math.cos(a), cy + (r - 16) * math.sin(a), 5 if i % 3 == 0 else 3.5))
    c.fill(union(*ticks), INK)
    for num, a in (("12", -90), ("3", 0), ("6", 90), ("9", 180)):
        rr = r - 50
        draw_text(c, num, cx + rr * math.cos(math.radians(a)), cy + rr * math.sin(math.radians(a)), 24, INK, weight=0.17)
    ha = math.radians(((hour % 12) + minute / 60.0) * 30 - 90)
    ma = math.radians(minute * 6 - 90)
    c.fill(segment(cx, cy, cx + 50 * math.cos(ha), cy + 50 * math.sin(ha), 13), INK)
    c.fill(segment(cx, cy, cx + 76 * math.cos(ma), cy + 76 * math.sin(ma), 8), rgb("#E53935"))
    c.fill(circle(cx, cy, 9), INK)
    c.fill(circle(cx, cy, 4), rgb("#FFD54F"))


def time_text(h, m):
    h = (h - 1) % 12 + 1
    return "%d:%02d" % (h, m)


CLOCKS = [(3, 0), (9, 0), (12, 0), (6, 30), (1, 30), (4, 0), (7, 30), (10, 30), (2, 0), (11, 0)]


def clock_options(h, m):
    if m == 0:
        cands = [(h, 30), (h + 6, 0), (h + 1, 0), (h - 1, 30)]
    else:
        cands = [(h, 0), (h + 1, 30), (h + 1, 0), (h + 6, 30)]
    return [time_text(*t) for t in cands]

# ---------------------------------------------------------------- dice

PIPS = {1: [(0, 0)], 2: [(-1, -1), (1, 1)], 3: [(-1, -1), (0, 0), (1, 1)],
        4: [(-1, -1), (1, -1), (-1, 1), (1, 1)], 5: [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)],
        6: [(-1, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (1, 1)]}


def draw_die(c, cx, cy, s, n, tilt):
    body = box(cx, cy, s / 2, s / 2, s * 0.18).rotate(tilt, cx, cy)
    solid(c, body, linear_gradient(cx, cy - s / 2, cx, cy + s / 2, rgb("#FFFFFF"), rgb("#E3E8EE")), lw=5)
    ca, sa = math.cos(math.radians(tilt)), math.sin(math.radians(tilt))
    pip = rgb("#C62828") if n == 1 else INK
    for px, py in PIPS[n]:
        dx, dy = px * s * 0.27, py * s * 0.27
        c.fill(circle(cx + dx * ca - dy * sa, cy + dx * sa + dy * ca, s * 0.095), pip)


def draw_dice(c, a, b):
    draw_die(c, 66, 108, 88, a, -8)
    draw_die(c, 190, 108, 88, b, 7)
    draw_text(c, "+", 128, 108, 40, INK, weight=0.2)
    draw_text(c, "= ?", 128, 204, 54, INK, weight=0.17)


DICE = [(3, 4), (6, 2), (5, 5), (1, 4), (6, 6), (4, 5)]

# ---------------------------------------------------------------- fractions

DENOM = {2: ("half", "halves"), 3: ("third", "thirds"), 4: ("quarter", "quarters"),
         6: ("sixth", "sixths"), 8: ("eighth", "eighths")}


def fraction_text(k, n):
    one, many = DENOM[n]
    return "%d %s" % (k, one if k == 1 else many)


def draw_fraction(c, k, n):
    cx, cy, r = 124, 146, 90
    disc = circle(cx, cy, r)
    c.shadow(disc, 4, 6, 7, 0.22)
    c.fill(disc, WHITE)
    step = 360.0 / n
    for i in range(k):
        c.fill(pie(cx, cy, r, -90 + i * step, -90 + (i + 1) * step), rgb("#FF8A1F"))
    lines = [segment(cx, cy, cx + r * math.cos(math.radians(-90 + i * step)), cy + r * math.sin(math.radians(-90 + i * step)), 4)
             for i in range(n)]
    c.fill(union(*lines), INK)
    c.fill(disc.outline(6), INK)


FRACTIONS = [(1, 2, [(1, 4), (1, 3), (3, 4)]), (1, 4, [(1, 2), (1, 3), (3, 4)]),
             (3, 4, [(1, 4), (2, 3), (1, 2)]), (1, 3, [(1, 2), (1, 4), (2, 3)]),
             (2, 3, [(1, 3), (3, 4), (1, 2)]), (1, 8, [(1, 4), (1, 6), (3, 8)]),
             (3, 8, [(1, 8), (3, 4), (5, 8)]), (5, 6, [(1, 6), (2, 3), (3, 4)])]

# ---------------------------------------------------------------- comparisons


def draw_compare(c, a, b):
    sa, sb = str(a), str(b)
    size = 64 if max(len(sa), len(sb)) == 1 else 48
    y = 142
    draw_text(c, sa, 54, y, size, INK, weight=0.17)
    draw_text(c, sb, 202, y, size, INK, weight=0.17)
    q = box(128, y, 30, 38, 10)
    solid(c, q, rgb("#FF8A1F"), lw=5)
    draw_text(c, "?", 128, y + 1, 42, WHITE, weight=0.19)


COMPARES = [(7, 4), (3, 8), (5, 5), (12, 21), (9, 6), (15, 15)]


def compare_sign(a, b):
    return ">" if a > b else ("<" if a < b else "=")

# ---------------------------------------------------------------- picture sums

GROUP = {1: [(0, 0)], 2: [(-0.5, 0), (0.5, 0)], 3: [(-0.5, -0.45), (0.5, -0.45), (0, 0.45)],
         4: [(-0.5, -0.5), (0.5, -0.5), (-0.5, 0.5), (0.5, 0.5)]}


def draw_sum(c, kind, a, b, seed):
    rng = random.Random(seed)
    s = 44
    for gx, n in ((66, a), (190, b)):
        for ox, oy in GROUP[n]:
            OBJECTS[kind](c, gx + ox * 48, 112 + oy * 50, s, rng)
    draw_text(c, "+", 128, 112, 36, INK, weight=0.2)
    draw_text(c, "= ?", 128, 210, 52, INK, weight=0.17)


SUMS = [("apples", 2, 3), ("stars", 3, 3), ("hearts", 4, 2), ("flowers", 4, 4)]

# ---------------------------------------------------------------- question list


def number_options(n, rng, deck, low=1, high=99):
    """Three near misses around the count `n`, within `low` to `high`. The answer's
    rank among the four options is dealt from shuffled rounds of every rank
    (`deck` is shared by all counting questions), so the right count is as
    often the smallest or the largest as a middle one."""
    below = [v for v in (n - 1, n - 2, n - 3) if v >= low]
    above = [v for v in (n + 1, n + 2, n + 3) if v <= high]
    skipped = []
    while True:
        if not deck:
            deck.extend(range(4))
            rng.shuffle(deck)
        rank = deck.pop()
        if rank <= len(below) and 3 - rank <= len(above):
            break
        skipped.append(rank)  # too few smaller or larger counts: a later question takes it
    deck.extend(skipped)
    return [str(v) for v in below[:rank] + above[:3 - rank]]


def build_questions():
    """Every picture question: (name, type, problem, answer, wrong options, draw, badge)."""
    qs = []
    for i, (name, col, wrong) in enumerate(COLOURS):
        qs.append(("q_colour_%02d" % (i + 1), LOOK, "What colour is this?", name, wrong,
                   lambda c, col=col, i=i: draw_colour(c, col, 100 + i), True))
    for i, (name, col, wrong) in enumerate(SHAPES):
        qs.append(("q_shape_%02d" % (i + 1), LOOK, "What shape is this?", name, wrong,
                   lambda c, name=name, col=col: draw_shape(c, name, col), True))
    for i, (name, ratio, fn, wrong) in enumerate(FLAGS):
        qs.append(("q_flag_%02d" % (i + 1), LOOK, "Which country has this flag?", name, wrong,
                   lambda c, ratio=ratio, fn=fn: draw_flag(c, ratio, fn), True))
    for i, (name, fn, wrong) in enumerate(FRUITS):
        qs.append(("q_fruit_%02d" % (i + 1), LOOK, "Which fruit is this?", name, wrong, fn, True))
    for i, (name, wrong) in enumerate(WEATHER):
        qs.append(("q_weather_%02d" % (i + 1), LOOK, "What is the weather like?", name, wrong,
                   lambda c, name=name: draw_weather(c, name), True))
    rng = random.Random(2024)
    ranks = []
    for i, (kind, n) in enumerate(COUNTS):
        qs.append(("q_count_%02d" % (i + 1), READ, "How many %s?" % kind, str(n), number_options(n, rng, ranks),
                   lambda c, kind=kind, n=n, i=i: draw_count(c, kind, n, 300 + i), True))
    for i, (h, m) in enumerate(CLOCKS):
        qs.append(("q_clock_%02d" % (i + 1), READ, "What time is it?", time_text(h, m), clock_options(h, m)[:3],
                   lambda c, h=h, m=m: draw_clock(c, h, m), True))
    for i, (a, b) in enumerate(DICE):
        qs.append(("q_dice_%02d" % (i + 1), READ, "How many dots in all?", str(a + b), number_options(a + b, rng, ranks, 2, 12),
                   lambda c, a=a, b=b: draw_dice(c, a, b), False))
    for i, (k, n, wrong) in enumerate(FRACTIONS):
        qs.append(("q_fraction_%02d" % (i + 1), READ, "What part is shaded?", fraction_text(k, n),
                   [fraction_text(*w) for w in wrong], lambda c, k=k, n=n: draw_fraction(c, k, n), True))
    for i, (a, b) in enumerate(COMPARES):
        sign = compare_sign(a, b)
        qs.append(("q_compare_%02d" % (i + 1), READ, "Which sign fits?", sign, [s for s in "<>=" if s != sign],
                   lambda c, a=a, b=b: draw_compare(c, a, b), False))
    for i, (kind, a, b) in enumerate(SUMS):
        qs.append(("q_sum_%02d" % (i + 1), READ, "How many %s in all?" % kind, str(a + b), number_options(a + b, rng, ranks, 2),
                   lambda c, kind=kind, a=a, b=b, i=i: draw_sum(c, kind, a, b, 500 + i), False))
    return qs


def place_answers(qs):
    """Options in gate order, with the correct slot spread evenly: for every
    option count the slots are dealt from shuffled rounds of all slots."""
    rng = random.Random(77)
    decks = {}
    out = []
    for q in qs:
        answer, wrong = q[3], list(q[4])
        n = len(wrong) + 1
        deck = decks.setdefault(n, [])
        if not deck:
            deck.extend(range(n))
            rng.shuffle(deck)
        slot = deck.pop()
        rng.shuffle(wrong)
        opts = wrong[:slot] + [answer] + wrong[slot:]
        out.append(opts)
    return out


def validate(records):
    problems = []
    ids = set()
    for r in records:
        opts = r["options"].split("/")
        if r["id"] in ids:
            problems.append("%d: duplicate id" % r["id"])
        ids.add(r["id"])
        if not 3 <= len(opts) <= 4:
            problems.append("%d: %d options" % (r["id"], len(opts)))
        if len(set(opts)) != len(opts):
            problems.append("%d: repeated option" % r["id"])
        for o in opts:
            if not o or len(o) > 12:
                problems.append("%d: option %r empty or longer than 12" % (r["id"], o))
        if "/" in r["answers"] or opts.count(r["answers"]) != 1:
            problems.append("%d: answer %r is not exactly one option" % (r["id"], r["answers"]))
    return problems


def make_records(qs, length):
    records = []
    for i, (q, opts) in enumerate(zip(qs, place_answers(qs))):
        name, qtype, problem, answer = q[0], q[1], q[2], q[3]
        records.append({
            "id": FIRST_ID + i,
            "type": qtype,
            "problem": problem,
            "options": "/".join(opts),
            "answers": answer,
            "length": length,
            "sprite": SPRITE_PREFIX + name,
            "prefabType": 0,
            "prefab": "",
        })
    return records


def dump_json(obj):
    return json.dumps(obj, indent=2, ensure_ascii=False) + "\n"


def merge_into(path, records):
    """Replace the picture records of a question file, keeping the rest."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    data = json.loads(text)
    traps = data.get("traps")
    if not isinstance(traps, list):
        raise SystemExit("%s: no \"traps\" array" % path)
    kept = []
    insert_at = None
    for rec in traps:
        if isinstance(rec, dict) and rec.get("type") in PICTURE_TYPES:
            if insert_at is None:
                insert_at = len(kept)
            continue
        kept.append(rec)
    new_ids = {r["id"] for r in records}
    clash = sorted(r.get("id") for r in kept if isinstance(r, dict) and r.get("id") in new_ids)
    if clash:
        raise SystemExit("%s: ids %s are used by other questions" % (path, clash))
    if insert_at is None:
        insert_at = len(kept)
    data["traps"] = kept[:insert_at] + records + kept[insert_at:]
    out = dump_json(data)
    if not text.endswith("\n"):
        out = out[:-1]
    with open(path, "w", encoding="utf-8") as f:
        f.write(out)
    return len(traps) - len(kept)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--merge", metavar="PATH", help="question file whose type 100/101 records are replaced")
    ap.add_argument("--only", metavar="PREFIX", help="draw only pictures whose name starts with PREFIX")
    ap.add_argument("--no-images", action="store_true", help="write records only")
    ap.add_argument("--length", type=float, default=12, help="track length of each picture gate (default 12)")
    args = ap.parse_args(argv)

    qs = build_questions()
    length = int(args.length) if args.length == int(args.length) else args.length
    records = make_records(qs, length)
    problems = validate(records)
    if problems:
        raise SystemExit("bad questions:\n  " + "\n  ".join(problems))

    if not args.no_images:
        os.makedirs(OUT_DIR, exist_ok=True)
        for q in qs:
            name, draw, badge = q[0], q[5], q[6]
            if args.only and not name.startswith(args.only):
                continue
            c = new_card()
            draw(c)
            finish(c, badge)
            c.save(os.path.join(OUT_DIR, name + ".png"))
            print("wrote", name)

    with open(RECORDS, "w", encoding="utf-8") as f:
        f.write(dump_json({"traps": records}))
    print("wrote %d records to %s" % (len(records), os.path.relpath(RECORDS, ROOT)))
    if args.merge:
        removed = merge_into(args.merge, records)
        print("merged into %s: replaced %d picture records with %d" % (args.merge, removed, len(records)))


if __name__ == "__main__":
    main()
