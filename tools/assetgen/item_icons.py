#!/usr/bin/env python3
"""Draws the icons of the balls and hats (shop, gift draw, pass award), the
surface textures of the balls, and the ranking's player pictures.

Usage:
  item_icons.py            write every picture
  item_icons.py --only ball_03   draw only pictures whose name starts so

Outputs (all 8-bit RGBA PNG):
  assets/Sprites/Balls/ball_01..12.png      icons, 192 x 192
  assets/Sprites/Balls/ball_tex_01..12.png  wrap-around textures, 256 x 128
  assets/Sprites/Hats/hat_01..10.png        icons, 192 x 192
  assets/Sprites/Avatars/avatar_01..24.png  ranking pictures, 128 x 128
"""

import argparse
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from raster import (Canvas, box, circle, darker, draw_text, ellipse, lighter, linear_gradient, pie,  # noqa: E402
                    polygon, polyline, radial_gradient, rect, rgb, segment, star, union, with_alpha)

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SPRITES = os.path.join(ROOT, "assets", "Sprites")
INK = rgb("#23364A")
WHITE = rgb("#FFFFFF")

# ---------------------------------------------------------------- balls
# name, base colour, pattern; the 3D ball wears the matching texture.
BALLS = [
    ("Classic", "#F4F4F4", "football"),
    ("Hoop", "#F08A24", "basket"),
    ("Ace", "#D7F03C", "tennis"),
    ("Beach", "#FFFFFF", "beach"),
    ("Eight", "#1E1E24", "eight"),
    ("Melon", "#2E9B3E", "melon"),
    ("Planet", "#5C6BC0", "planet"),
    ("Smile", "#FFD21F", "smile"),
    ("Disco", "#B0BEC5", "disco"),
    ("Lava", "#E53935", "lava"),
    ("Candy", "#FF7EB6", "candy"),
    ("Gold", "#FFC928", "gold"),
]


def sphere_paint(cx, cy, r, base):
    """Light from the upper left, a darker rim: reads as a ball at any size."""
    if isinstance(base, str):
        base = rgb(base)
    hi = lighter(base, 0.5)
    lo = darker(base, 0.25)

    def paint(x, y):
        dx, dy = (x - cx) / r, (y - cy) / r
        d = math.sqrt(dx * dx + dy * dy)
        light = max(0.0, min(1.0, 1.0 - math.hypot(dx + 0.35, dy + 0.4) / 1.35))
        t = light * light
        c = tuple(lo[i] + (hi[i] - lo[i]) * (0.45 + 0.55 * t) for i in range(3))
        rim = max(0.0, d - 0.8) / 0.2
        c = tuple(c[i] * (1.0 - 0.2 * rim) for i in range(3))
        return (c[0], c[1], c[2], 1.0)
    return paint


