#!/usr/bin/env python3
"""Draws the house-ad banner's own picture, shown until the first campaign
arrives (and whenever the server cannot be reached): a quiz card with a
question mark and a star, so the banner never shows an empty frame.

Writes assets/Prefabs/Ads/HouseAdDefault.png."""
import os

from raster import Canvas, box, circle, draw_text, linear_gradient, rgb, star

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "Prefabs", "Ads", "HouseAdDefault.png")
SIZE = 128


def draw():
    c = Canvas(SIZE, SIZE)
    card = box(64, 64, 58, 58, radius=18)
    c.fill(box(64, 68, 58, 58, radius=18), rgb("#1b2a4a", 0.45), soft=6)  # shadow
    c.fill(card, linear_gradient(0, 6, 0, 122, rgb("#ffb13b"), rgb("#ff6a3d")))
    c.fill(box(64, 64, 50, 50, radius=14), linear_gradient(0, 14, 0, 114, rgb("#4f8df7"), rgb("#2f5fd0")))
    c.fill(circle(64, 60, 30), rgb("#ffffff", 0.16))
    draw_text(c, "?", 62, 60, 52, rgb("#ffffff"), weight=0.2, outline=rgb("#1b2a4a", 0.55), outline_w=2.5)
    c.fill(star(100, 98, 15, 7), rgb("#ffd84a"))
    return c


if __name__ == "__main__":
    draw().save(OUT)
    print("wrote", os.path.normpath(OUT))
