#!/usr/bin/env python3
"""Draws the small country flags shown beside the names above the duel
characters (assets/Sprites/Flags/flag_01.. .png, 96 x 64), reusing the flag
painters of the picture questions."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from picture_questions import FLAGS, INK  # noqa: E402
from raster import Canvas, rect  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "Sprites", "Flags"))


def main():
    os.makedirs(OUT, exist_ok=True)
    for i, (name, ratio, fn, _wrong) in enumerate(FLAGS):
        w, h = 96, 64
        c = Canvas(w, h)
        fr = rect(2, 2, w - 2, h - 2, 3)
        fn(c, fr, 2.0, 2.0, w - 4.0, h - 4.0)
        c.fill(fr.outline(2.5), INK)
        c.save(os.path.join(OUT, "flag_%02d.png" % (i + 1)))
        print("wrote flag_%02d (%s)" % (i + 1, name))


if __name__ == "__main__":
    main()