def ball_pattern(c, kind, cx, cy, r, base):
    ball = circle(cx, cy, r)
    dark = darker(rgb(base), 0.5)
    if kind == "football":
        c.fill(_pentagon(cx, cy, r * 0.32), INK, clip=ball)
        for k in range(5):
            a = math.radians(-90 + 72 * k)
            c.fill(_pentagon(cx + math.cos(a) * r * 0.82, cy + math.sin(a) * r * 0.82, r * 0.26, 180 + 72 * k), INK, clip=ball)
            c.fill(segment(cx + math.cos(a) * r * 0.3, cy + math.sin(a) * r * 0.3,
                           cx + math.cos(a) * r * 0.62, cy + math.sin(a) * r * 0.62, 3.0), INK, clip=ball)
    elif kind == "basket":
        lines = [segment(cx, cy - r, cx, cy + r, 4.0), segment(cx - r, cy, cx + r, cy, 4.0),
                 polyline(_arc(cx - r * 1.25, cy, r * 0.95, -60, 60), 4.0),
                 polyline(_arc(cx + r * 1.25, cy, r * 0.95, 120, 240), 4.0)]
        for s in lines:
            c.fill(s, dark, clip=ball)
    elif kind == "tennis":
        c.fill(polyline(_arc(cx - r * 1.1, cy, r * 0.85, -55, 55), 6.0), WHITE, clip=ball)
        c.fill(polyline(_arc(cx + r * 1.1, cy, r * 0.85, 125, 235), 6.0), WHITE, clip=ball)
    elif kind == "beach":
        colours = ["#E53935", "#FFD21F", "#1E63D6", "#FFFFFF", "#2EAA3F", "#FFFFFF"]
        for k, col in enumerate(colours):
            c.fill(pie(cx, cy, r, k * 60 - 90, k * 60 - 30), _shade(rgb(col), cx, cy, r), clip=ball)
        c.fill(circle(cx, cy, r * 0.14), WHITE)
    elif kind == "eight":
        c.fill(circle(cx - r * 0.05, cy - r * 0.05, r * 0.42), WHITE)
        draw_text(c, "8", cx - r * 0.05, cy - r * 0.03, r * 0.5, INK, weight=0.2)
    elif kind == "melon":
        for k in range(-3, 4):
            x = cx + k * r * 0.3
            c.fill(polyline([(x + math.sin(t * 0.9) * r * 0.06, cy - r + t * r * 2 / 8) for t in range(9)], 7.0),
                   rgb("#1B5E20"), clip=ball)
    elif kind == "planet":
        c.fill(ellipse(cx - r * 0.3, cy + r * 0.2, r * 0.25, r * 0.15), with_alpha(WHITE, 0.35), clip=ball)
        c.fill(ellipse(cx + r * 0.35, cy - r * 0.3, r * 0.18, r * 0.1), with_alpha(WHITE, 0.3), clip=ball)
    elif kind == "smile":
        c.fill(ellipse(cx - r * 0.3, cy - r * 0.2, r * 0.1, r * 0.17), INK)
        c.fill(ellipse(cx + r * 0.3, cy - r * 0.2, r * 0.1, r * 0.17), INK)
        c.fill(polyline(_arc(cx, cy + r * 0.05, r * 0.5, 25, 155), 7.0), INK)
    elif kind == "disco":
        step = r * 0.28
        rng = random.Random(9)
        for iy in range(-4, 5):
            for ix in range(-4, 5):
                x, y = cx + ix * step, cy + iy * step
                g = 0.55 + 0.45 * rng.random()
                c.fill(box(x, y, step * 0.42, step * 0.42, 2), (g, g, min(1.0, g + 0.08), 0.55), clip=ball)
    elif kind == "lava":
        rng = random.Random(4)
        for _ in range(9):
            x, y = cx + rng.uniform(-0.8, 0.8) * r, cy + rng.uniform(-0.8, 0.8) * r
            c.fill(ellipse(x, y, r * rng.uniform(0.1, 0.22), r * rng.uniform(0.08, 0.16)), rgb("#FFB300"), clip=ball)
    elif kind == "candy":
        for k in range(-4, 5):
            off = k * r * 0.42
            c.fill(polygon([(cx + off - r, cy - r), (cx + off - r * 0.8, cy - r), (cx + off + r, cy + r),
                            (cx + off + r * 0.8, cy + r)]), WHITE, clip=ball)
    elif kind == "gold":
        c.fill(star(cx, cy, r * 0.5, r * 0.22), rgb("#FFF3B0"))
        c.fill(star(cx, cy, r * 0.5, r * 0.22).outline(3.0), darker(rgb(base), 0.3))


def _shade(col, cx, cy, r):
    return sphere_paint(cx, cy, r, col)


def _pentagon(cx, cy, r, rot=-90.0):
    return polygon([(cx + math.cos(math.radians(rot + 72 * k)) * r, cy + math.sin(math.radians(rot + 72 * k)) * r)
                    for k in range(5)])


def _arc(cx, cy, r, a0, a1, steps=24):
    return [(cx + math.cos(math.radians(a0 + (a1 - a0) * t / steps)) * r,
             cy + math.sin(math.radians(a0 + (a1 - a0) * t / steps)) * r) for t in range(steps + 1)]


