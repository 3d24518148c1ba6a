#!/usr/bin/env python3
"""Writes the object templates of the balls and hats (assets/Prefabs/Balls,
assets/Prefabs/Hats) from simple primitives, matching their icons.

A ball is a physics body with a sphere volume on the "Ball" layer, its own
wrap-around texture, a first child shown only during the final steered throw
(a soft glow) and a second child the camera looks from while it follows the
ball. A hat is a few primitives built for a head of radius 0.25 whose top is
at the hat's origin; the character puts it on its head anchor.
"""

import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
PREFABS = os.path.join(ROOT, "assets", "Prefabs")

BALL_RADIUS = 0.3
BALL_TINTS = ["#ffffff", "#ffffff", "#ffffff", "#ffffff", "#ffffff", "#ffffff",
              "#ffffff", "#ffffff", "#ffffff", "#ffffff", "#ffffff", "#ffffff"]
BALL_GLOW = ["#8fd3ff", "#ffb347", "#e6ff70", "#ff7eb6", "#b0b0ff", "#7dff9a",
             "#9fa8ff", "#ffe066", "#e0f0ff", "#ff7043", "#ff9ed1", "#ffd54f"]


def hex_rgba(h, a=1.0):
    h = h.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255.0, 3) for i in (0, 2, 4)] + [a]


def part(name, mesh, colour, position=(0, 0, 0), rotation=(0, 0, 0), scale=(1, 1, 1), gloss=0.3):
    return {"name": name, "position": list(position), "rotation": list(rotation), "scale": list(scale),
            "components": [{"type": "MeshFilter", "fields": {"mesh": mesh}},
                           {"type": "MeshRenderer", "fields": {"material": {"color": hex_rgba(colour),
                                                                            "glossiness": gloss}}}]}


def sphere(r):
    return {"primitive": "sphere", "radius": r}


def cylinder(r, h):
    return {"primitive": "cylinder", "radius": r, "height": h}


def box(x, y, z):
    return {"primitive": "box", "size": [x, y, z]}


def capsule(r, h):
    return {"primitive": "capsule", "radius": r, "height": h}


def ball(index):
    n = index + 1
    glow = {"name": "Glow", "active": False, "scale": [1.35, 1.35, 1.35],
            "components": [{"type": "MeshFilter", "fields": {"mesh": sphere(BALL_RADIUS)}},
                           {"type": "MeshRenderer", "fields": {
                               "material": {"color": hex_rgba(BALL_GLOW[index], 0.35), "transparent": True,
                                            "unlit": True, "castShadows": False},
                               "castShadows": False}}]}
    view = {"name": "CameraPoint", "position": [0, 1.4, -3.2], "rotation": [18, 0, 0]}
    return {"name": "Ball_%02d" % n, "layer": "Ball",
            "components": [
                {"type": "RigidBody", "fields": {"mass": 1.0, "useGravity": True, "continuous": True,
                                                 "restitution": 0.3}},
                {"type": "SphereCollider", "fields": {"radius": BALL_RADIUS}},
                {"type": "MeshFilter", "fields": {"mesh": sphere(BALL_RADIUS)}},
                {"type": "MeshRenderer", "fields": {"material": {
                    "color": hex_rgba(BALL_TINTS[index]), "texture": "Sprites/Balls/ball_tex_%02d" % n,
                    "glossiness": 0.6}}}],
            "children": [glow, view]}


def cone(name, colour, r0, height, steps=6, y0=0.0):
    """A cone as a stack of thin cylinders (the renderer has no cone)."""
    parts = []
    for k in range(steps):
        t = (k + 0.5) / steps
        h = height / steps
        parts.append(part("%s_%d" % (name, k), cylinder(max(0.01, r0 * (1 - t)), h * 1.02), colour,
                          position=(0, y0 + h * (k + 0.5), 0)))
    return parts


