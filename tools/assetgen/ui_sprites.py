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
  tab_on.png, tab_off.png      128 x 128  shop tab, chosen (white) and not
                         (grey, sunken), nine-sliced (borders 48 px)
  slot_locked.png, slot_owned.png  128 x 128  backdrop of a shop entry: dark
                         for an item not owned, light with a rim for an owned
                         one, nine-sliced (borders 40 px)
  check.png    96 x 96   the worn mark: a green disc with a white tick
  gift.png    256 x 256  the closed gift box (own colours)
  burst.png   256 x 256  rays of the gift's opening burst
  sound_on.png, sound_off.png  128 x 128  speaker, with waves or crossed out
  shake_on.png, shake_off.png  128 x 128  phone with shake marks, or crossed out
  switch_on.png, switch_off.png  192 x 96  a toggle (own colours): green with
                         the knob right (on), grey with it left (off)
  hand.png    256 x 256  the tutorial's pointing hand (own colours): a white
                         glove with a dark outline that reads on sky and
                         ground alike; the tip of the index finger, the point
                         that touches, is at (112, 18) from the top left
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from raster import Canvas, circle, ellipse, polygon, polyline, rect, rgb, segment, star, union  # noqa: E402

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


def tab(on):
    c = Canvas(128, 128)
    if on:
        c.fill(rect(2, 2, 126, 126, 48), WHITE)
    else:
        c.fill(rect(2, 2, 126, 126, 48), rgb("#7A7A7A"))
        c.fill(rect(8, 8, 120, 120, 42), rgb("#9A9A9A"))
    return c


def slot(owned):
    c = Canvas(128, 128)
    if owned:
        c.fill(rect(0, 0, 128, 128, 40), rgb("#FFD35A"))
        c.fill(rect(8, 8, 120, 120, 34), rgb("#FFF6DC"))
    else:
        c.fill(rect(0, 0, 128, 128, 40), rgb("#2A2140"))
        c.fill(rect(8, 8, 120, 120, 34), rgb("#3F3463"))
    return c


def check():
    c = Canvas(96, 96)
    c.fill(circle(48, 48, 46), rgb("#FFFFFF"))
    c.fill(circle(48, 48, 40), rgb("#2FBF5B"))
    c.fill(polyline([(28, 50), (42, 64), (68, 34)], 9), WHITE)
    return c


def gift():
    c = Canvas(256, 256)
    c.fill(rect(36, 112, 220, 240, 14), rgb("#E5484D"))         # box
    c.fill(rect(24, 84, 232, 126, 12), rgb("#F26B6F"))          # lid
    c.fill(rect(112, 84, 144, 240), rgb("#FFD35A"))            # ribbon
    c.fill(rect(36, 126, 220, 136), rgb("#B8343A", 0.6))       # lid shadow
    c.fill(ellipse(96, 66, 34, 20).rotate(-25, 96, 66) - ellipse(96, 66, 16, 8).rotate(-25, 96, 66), rgb("#FFD35A"))
    c.fill(ellipse(160, 66, 34, 20).rotate(25, 160, 66) - ellipse(160, 66, 16, 8).rotate(25, 160, 66), rgb("#FFD35A"))
    c.fill(circle(128, 80, 14), rgb("#F5B324"))
    return c


def burst():
    c = Canvas(256, 256)
    rays = []
    for i in range(12):
        a = math.radians(i * 30)
        a0, a1 = a - math.radians(7), a + math.radians(7)
        rays.append(polygon([(128, 128), (128 + math.cos(a0) * 126, 128 + math.sin(a0) * 126),
                             (128 + math.cos(a1) * 126, 128 + math.sin(a1) * 126)]))
    c.fill(union(*rays), rgb("#FFFFFF", 0.55))
    c.fill(circle(128, 128, 52), rgb("#FFFFFF", 0.85))
    return c


def speaker():
    return union(rect(18, 48, 46, 80, 4), polygon([(40, 50), (72, 24), (72, 104), (40, 78)]))


def sound(on):
    c = Canvas(128, 128)
    shape = speaker()
    if on:
        waves = (circle(72, 64, 30) - circle(72, 64, 21)) | (circle(72, 64, 48) - circle(72, 64, 39))
        shape = shape | (waves & rect(80, 0, 128, 128) & polygon([(72, 64), (128, 8), (128, 120)]))
    else:
        shape = shape | segment(84, 44, 116, 84, 9) | segment(84, 84, 116, 44, 9)
    c.fill(shape, WHITE)
    return c


def shake(on):
    c = Canvas(128, 128)
    phone = rect(40, 14, 88, 114, 10) - rect(47, 24, 81, 96, 3)
    shape = phone | circle(64, 105, 4)
    if on:
        for sx in (1, -1):
            x = 64 + sx * 36
            shape = shape | polyline([(x, 40), (x + sx * 8, 52), (x, 64), (x + sx * 8, 76), (x, 88)], 6)
    else:
        shape = (shape - segment(18, 112, 110, 16, 18)) | segment(18, 112, 110, 16, 8)
    c.fill(shape, WHITE)
    return c


def switch(on):
    c = Canvas(192, 96)
    c.fill(rect(2, 6, 190, 90, 42), rgb("#2FBF5B") if on else rgb("#6B7385"))
    knob = circle(144 if on else 48, 48, 34)
    c.fill(knob, rgb("#000000", 0.18), soft=4)
    c.fill(circle(144 if on else 48, 46, 32), rgb("#FFFFFF"))
    c.fill(circle(144 if on else 48, 46, 32).outline(3), rgb("#C8C8C8"))
    return c


def hand():
    c = Canvas(256, 256)
    finger = rect(90, 18, 134, 150, 22)
    palm = rect(78, 112, 214, 222, 44)
    knuckles = union(circle(152, 128, 21), circle(182, 136, 20), circle(206, 150, 17))
    thumb = ellipse(84, 168, 20, 42).rotate(-32, 84, 168)
    cuff = rect(104, 206, 206, 246, 10)
    glove = union(finger, palm, knuckles, thumb)
    ink = rgb("#23364A")
    c.fill(union(glove, cuff).grow(3).move(5, 7), rgb("#000000", 0.28), soft=8)
    c.fill(cuff.grow(5), ink)
    c.fill(cuff, rgb("#FF7A1A"))
    c.fill(glove.grow(6), ink)
    c.fill(glove, WHITE)
    # Creases between the curled fingers and along the thumb, so the glove reads as a hand.
    for x0, y0, x1, y1 in [(142, 152, 146, 172), (171, 158, 174, 176), (196, 168, 198, 182)]:
        c.fill(segment(x0, y0, x1, y1, 5), ink)
    c.fill(segment(104, 150, 116, 190, 5), ink)
    return c


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, draw in [("button", button), ("pill", pill), ("disc", disc), ("coin", coin), ("video", video), ("gear", gear),
                       ("bag", bag), ("iris", iris), ("tab_on", lambda: tab(True)), ("tab_off", lambda: tab(False)),
                       ("slot_locked", lambda: slot(False)), ("slot_owned", lambda: slot(True)), ("check", check),
                       ("gift", gift), ("burst", burst), ("sound_on", lambda: sound(True)),
                       ("sound_off", lambda: sound(False)), ("shake_on", lambda: shake(True)),
                       ("shake_off", lambda: shake(False)), ("switch_on", lambda: switch(True)),
                       ("switch_off", lambda: switch(False)), ("hand", hand)]:
        draw().save(os.path.join(OUT, name + ".png"))
        print("wrote Sprites/UI/%s.png" % name)


if __name__ == "__main__":
    main()