def draw_ball_icon(index):
    name, base, kind = BALLS[index]
    s = 192
    c = Canvas(s, s)
    cx, cy, r = s / 2, s / 2 - 4, 74
    c.fill(ellipse(cx, s - 20, 56, 10), (0, 0, 0, 1), opacity=0.2, soft=8)
    c.fill(circle(cx, cy, r), sphere_paint(cx, cy, r, rgb(base) if kind != "beach" else rgb("#FFFFFF")))
    ball_pattern(c, kind, cx, cy, r, base)
    c.fill(ellipse(cx - r * 0.38, cy - r * 0.42, r * 0.28, r * 0.16).rotate(-35, cx - r * 0.38, cy - r * 0.42),
           with_alpha(WHITE, 0.45))
    c.fill(circle(cx, cy, r).outline(5.0), INK)
    if kind == "planet":
        ring = ellipse(cx, cy + 6, r * 1.25, r * 0.28).rotate(-15, cx, cy)
        c.fill(ring.outline(7.0), rgb("#FFCA28"))
    return c


def draw_ball_texture(index):
    """An equirectangular wrap: the pattern of the icon, flattened."""
    name, base, kind = BALLS[index]
    w, h = 256, 128
    c = Canvas(w, h)
    col = rgb(base)
    c.fill(rect(0, 0, w, h), col)
    rng = random.Random(100 + index)
    if kind == "football":
        for iy in range(3):
            for ix in range(6):
                x = ix * 44 + (22 if iy % 2 else 0) + 10
                c.fill(_pentagon(x, 20 + iy * 44, 13), INK)
    elif kind == "basket":
        for x in (64, 192):
            c.fill(segment(x, 0, x, h, 4), darker(col, 0.5))
        c.fill(segment(0, h / 2, w, h / 2, 4), darker(col, 0.5))
    elif kind == "tennis":
        c.fill(polyline([(x, h / 2 + math.sin(x / w * 4 * math.pi) * 34) for x in range(0, w + 1, 8)], 8), WHITE)
    elif kind == "beach":
        colours = ["#E53935", "#FFD21F", "#1E63D6", "#FFFFFF", "#2EAA3F", "#FFFFFF"]
        for k, cc in enumerate(colours):
            c.fill(rect(k * w / 6, 0, (k + 1) * w / 6 + 1, h), rgb(cc))
    elif kind == "eight":
        c.fill(circle(64, h / 2, 26), WHITE)
        draw_text(c, "8", 64, h / 2, 30, INK, weight=0.2)
    elif kind == "melon":
        for k in range(12):
            x = k * w / 12
            c.fill(polyline([(x + math.sin(y / 10) * 4, y) for y in range(0, h + 1, 8)], 7), rgb("#1B5E20"))
    elif kind == "planet":
        for y, cc in ((30, "#7986CB"), (64, "#3F51B5"), (96, "#9FA8DA")):
            c.fill(rect(0, y - 8, w, y + 8), rgb(cc))
    elif kind == "smile":
        c.fill(ellipse(52, 52, 6, 10), INK)
        c.fill(ellipse(76, 52, 6, 10), INK)
        c.fill(polyline(_arc(64, 62, 22, 25, 155), 5), INK)
    elif kind == "disco":
        for iy in range(8):
            for ix in range(16):
                g = 0.55 + 0.45 * rng.random()
                c.fill(box(ix * 16 + 8, iy * 16 + 8, 7, 7, 1), (g, g, min(1.0, g + 0.08), 1))
    elif kind == "lava":
        for _ in range(26):
            c.fill(ellipse(rng.uniform(0, w), rng.uniform(0, h), rng.uniform(6, 16), rng.uniform(4, 10)), rgb("#FFB300"))
    elif kind == "candy":
        for k in range(-8, 12):
            c.fill(polygon([(k * 24, 0), (k * 24 + 10, 0), (k * 24 + 10 + h, h), (k * 24 + h, h)]), WHITE)
    elif kind == "gold":
        for _ in range(20):
            c.fill(star(rng.uniform(0, w), rng.uniform(0, h), 7, 3), rgb("#FFF3B0"))
    return c

# ---------------------------------------------------------------- hats

HATS = ["cap", "tophat", "crown", "cowboy", "party", "beanie", "wizard", "chef", "pirate", "viking"]