def hat(kind):
    c = []
    if kind == "cap":
        c = [part("Crown", sphere(0.27), "#1e63d6", position=(0, -0.04, 0), scale=(1, 0.7, 1)),
             part("Peak", cylinder(0.2, 0.02), "#1e63d6", position=(0, -0.06, 0.22), scale=(1, 1, 1.1)),
             part("Button", sphere(0.035), "#23364a", position=(0, 0.15, 0))]
    elif kind == "tophat":
        c = [part("Brim", cylinder(0.4, 0.03), "#263238", position=(0, -0.02, 0)),
             part("Tube", cylinder(0.25, 0.42), "#263238", position=(0, 0.2, 0)),
             part("Band", cylinder(0.255, 0.07), "#e53935", position=(0, 0.05, 0))]
    elif kind == "crown":
        c = [part("Ring", cylinder(0.27, 0.14), "#ffc928", position=(0, 0.05, 0), gloss=0.9)]
        for k in range(6):
            import math
            a = math.radians(60 * k)
            c.append(part("Point_%d" % k, sphere(0.045), "#ffc928",
                          position=(math.sin(a) * 0.25, 0.16, math.cos(a) * 0.25), gloss=0.9))
        c.append(part("Jewel", sphere(0.04), "#e53935", position=(0, 0.06, 0.27), gloss=0.9))
    elif kind == "cowboy":
        c = [part("Brim", cylinder(0.5, 0.03), "#8d6e63", position=(0, -0.02, 0), scale=(1.1, 1, 1)),
             part("Dome", capsule(0.25, 0.5), "#8d6e63", position=(0, 0.12, 0), scale=(1, 0.6, 0.9)),
             part("Band", cylinder(0.255, 0.05), "#4e342e", position=(0, 0.04, 0))]
    elif kind == "party":
        c = cone("Cone", "#ab47bc", 0.22, 0.5) + [part("Pompom", sphere(0.06), "#ffd21f", position=(0, 0.52, 0))]
    elif kind == "beanie":
        c = [part("Dome", sphere(0.28), "#e53935", position=(0, -0.02, 0), scale=(1, 0.8, 1)),
             part("Cuff", cylinder(0.285, 0.09), "#c62828", position=(0, -0.03, 0)),
             part("Pompom", sphere(0.08), "#ffffff", position=(0, 0.22, 0))]
    elif kind == "wizard":
        c = [part("Brim", cylinder(0.42, 0.03), "#3949ab", position=(0, -0.02, 0))] + \
            cone("Cone", "#3949ab", 0.26, 0.75, steps=8) + \
            [part("Star", sphere(0.05), "#ffd21f", position=(0.1, 0.25, 0.17))]
    elif kind == "chef":
        c = [part("Band", cylinder(0.26, 0.22), "#fafafa", position=(0, 0.09, 0))]
        for k, (x, z) in enumerate([(0, 0), (0.12, 0.08), (-0.12, 0.08), (0.1, -0.1), (-0.1, -0.1)]):
            c.append(part("Puff_%d" % k, sphere(0.15), "#fafafa", position=(x, 0.28, z)))
    elif kind == "pirate":
        c = [part("Body", box(0.7, 0.16, 0.3), "#263238", position=(0, 0.06, 0)),
             part("Top", capsule(0.12, 0.7), "#263238", position=(0, 0.15, 0), rotation=(0, 0, 90)),
             part("Skull", sphere(0.055), "#ffffff", position=(0, 0.08, 0.16))]
    elif kind == "viking":
        c = [part("Dome", sphere(0.28), "#90a4ae", position=(0, -0.02, 0), scale=(1, 0.85, 1), gloss=0.8),
             part("Rim", cylinder(0.29, 0.06), "#b0873e", position=(0, -0.02, 0)),
             part("HornLeft", capsule(0.05, 0.34), "#fff3e0", position=(-0.3, 0.12, 0), rotation=(0, 0, 35)),
             part("HornRight", capsule(0.05, 0.34), "#fff3e0", position=(0.3, 0.12, 0), rotation=(0, 0, -35))]
    return c


HATS = ["cap", "tophat", "crown", "cowboy", "party", "beanie", "wizard", "chef", "pirate", "viking"]


def write(path, tree):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        json.dump(tree, f, indent=2)
        f.write("\n")


def main():
    for i in range(12):
        write(os.path.join(PREFABS, "Balls", "Ball_%02d.json" % (i + 1)), ball(i))
    for i, kind in enumerate(HATS):
        write(os.path.join(PREFABS, "Hats", "Hat_%02d.json" % (i + 1)), {"name": "Hat_%02d" % (i + 1), "children": hat(kind)})
    print("wrote 12 ball and %d hat templates" % len(HATS))


if __name__ == "__main__":
    main()
