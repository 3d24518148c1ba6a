#!/usr/bin/env python3
"""Draws the pictures of the screens (assets/Sprites/UI/*.png, 8-bit RGBA).

Shapes that the screens tint (buttons, pills, icons) are drawn white, so one
picture serves every colour; the coin keeps its own colours.

  button.png  128 x 128  rounded button with a darker lip along its bottom,
                         nine-sliced (borders 60 px)
  pill.png     64 x 64   fully rounded rectangle, nine-sliced (borders 31 px)
  disc.png    256 x 256  a plain round disc
  coin.png    128 x 128  the gold coin of the top bar and the coin flight
  video.png    96 x 96   "watch a video" badge: a screen with a play sign
  gear.png    128 x 128  settings
  bag.png     128 x 128  shop
  iris.png    256 x 256  dark with a round hole of 7/8 of its width: the
                         middle of the transition's picture, which plain dark
                         panels extend on every side
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from raster import Canvas, circle, polygon, rect, rgb, star, union  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "Sprites", "UI"))
WHITE = rgb("#FFFFFF")


def button():
    c = Canvas(128, 128)
    # The lip: a slightly darker copy below the face, so a tinted button
    # reads as something to press.
    c.fill(rect(2, 14, 126, 126, 52), rgb("#B8B8B8"))
    c.fill(rect(2, 2, 126, 114, 52), WHITE)
    return c


def pill():
    c = Canvas(64, 64)
    c.fill(rect(0, 0, 64, 64, 32), WHITE)
    return c


def disc():
    c = Canvas(256, 256)
    c.fill(circle(128, 128, 126), WHITE)
    return c


def coin():
    c = Canvas(128, 128)
    c.fill(circle(64, 68, 60), rgb("#C98A12"))      # rim, seen from a little below
    c.fill(circle(64, 62, 60), rgb("#F5B324"))
    c.fill(circle(64, 62, 46), rgb("#FFD95A"))
    c.fill(star(64, 63, 30, 13), rgb("#E39A14"))
    c.fill(circle(44, 40, 10), rgb("#FFFFFF", 0.55))  # glint
    return c


def video():
    c = Canvas(96, 96)
    screen = rect(4, 16, 92, 80, 16)
    play = polygon([(38, 32), (38, 64), (66, 48)])
    c.fill(screen - play, WHITE)
    return c


def gear():
    c = Canvas(128, 128)
    teeth = []
    for i in range(8):
        a = math.radians(i * 45)
        cx, cy = 64 + math.cos(a) * 46, 64 + math.sin(a) * 46
        teeth.append(rect(cx - 11, cy - 11, cx + 11, cy + 11, 4).rotate(i * 45, cx, cy))
    body = union(circle(64, 64, 44), *teeth)
    c.fill(body - circle(64, 64, 18), WHITE)
    return c


def bag():
    c = Canvas(128, 128)
    body = polygon([(18, 44), (110, 44), (118, 118), (10, 118)])
    handle = circle(64, 44, 26) - circle(64, 44, 16)
    c.fill(body | (handle - rect(0, 44, 128, 128)), WHITE)
    return c


def iris():
    size, hole = 256, 112
    c = Canvas(size, size)
    c.fill(rect(0, 0, size, size) - circle(size / 2, size / 2, hole), rgb("#101828"))
    return c


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, draw in [("button", button), ("pill", pill), ("disc", disc), ("coin", coin), ("video", video), ("gear", gear),
                       ("bag", bag), ("iris", iris)]:
        draw().save(os.path.join(OUT, name + ".png"))
        print("wrote Sprites/UI/%s.png" % name)


if __name__ == "__main__":
    main()