def draw_hat_icon(index):
    kind = HATS[index]
    s = 192
    c = Canvas(s, s)
    c.fill(ellipse(96, 168, 62, 10), (0, 0, 0, 1), opacity=0.2, soft=8)

    def solid(shape, colour, lw=5.0):
        c.fill(shape, linear_gradient(0, shape.bbox[1], 0, shape.bbox[3], lighter(rgb(colour), 0.25), darker(rgb(colour), 0.15)))
        c.fill(shape.outline(lw), INK)

    if kind == "cap":
        solid(ellipse(118, 142, 62, 14), "#1E63D6")
        solid(pie(92, 140, 60, 180, 360) | rect(32, 132, 152, 142), "#1E63D6")
        c.fill(circle(92, 80, 7), INK)
        c.fill(segment(92, 86, 92, 138, 3), darker(rgb("#1E63D6"), 0.3))
    elif kind == "tophat":
        solid(ellipse(96, 146, 74, 16), "#263238")
        solid(rect(52, 44, 140, 146, 6), "#263238")
        c.fill(rect(54, 118, 138, 134), rgb("#E53935"))
        c.fill(rect(52, 44, 140, 146, 6).outline(5), INK)
    elif kind == "crown":
        pts = [(38, 150), (38, 70), (67, 105), (96, 52), (125, 105), (154, 70), (154, 150)]
        solid(polygon(pts), "#FFC928")
        for x, col in ((67, "#E53935"), (96, "#1E63D6"), (125, "#2EAA3F")):
            c.fill(circle(x, 128, 9), rgb(col))
            c.fill(circle(x, 128, 9).outline(3), INK)
    elif kind == "cowboy":
        solid(ellipse(96, 136, 86, 22), "#8D6E63")
        solid(box(96, 100, 44, 36, 22), "#8D6E63")
        c.fill(rect(52, 118, 140, 128), rgb("#4E342E"))
    elif kind == "party":
        pts = [(50, 156), (96, 30), (142, 156)]
        solid(polygon(pts), "#AB47BC")
        for k, col in enumerate(["#FFD21F", "#29B6F6", "#FF7043"]):
            y = 70 + k * 28
            half = (y - 30) * 46 / 126
            c.fill(rect(96 - half, y, 96 + half, y + 9), rgb(col), clip=polygon(pts))
        c.fill(circle(96, 30, 13), rgb("#FFD21F"))
        c.fill(circle(96, 30, 13).outline(4), INK)
    elif kind == "beanie":
        solid(pie(96, 130, 64, 180, 360) | rect(32, 124, 160, 132), "#E53935")
        solid(rect(30, 124, 162, 152, 8), "#C62828")
        c.fill(circle(96, 56, 16), WHITE)
        c.fill(circle(96, 56, 16).outline(4), INK)
    elif kind == "wizard":
        pts = [(40, 150), (104, 22), (150, 150)]
        solid(ellipse(96, 150, 80, 16), "#3949AB")
        solid(polygon(pts), "#3949AB")
        for x, y in ((92, 80), (112, 112), (78, 126)):
            c.fill(star(x, y, 10, 4), rgb("#FFD21F"))
    elif kind == "chef":
        for x, y, r in ((64, 72, 32), (96, 56, 36), (128, 72, 32)):
            c.fill(circle(x, y, r + 5), INK)
        for x, y, r in ((64, 72, 32), (96, 56, 36), (128, 72, 32)):
            c.fill(circle(x, y, r), rgb("#FAFAFA"))
        solid(rect(50, 84, 142, 150, 6), "#FAFAFA")
    elif kind == "pirate":
        pts = [(24, 130), (60, 60), (96, 78), (132, 60), (168, 130)]
        solid(polygon(pts) | ellipse(96, 130, 72, 18), "#263238")
        c.fill(circle(96, 104, 14), WHITE)
        c.fill(circle(90, 101, 3.5), INK)
        c.fill(circle(102, 101, 3.5), INK)
        c.fill(segment(80, 122, 112, 132, 4), WHITE)
        c.fill(segment(80, 132, 112, 122, 4), WHITE)
    elif kind == "viking":
        for side in (-1, 1):
            horn = polygon([(96 + side * 46, 118), (96 + side * 84, 40), (96 + side * 74, 112)])
            solid(horn, "#FFF3E0", 4)
        solid(pie(96, 136, 60, 180, 360) | rect(36, 130, 156, 138), "#90A4AE")
        solid(rect(34, 128, 158, 150, 6), "#B0873E")
        for x in (56, 80, 104, 128):
            c.fill(circle(x + 6, 139, 4), INK)
    return c

# ---------------------------------------------------------------- avatars

SKIN = ["#FFDBB4", "#EDB98A", "#D08B5B", "#AE5D29", "#8D5524", "#F1C27D"]
HAIR = ["#2C1B10", "#5A3825", "#B55239", "#E8C07D", "#111111", "#9E9E9E", "#6D4C41", "#FF7043"]
BACK = ["#90CAF9", "#A5D6A7", "#FFCC80", "#CE93D8", "#80DEEA", "#F48FB1", "#FFF59D", "#B0BEC5"]


def draw_avatar(index):
    rng = random.Random(500 + index)
    s = 128
    c = Canvas(s, s)
    back = rgb(BACK[index % len(BACK)])
    c.fill(rect(0, 0, s, s, 24), linear_gradient(0, 0, 0, s, lighter(back, 0.3), back))
    skin = rgb(SKIN[(index * 5) % len(SKIN)])
    hair = rgb(HAIR[(index * 3 + 1) % len(HAIR)])
    shirt = rgb(BACK[(index + 3) % len(BACK)])
    clip = rect(0, 0, s, s, 24)
    c.fill(ellipse(64, 138, 46, 34), darker(shirt, 0.25), clip=clip)
    c.fill(rect(55, 84, 73, 104), darker(skin, 0.1))
    style = index % 4
    if style == 1:  # long hair behind the head
        c.fill(box(64, 72, 36, 34, 18), hair)
    c.fill(ellipse(64, 62, 30, 34), skin)
    c.fill(ellipse(34, 64, 6, 9), skin)
    c.fill(ellipse(94, 64, 6, 9), skin)
    if style in (0, 1):
        c.fill(ellipse(64, 38, 32, 17) | box(38, 48, 6, 14, 4) | box(90, 48, 6, 14, 4), hair)
    elif style == 2:
        for k in range(7):
            c.fill(circle(40 + k * 8, 36 + (k % 2) * 3, 11), hair)
    else:
        c.fill(pie(64, 50, 31, 180, 360), hair)
    eye = INK
    c.fill(ellipse(53, 62, 3.5, 4.5), eye)
    c.fill(ellipse(75, 62, 3.5, 4.5), eye)
    mood = rng.randrange(3)
    if mood == 0:
        c.fill(polyline(_arc(64, 72, 11, 30, 150), 3.2), INK)
    elif mood == 1:
        c.fill(pie(64, 74, 10, 0, 180), rgb("#8E2430"))
    else:
        c.fill(segment(56, 80, 72, 78, 3), INK)
    if index % 5 == 2:  # glasses
        for x in (53, 75):
            c.fill(circle(x, 62, 9).outline(3), INK)
        c.fill(segment(62, 62, 66, 62, 3), INK)
    c.fill(ellipse(46, 73, 5, 3), with_alpha(rgb("#FF8A80"), 0.5))
    c.fill(ellipse(82, 73, 5, 3), with_alpha(rgb("#FF8A80"), 0.5))
    return c

# ---------------------------------------------------------------- main


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--only", default="")
    args = ap.parse_args()
    jobs = []
    for i in range(len(BALLS)):
        jobs.append(("Balls", "ball_%02d" % (i + 1), lambda i=i: draw_ball_icon(i)))
        jobs.append(("Balls", "ball_tex_%02d" % (i + 1), lambda i=i: draw_ball_texture(i)))
    for i in range(len(HATS)):
        jobs.append(("Hats", "hat_%02d" % (i + 1), lambda i=i: draw_hat_icon(i)))
    for i in range(24):
        jobs.append(("Avatars", "avatar_%02d" % (i + 1), lambda i=i: draw_avatar(i)))
    for folder, name, draw in jobs:
        if not name.startswith(args.only):
            continue
        os.makedirs(os.path.join(SPRITES, folder), exist_ok=True)
        draw().save(os.path.join(SPRITES, folder, name + ".png"))
        print("wrote", folder + "/" + name)


if __name__ == "__main__":
    main()
